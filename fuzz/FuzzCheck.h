// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// A property every input must keep. A failure aborts, which libFuzzer reports as a crash
// and keeps the input that caused it; it works whatever NDEBUG says.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace zkt::fuzz {

inline std::string_view Text(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own for the readers that take a path, in memory where the
// machine has one so that the many writes cost nothing.
std::string WorkFolder();

// Writes the bytes to `path`, replacing it.
void PutFile(const std::string& path, std::string_view bytes);
std::string GetFile(const std::string& path);

// What was read once more written, read and written again: both writings are the same,
// so that saving what was opened, over and over, settles on one file.
template <class Table, class Format, class Parse> void CheckStable(const Table& read, Format format, Parse parse) {
    std::string again, third;
    FUZZ_CHECK(format(read, again) == FileStatus::Ok);
    auto next = std::make_unique<Table>();
    FUZZ_CHECK(parse(again, *next) == FileStatus::Ok);
    FUZZ_CHECK(format(*next, third) == FileStatus::Ok);
    FUZZ_CHECK(third == again);
}

} // namespace zkt::fuzz
