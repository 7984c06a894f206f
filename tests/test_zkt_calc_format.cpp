// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"
#include "cli/ZktCalcFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <vector>

using namespace zkt;

namespace {

// Splits on the bare separator with no regard for quotes, so it suits only lines whose cells hold
// no separator of their own. An empty line gives no cells at all.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, sep)) out.push_back(cell);
    // getline stops at the end of input without yielding an empty last cell, so "a,b," would give
    // two cells; this adds the third and keeps column counts honest.
    if (!line.empty() && line.back() == sep) out.push_back("");
    return out;
}

} // namespace

TEST(ZktCalcFormat, ShortestNumbersReadBack) {
    // Compared for exact equality, with no tolerance: 1.0 / 3 has to come back bit for bit.
    for (double v : {0.1, 1.0 / 3, 280.0, 1e-300, 105.49798}) EXPECT_EQ(std::stod(ShortestDouble(v)), v);
    for (float v : {0.1f, 74.566475f, 4.76f, 3e-20f}) EXPECT_EQ(std::stof(ShortestSingle(v)), v);
    // Reading back alone would also accept "280.000" or 0.6f printed with a double's digits
    // (0.60000002...), so the text itself is pinned here.
    EXPECT_EQ(ShortestDouble(280), "280");
    EXPECT_EQ(ShortestSingle(0.6f), "0.6");
}

TEST(ZktCalcFormat, CsvAndJsonQuoting) {
    EXPECT_EQ(CsvField("給与A"), "給与A");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    EXPECT_EQ(JsonString("乾草"), "\"乾草\"");
}

TEST(ZktCalcFormat, CsvHeaderColumns) {
    // The header's last character is dropped first, or it would stay attached to the last cell and
    // head[69] would not match.
    const auto head = Split(DesignCsvHeader().substr(0, DesignCsvHeader().size() - 1), ',');
    // The terms are the column groups, 70 in all, starting at 0, 7, 31, 45 and 57. It has to be an
    // ASSERT, since the lines below index up to 69.
    ASSERT_EQ(head.size(), 7u + 24 + 14 + 12 + 13);
    EXPECT_EQ(head[0], "no");
    EXPECT_EQ(head[6], "DG");
    EXPECT_EQ(head[7], "req_DM");
    EXPECT_EQ(head[9], "suf_DM");
    EXPECT_EQ(head[10], "req_CP");
    EXPECT_EQ(head[30], "suf_P");
    EXPECT_EQ(head[31], "cost");
    EXPECT_EQ(head[34], "LDM_DM");
    EXPECT_EQ(head[44], "NDF_DM");
    EXPECT_EQ(head[45], "NR_basal");
    EXPECT_EQ(head[48], "DMBW_basal");
    EXPECT_EQ(head[56], "DCPW_total");
    EXPECT_EQ(head[57], "mix_amount");
    EXPECT_EQ(head[69], "mix_price");
}

