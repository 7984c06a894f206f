# Refuses an include that reaches up the layers: every library's headers are found from the
# project root ("ui/toolkit/Grid.h"), so the include path alone cannot keep a lower layer
# from naming a higher one's header. Run by the build before any library compiles (and by
# ctest), it names each offending file and line and fails.
#
#   cmake -DZKT_SOURCE_DIR=<root> [-DZKT_STAMP=<file>] -P CheckLayers.cmake
#
# A layer is a set of folders (or files); it may include its own headers and those of the
# layers it names below it. The core is plain C++: no Qt header either.

if(NOT ZKT_SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: ZKT_SOURCE_DIR is not set")
endif()

set(core "state/ calc/ files/")
# Each entry: the folders (or single files) of a layer, then "|" and what they may include.
set(zkt_layers
  "calc/Optimize.h calc/Optimize.cpp|${core}"
  "state/ calc/ files/|${core}"
  "cli/|${core} cli/"
  "ui/toolkit/|${core} ui/toolkit/"
  "ui/views/|${core} ui/toolkit/ ui/views/"
  "ui/dialogs/|${core} ui/toolkit/ ui/dialogs/"
  "print/|${core} ui/toolkit/ print/"
  "ui/main/|${core} ui/toolkit/ ui/views/ ui/dialogs/ print/ ui/main/"
)
# The project's own folders: an include of one of them is checked, any other is a system one.
set(zkt_own state/ calc/ files/ cli/ ui/ print/ tests/ bench/ fuzz/ examples/ packaging/)

file(GLOB_RECURSE zkt_sources RELATIVE ${ZKT_SOURCE_DIR}
     ${ZKT_SOURCE_DIR}/state/* ${ZKT_SOURCE_DIR}/calc/* ${ZKT_SOURCE_DIR}/files/* ${ZKT_SOURCE_DIR}/cli/*
     ${ZKT_SOURCE_DIR}/ui/* ${ZKT_SOURCE_DIR}/print/*)
list(FILTER zkt_sources INCLUDE REGEX "\\.(h|cpp)$")

set(zkt_faults "")
foreach(src IN LISTS zkt_sources)
  # The first layer that names the file (a single file before its folder) decides.
  set(allowed "")
  set(found FALSE)
  foreach(layer IN LISTS zkt_layers)
    string(REPLACE "|" ";" parts "${layer}")
    list(GET parts 0 members)
    list(GET parts 1 below)
    separate_arguments(members)
    separate_arguments(below)
    foreach(m IN LISTS members)
      string(FIND "${src}" "${m}" at)
      if(src STREQUAL m OR (m MATCHES "/$" AND at EQUAL 0))
        set(allowed ${below})
        set(found TRUE)
        break()
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endforeach()
  if(NOT found)
    continue()
  endif()
  set(plain FALSE)
  if(src MATCHES "^(state|calc|files)/")
    set(plain TRUE)
  endif()

  file(STRINGS ${ZKT_SOURCE_DIR}/${src} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      set(header "${CMAKE_MATCH_1}")
    else()
      continue()
    endif()
    if(plain AND header MATCHES "^Q")
      list(APPEND zkt_faults "${src}: ${header}: the core does not use Qt")
      continue()
    endif()
    set(own FALSE)
    foreach(o IN LISTS zkt_own)
      string(FIND "${header}" "${o}" at)
      if(at EQUAL 0)
        set(own TRUE)
      endif()
    endforeach()
    if(NOT own)
      continue()
    endif()
    set(ok FALSE)
    foreach(a IN LISTS allowed)
      string(FIND "${header}" "${a}" at)
      if(header STREQUAL a OR (a MATCHES "/$" AND at EQUAL 0))
        set(ok TRUE)
      endif()
    endforeach()
    # The optimiser's header is a layer above the rest of calc/.
    if(ok AND header MATCHES "^calc/Optimize\\.h$" AND NOT src MATCHES "^calc/Optimize\\.")
      if(src MATCHES "^(state|calc|files)/")
        set(ok FALSE)
      endif()
    endif()
    if(NOT ok)
      list(APPEND zkt_faults "${src}: ${header}: a layer above it")
    endif()
  endforeach()
endforeach()

if(zkt_faults)
  list(JOIN zkt_faults "\n  " text)
  message(FATAL_ERROR "Includes that reach up the layers:\n  ${text}")
endif()
if(ZKT_STAMP)
  file(TOUCH ${ZKT_STAMP})
endif()
