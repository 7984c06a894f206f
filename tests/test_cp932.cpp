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

namespace {

std::string Utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// The length as the converter writes the text: what Cp932Length must always agree with.
std::optional<std::size_t> ConverterLength(std::string_view utf8) {
    const auto bytes = EncodeCp932(utf8);
    if (!bytes) return std::nullopt;
    return bytes->size();
}

} // namespace

// The length is learnt per character; where a class of characters begins and ends is
// where a rule of thumb ("the rest two bytes") goes wrong.
TEST(Cp932, LengthAtTheBoundsOfEachKindOfCharacter) {
    const struct { char32_t cp; std::optional<std::size_t> bytes; } cases[] = {
        {0x7F, 1},      {0x80, std::nullopt},   {0xA1, std::nullopt}, {0xA2, 2},  {0xA3, 2},
        {0xA4, std::nullopt}, {0xA5, 1},        {0xA6, std::nullopt}, {0x203D, std::nullopt},
        {0x203E, 1},    {0x203F, std::nullopt}, {0x3000, 2},          {0x3042, 2}, {0x4E9C, 2},
        {0xD7A3, std::nullopt}, {0xE000, 2},    {0xE757, 2},          {0xE758, std::nullopt},
        {0xFF01, 2},    {0xFF5E, 2},            {0xFF60, std::nullopt}, {0xFF61, 1}, {0xFF9F, 1},
        {0xFFA0, std::nullopt}, {0xFFE5, 2},    {0xFFE6, std::nullopt}, {0xFFFD, std::nullopt},
        {0x1F404, std::nullopt}, {0xE0041, 0}, // a tag character: the converter drops it
    };
    for (const auto& c : cases) {
        const std::string ch = Utf8Of(c.cp);
        EXPECT_EQ(Cp932Length(ch), c.bytes) << std::hex << static_cast<unsigned>(c.cp);
        EXPECT_EQ(Cp932Length("牛" + ch + "a"), c.bytes ? std::optional<std::size_t>(*c.bytes + 3) : std::nullopt)
            << std::hex << static_cast<unsigned>(c.cp);
    }
}

// Threads that measure the same characters for the first time at once learn each length
// together; each must get the converter's answer. Before the test of the whole plane, so
// that these characters are not yet known.
TEST(Cp932, ThreadsLearnLengthsAtTheSameTime) {
    std::string kanji; // those code page 932 holds, asked of the converter alone
    for (char32_t cp = 0x4E00; cp < 0x9FA0; cp += 7)
        if (ConverterLength(Utf8Of(cp))) kanji += Utf8Of(cp);
    const auto expected = ConverterLength(kanji);
    ASSERT_TRUE(expected);
    EXPECT_GT(*expected, 1000u);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 3; ++i)
                if (Cp932Length(kanji) != expected) ++wrong;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
}

// Every character of the plane, alone and inside a Japanese text, measured twice so that
// the learnt length is checked as well as the first one.
TEST(Cp932, LengthOfEveryCharacterIsWhatTheConverterWrites) {
    int wrong = 0;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string alone = Utf8Of(cp), inText = "飼料" + alone + "ｱ1";
        for (int pass = 0; pass < 2; ++pass) {
            if (Cp932Length(alone) != ConverterLength(alone)) ++wrong;
            if (Cp932Length(inText) != ConverterLength(inText)) ++wrong;
        }
        if (wrong > 0 && wrong < 3) ADD_FAILURE() << "first wrong: U+" << std::hex << static_cast<unsigned>(cp);
    }
    EXPECT_EQ(wrong, 0);
}

// What is not a well-formed character of the plane is measured by the converter alone.
TEST(Cp932, LengthOfTextsThatAreNotPlainCharacters) {
    const std::string cases[] = {
        Bytes({0xC0, 0x80}),             // overlong NUL
        Bytes({0xE0, 0x80, 0x80}),       // overlong
        Bytes({0xED, 0xA0, 0x80}),       // a surrogate
        Bytes({0xE3, 0x81}),             // cut at the end
        "牛" + Bytes({0xE3, 0x81}) + "a", // cut inside
        Bytes({0x80}),                   // a stray continuation byte
        Bytes({0xFF}),
        Bytes({0xF4, 0x90, 0x80, 0x80}), // beyond U+10FFFF
        "a" + Utf8Of(0xE0041) + "b",     // a tag character between two letters
        "🐄牛",
        "ソ" + Bytes({0xC3}) + "表",
    };
    for (const std::string& text : cases) EXPECT_EQ(Cp932Length(text), ConverterLength(text)) << text;
}

// Random texts mixing every kind above, against the converter.
TEST(Cp932, LengthOfRandomTextsIsWhatTheConverterWrites) {
    const std::vector<std::string> pieces = {
        "a", " ", "\\", "~", "ｱ", "ﾟ", "｡", "ア", "ソ", "表", "髙", "①", "～", "〜", "¥", "‾", "¢",
        "\xC2\xA0", "한", "🐄", Utf8Of(0xE0041), Utf8Of(0xE000), Bytes({0x80}), Bytes({0xE3, 0x81}),
        Bytes({0xED, 0xA0, 0x80}), "牛", "乾草", "\t",
    };
    unsigned seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int n = static_cast<int>(next() % 12);
        // Mostly representable texts, so that the sum over many characters is tested.
        const size_t kinds = next() % 4 == 0 ? pieces.size() : 18;
        for (int k = 0; k < n; ++k) text += pieces[next() % kinds];
        if (Cp932Length(text) != ConverterLength(text) && ++wrong < 5) ADD_FAILURE() << text;
    }
    EXPECT_EQ(wrong, 0);
}
