// SPDX-License-Identifier: MIT
// Feed files that read, but not whole: what the reader leaves out or changes, and what the
// user is told about it. Shared by the core's test and the program's.
#pragma once

#include "state/Cp932.h"

#include <string>
#include <vector>

namespace zkt::test {

struct LossyFeedFile {
    const char* name;
    std::string bytes;
    int feedsInFile;  // as the reader counts them
    int feedsWritten; // what a save of the library read from it holds
    int beyond, beyondLine, unclosedLine;
    std::vector<int> noDmLines, alteredLines;
    const char* told; // the lines of the message after reading that say what was lost
};

inline std::string FeedLine(const std::string& cp932Name, const std::string& values = "88,14,11,72,3.2,2.6,.5,.4,8,12,20,62") {
    return "\"" + cp932Name + "\"," + values + "\r\n";
}

inline std::vector<LossyFeedFile> LossyFeedFiles() {
    const auto cp = [](const char* utf8) { return *EncodeCp932(utf8); };
    std::string six;
    for (int i = 1; i <= 600; ++i) six += FeedLine("feed " + std::to_string(i));
    return {
        // UTF-8 bytes read as code page 932: the last one has no partner and becomes "?".
        {"UTF-8 name", FeedLine("配合飼料") + FeedLine(cp("乾草")), 2, 2, 0, 0, 0, {}, {1},
         "・飼料名 1 件（1 行目）にシフト JIS (CP932) で保存できない文字があり、「?」などに置き換えました。"},
        {"lone lead byte", FeedLine(cp("乾草")) + FeedLine(cp("稲わら") + "\x88"), 2, 2, 0, 0, 0, {}, {2},
         "・飼料名 1 件（2 行目）にシフト JIS (CP932) で保存できない文字があり、「?」などに置き換えました。"},
        {"one feed, every value -50", FeedLine(cp("稲わら"), "-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50"), 1, 0, 0,
         0, 0, {1}, {}, "・DM が 0 以下の飼料 1 件（1 行目）は、保存すると残りません。"},
        {"cut inside a quote", "\"" + cp("配合飼料") + ",88,14,11", 1, 0, 0, 0, 1, {1}, {},
         "・DM が 0 以下の飼料 1 件（1 行目）は、保存すると残りません。\r"
         "・1 行目の「\"」が閉じていないため、そこからファイルの終わりまでを一つの項目として読みました。"},
        {"600 feeds", six, 600, 300, 300, 301, 0, {}, {},
         "・飼料は 300 件までしか登録できないため、301 件目から後の 300 件（301 行目から）は読み込みません。"},
    };
}

} // namespace zkt::test