// Whatever a file's text holds, the text and CSV output show no control character raw and
// no byte a terminal could take for one; printable text, Japanese included, stays as it is.
TEST(ZktCalcFormat, ControlCharactersAreShownEscaped) {
    // Inputs holding a NUL need the explicit length, or the string would end there. Literals are
    // split after some hex escapes because "\x9b31m" would take the digits 31 into the escape.
    const struct { const char* name; std::string in, shown; } cases[] = {
        {"plain and Japanese", "給与A 試験 (1)", "給与A 試験 (1)"},
        {"tab", "A\tB", "A\\tB"},
        {"CR LF", "L1\r\nL2", "L1\\r\\nL2"},
        {"ESC sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"cursor home", "\x1b[H\x1b[2J", "\\x1b[H\\x1b[2J"},
        {"U+0001 and U+001F", std::string("\x01x\x1f", 3), "\\x01x\\x1f"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"C1 NEL and CSI", "\xc2\x85x\xc2\x9b" "31m", "\\u0085x\\u009b31m"},
        {"C1 bounds", "\xc2\x80\xc2\x9f", "\\u0080\\u009f"},
        {"no-break space is no control", "a\xc2\xa0" "b", "a\xc2\xa0" "b"},
        {"backslash doubled", "a\\tb", "a\\\\tb"},
        {"stray byte", "a\xff\x9b", "a\\xff\\x9b"},
        {"cut sequence", "\xe7\xb5", "\\xe7\\xb5"},
        {"overlong ESC", "\xc0\x9b", "\\xc0\\x9b"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"four bytes", "\xf0\x9f\x90\x84", "\xf0\x9f\x90\x84"},
    };
    for (const auto& c : cases) {
        const std::string shown = VisibleText(c.in);
        EXPECT_EQ(shown, c.shown) << c.name;
        // The cast to unsigned char matters: where char is signed, the bytes of Japanese text
        // would be negative and fail the range. C1 characters pass here, as both their bytes are
        // above 0x7F, so only the comparison above catches them.
        for (unsigned char b : shown) EXPECT_TRUE(b >= 0x20 && b != 0x7f) << c.name;
    }
}


// The name escaping before runs of plain characters were copied whole: kept as the oracle.
namespace oracle {

// Gives the length of the valid UTF-8 sequence at the start of s, or 0 if there is none. s must
// not be empty, as the first byte is read unchecked.
std::size_t Utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return 1;
    const std::size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // Also guards the reads below: "\xe7\xb5" has a three-byte lead but only two bytes, so it ends
    // here.
    if (n == 0 || s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    const unsigned char second = b(1);
    // Some leads narrow the second byte's range: E0 9F would be overlong, ED A0 starts a surrogate
    // and F4 90 lies above U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return n;
}

std::string Hex2(const char* prefix, unsigned value, int digits) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%s%0*x", prefix, digits, value);
    return buf;
}

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        const std::size_t n = Utf8Length(text);
        // The order counts: n == 0 is tested before the C2 branch reads text[1], so a lone C2 at
        // the end never reads past the text.
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7F || n == 0) out += Hex2("\\x", c, 2);
        else if (c == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) // U+0080..U+009F
            out += Hex2("\\u", static_cast<unsigned char>(text[1]), 4);
        else out.append(text, 0, n);
        // A bad byte is dropped singly, so the loop always advances and the next byte is judged
        // afresh: "\xe7\xb5" becomes \xe7\xb5, one escape per byte.
        text.remove_prefix(n ? n : 1);
    }
    return out;
}

} // namespace oracle

// Random texts of every kind of byte sequence, the leads at the edges of the quick path for
// kana and kanji (E0, E1, EC, ED, EE) among them, against the oracle.
TEST(ZktCalcFormat, EscapingOfRandomTextsIsUnchanged) {
    // Cut pieces can join up with their neighbours: "\xe3\x81" followed by "\x80" makes a whole
    // character, while other neighbours leave it broken.
    const std::vector<std::string> pieces = {
        "a", " ", "\\", "\t", "\n", "\r", std::string(1, '\0'), "\x1b", "\x7f", "~",
        "\xc2\x85", "\xc2\x9f", "\xc2\xa0", "\xc3\xa9", "\xe0\xa0\x80", "\xe0\x9f\xbf", "\xe1\x80\x80",
        "ア", "牛", "\xec\xbf\xbf", "\xed\x9f\xbf", "\xed\xa0\x80", "\xee\x80\x80", "\xef\xbd\xb1",
        "\xf0\x9f\x90\x84", "\xf4\x90\x80\x80", "\xe3\x81", "\xe3", "\x80", "\xbf", "\xff", "\xc0\x80",
    };
    unsigned seed = 99;
    // Takes bits 16 to 30 because the low bits of such a generator repeat quickly. The fixed seed
    // gives the same texts on every run.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (unsigned k = next() % 10; k > 0; --k) text += pieces[next() % pieces.size()];
        // The count rises on every mismatch, but only the first four are printed.
        if (VisibleText(text) != oracle::VisibleText(text) && ++wrong < 5) ADD_FAILURE() << oracle::VisibleText(text);
    }
    EXPECT_EQ(wrong, 0);
}

// The JSON document holds a float as the double its shortest text reads back as; what is
// written must still be the float's own shortest text, for floats of every magnitude, and
// a name that is not UTF-8 must not make the document invalid.
TEST(ZktCalcFormat, JsonWritesEveryFloatAsItsShortestText) {
    std::uint32_t bits = 12345;
    for (int round = 0; round < 40; ++round) {
        FoodTable table;
        std::vector<std::string> expected;
        for (int code = 1; code <= kFoods; ++code) {
            table[code].FoodName = "f";
            for (int i = 1; i <= kFoodValues; ++i) {
                float v = 0;
                // Random bit patterns reach every exponent and both signs; infinities and NaN are
                // drawn again, as JSON has no number for them.
                do {
                    bits = bits * 1664525u + 1013904223u;
                    v = std::bit_cast<float>(bits);
                } while (!std::isfinite(v));
                table[code].FoodValue[i] = v;
                expected.push_back(ShortestSingle(v));
            }
        }
        const std::string json = LibraryJson(table);
        // Both run on across foods: k matches the order in which expected was filled, and at only
        // moves forward through the text.
        size_t at = 0, k = 0;
        for (int code = 1; code <= kFoods; ++code)
            for (int i = 1; i <= kFoodValues; ++i, ++k) {
                // For a food's first value the search jumps to its "DM" key, past whatever
                // precedes it; after that the next colon belongs to the next value. This relies on
                // the values being written in index order, and on the name "f" holding none of the
                // characters searched for.
                at = json.find(':', i == 1 ? json.find("\"DM\"", at) : at);
                const size_t end = json.find_first_of(",}", at);
                ASSERT_EQ(json.substr(at + 1, end - at - 1), expected[k]) << code << " " << i;
                at = end;
            }
    }
    FoodTable odd;
    // FF occurs in no valid UTF-8, so finding it in the output would mean the name was copied raw.
    odd[1].FoodName = "\xff\x81";
    EXPECT_EQ(LibraryJson(odd).find('\xff'), std::string::npos);
}
