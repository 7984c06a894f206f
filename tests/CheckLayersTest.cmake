# The layer check on two small trees: one where every include points down or sideways within
# a layer, which passes, and one with each kind of upward include, which must fail naming
# every offending file.
#
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch dir> -P CheckLayersTest.cmake

function(put tree path text)
  file(WRITE ${WORK}/${tree}/${path} "${text}\n")
endfunction()

file(REMOVE_RECURSE ${WORK})
put(good state/AppState.h "#include <array>")
put(good calc/CalcRation.cpp "#include \"state/AppState.h\"")
put(good calc/Optimize.cpp "#include \"calc/Optimize.h\"")
put(good ui/toolkit/Grid.cpp "#include \"calc/CalcRation.h\"\n#include <QWidget>")
put(good ui/dialogs/FrmOptimize.cpp "#include \"calc/Optimize.h\"\n#include \"ui/toolkit/Grid.h\"")
put(good print/Printer.cpp "#include \"ui/toolkit/Grid.h\"")
put(good ui/main/FrmMain.cpp "#include \"ui/dialogs/FrmKyuyo.h\"\n#include \"ui/views/FrmGraph.h\"\n#include \"print/Printer.h\"")

put(bad calc/CalcRation.cpp "#include \"calc/Optimize.h\"")
put(bad state/Text.cpp "#include <QString>")
put(bad ui/toolkit/Grid.cpp "#include \"ui/main/FrmMain.h\"")
put(bad ui/dialogs/FrmKakaku.cpp "  #  include \"ui/views/FrmGraph.h\"")
put(bad ui/views/FrmClip.h "#include \"print/Printer.h\"")
put(bad print/Printer.cpp "#include \"ui/dialogs/FrmKyuyo.h\"")
put(bad cli/ZktCalc.cpp "#include \"ui/toolkit/QtText.h\"")

execute_process(COMMAND ${CMAKE_COMMAND} -DZKT_SOURCE_DIR=${WORK}/good -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a tree of downward includes was refused:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DZKT_SOURCE_DIR=${WORK}/bad -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "upward includes were let through")
endif()
foreach(file calc/CalcRation.cpp state/Text.cpp ui/toolkit/Grid.cpp ui/dialogs/FrmKakaku.cpp ui/views/FrmClip.h
             print/Printer.cpp cli/ZktCalc.cpp)
  string(FIND "${out}" "${file}:" at)
  if(at LESS 0)
    message(FATAL_ERROR "the check did not name ${file}:\n${out}")
  endif()
endforeach()
