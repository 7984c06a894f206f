// SPDX-License-Identifier: MIT
#include "state/Cp932.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace zkt;

namespace {
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}
} // namespace

TEST(Cp932, EncodesAndDecodesJapanese) {
    const struct { const char* utf8; std::string cp932; } cases[] = {
        {"ABC", "ABC"},
        {"ソ", Bytes({0x83, 0x5C})}, // second byte is the ASCII backslash
        {"表", Bytes({0x95, 0x5C})},
        {"～", Bytes({0x81, 0x60})},
        {"①", Bytes({0x87, 0x40})},
        {"髙", Bytes({0xFB, 0xFC})},
        {"ｱ", Bytes({0xB1})},
        {"ユーザー", Bytes({0x83, 0x86, 0x81, 0x5B, 0x83, 0x55, 0x81, 0x5B})},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(DecodeCp932(c.cp932), c.utf8) << c.utf8;
        EXPECT_EQ(Cp932Length(c.utf8), c.cp932.size()) << c.utf8;
    }
}

// ASCII is taken as it is, without the converter: each of the 128 characters must be
// what the converter makes of it inside a Japanese text.
TEST(Cp932, AsciiIsItsOwnCodePage932) {
    const std::string kana = *EncodeCp932("ア");
    for (int c = 0; c < 0x80; ++c) {
        const std::string ch(1, static_cast<char>(c));
        EXPECT_EQ(EncodeCp932(ch), ch) << c;
        EXPECT_EQ(EncodeCp932("ア" + ch), kana + ch) << c;
        EXPECT_EQ(DecodeCp932(ch), ch) << c;
    }
}

TEST(Cp932, RefusesWhatItCannotHold) {
    EXPECT_FALSE(EncodeCp932("牛🐄"));
    EXPECT_FALSE(IsCp932("😀"));
    EXPECT_FALSE(Cp932Length("한국"));
    EXPECT_TRUE(IsCp932("乾草"));
    EXPECT_FALSE(DecodeCp932(Bytes({0x41, 0x83}))); // cut double-byte character
    EXPECT_FALSE(DecodeCp932(Bytes({0x80})));
}

TEST(Cp932, LenientDecodeMarksBadBytes) {
    EXPECT_EQ(DecodeCp932Lenient(Bytes({0x41, 0x80, 0x42})), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(DecodeCp932Lenient(Bytes({0x83, 0x5C, 0x83})), "ソ\xEF\xBF\xBD");
    EXPECT_EQ(DecodeCp932Lenient("plain"), "plain");
    EXPECT_EQ(DecodeCp932Lenient(Bytes({0x41, 0x80, 0x42, 0x83}), "?"), "A?B?");
}

TEST(Cp932, CutNeverSplitsADoubleByteCharacter) {
    EXPECT_EQ(CutCp932("ソ表A", 3), "ソ");
    EXPECT_EQ(CutCp932("ソ表A", 4), "ソ表");
    EXPECT_EQ(CutCp932("ソ表A", 5), "ソ表A");
    EXPECT_EQ(CutCp932("Aソ", 2), "A");
    EXPECT_EQ(CutCp932("", 34), "");
    std::string seventeen;
    for (int i = 0; i < 17; ++i) seventeen += "表";
    EXPECT_EQ(CutCp932(seventeen + "A", 34), seventeen);
    EXPECT_EQ(CutCp932("A" + seventeen, 34), "A" + seventeen.substr(0, 16 * 3));
    EXPECT_EQ(CutCp932("ab😀cd", 34), "ab"); // what code page 932 cannot hold ends the text
}

TEST(Cp932, FitFieldPadsAndCutsOnCharacterBoundary) {
    const std::string so = Bytes({0x83, 0x5C});
    std::string seventeen;
    for (int i = 0; i < 17; ++i) seventeen += so;
    EXPECT_EQ(FitCp932Field(seventeen, 34), seventeen);
    EXPECT_EQ(FitCp932Field("A" + seventeen, 34), "A" + seventeen.substr(0, 32) + " ");
    EXPECT_EQ(FitCp932Field("abc", 5), "abc  ");
    EXPECT_EQ(FitCp932Field("", 3), "   ");
    EXPECT_EQ(FitCp932Field(std::string(40, 'x'), 34), std::string(34, 'x'));
}

// A tool or a fuzzer may convert on several threads at once; each must get its own
// conversion, not a share of another thread's half-done one.
TEST(Cp932, ThreadsConvertAtTheSameTime) {
    std::string utf8;
    for (int i = 0; i < 200; ++i) utf8 += "乾草ソ表ｱ配合飼料 ";
    const std::string cp932 = EncodeCp932(utf8).value();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                if (EncodeCp932(utf8) != cp932) ++wrong;
                if (DecodeCp932(cp932) != utf8) ++wrong;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
}
