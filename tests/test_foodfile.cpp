// SPDX-License-Identifier: MIT
#include "files/FoodFile.h"
#include "files/SekkeiFile.h"
#include "state/Cp932.h"
#include "state/FoodTable.h"

#include "LossyFeedFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>
#include <sys/stat.h>

using namespace zkt;
using zkt::test::TempDirTest;

namespace {

// Checks how feed files in code page 932 are parsed into a FoodTable and formatted back, first on
// byte strings in memory and then on files in a temporary directory. Most tests build input with
// Line and kValues, read it through Parsed, and compare names, values and free codes; Formatted
// gives the bytes a table would be written as. Because kValues is already in the writer's own
// number form, a table read from such lines can be compared with its source byte for byte. The
// last fixture tests go through AppState, where the changed flag and the set of files to keep must
// follow the outcome of a read or save.
std::string Cp(const std::string& utf8) { return *EncodeCp932(utf8); }

// A feed line as the writer lays it out, values 1..12 given as file texts.
std::string Line(const std::string& name, const std::string& values) {
    return "\"" + Cp(name) + "\"," + values + "\r\n";
}

// Twelve values in file order: DM 88, CP 7.5, DCP 3, TDN 4, and so on to the price, 40. The
// fractions stand as .4 and .2 because the writer drops the 0 before the point; written as 0.4,
// the byte comparisons with Formatted would fail.
const std::string kValues = "88,7.5,3,4,5,6,.4,.2,9,10,11,40";

// Uses EXPECT rather than ASSERT because a gtest ASSERT needs a void function. After a wrong
// status the caller therefore still gets a table and goes on, so one fault can show up as several
// failures.
std::unique_ptr<FoodTable> Parsed(const std::string& bytes, FileStatus expect = FileStatus::Ok) {
    auto t = std::make_unique<FoodTable>();
    EXPECT_EQ(ParseFoodFile(bytes, *t), expect);
    return t;
}

std::string Formatted(const FoodTable& t) {
    std::string bytes;
    EXPECT_EQ(FormatFoodFile(t, bytes), FileStatus::Ok);
    return bytes;
}

// Value i is the number i, so a shifted or swapped field shows at once; DM and price are then set
// over it. Feed("five", 20) holds 20, 2, 3 and so on to 11, then 40. Only a DM above 0 gets the
// feed written to a file.
FoodRecord Feed(const std::string& name, float dm, float price = 40) {
    FoodRecord f;
    f.FoodName = name;
    for (int i = 1; i <= kFoodValues; ++i) f.FoodValue[i] = static_cast<float>(i);
    f.FoodValue[DM] = dm;
    f.FoodValue[Price] = price;
    return f;
}

// Checks codes from the given one to the last. An ASSERT that fails here ends this helper but not
// the calling test, so a table that is wrong throughout reports one code instead of hundreds.
void ExpectAllFree(const FoodTable& t, int from) {
    for (int code = from; code <= kFoods; ++code) {
        ASSERT_TRUE(IsFreeCode(t, code)) << code;
        ASSERT_EQ(t[code].FoodName, "") << code;
        for (int i = 1; i <= kFoodValues; ++i) ASSERT_FALSE(t[code].FoodValue[i]) << code;
    }
}

} // namespace

TEST(FoodLookups, CodesAndFreePositions) {
    auto t = std::make_unique<FoodTable>();
    EXPECT_EQ(FirstFreeCode(*t), 1);
    (*t)[1] = Feed("乾草", 88);
    (*t)[2].FoodName = "   "; // blanks only: still free
    EXPECT_FALSE(IsFreeCode(*t, 1));
    EXPECT_TRUE(IsFreeCode(*t, 2));
    // Codes outside 1 to 300 are reported as not free, so a false result does not mean that the
    // code holds a feed.
    EXPECT_FALSE(IsFreeCode(*t, 0));
    EXPECT_FALSE(IsFreeCode(*t, 301));
    EXPECT_EQ(FirstFreeCode(*t), 2);
    EXPECT_EQ(FoodOfCode(*t, 1).FoodName, "乾草");
    EXPECT_THROW(FoodOfCode(*t, 0), std::out_of_range);
    EXPECT_THROW(FoodOfCode(*t, 301), std::out_of_range);
    // Fills the whole library, code 2 included. The blanks around the x do not make the position
    // free, unlike the name of blanks alone above. With nothing free, FirstFreeCode gives 0, which
    // is no valid code.
    for (int code = 1; code <= kFoods; ++code) (*t)[code] = Feed(" x ", 1);
    EXPECT_EQ(FirstFreeCode(*t), 0);
    // MakeFree works on the record itself through the reference FoodOfCode returns, so the table
    // changes in place and 300 becomes the first free code again.
    MakeFree(FoodOfCode(*t, 300));
    EXPECT_EQ(FirstFreeCode(*t), 300);
    EXPECT_FALSE((*t)[300].FoodValue[DM]);
}

TEST(FoodLookups, NamesTheEditorMustRefuse) {
    // Each 表 takes two bytes in code page 932, so seventeen make 34, the longest name accepted,
    // and one more ASCII letter makes 35. The limit counts encoded bytes: in UTF-8 the same name
    // already has 51.
    const std::string seventeen = [] { std::string s; for (int i = 0; i < 17; ++i) s += "表"; return s; }();
    const struct { const char* why; std::string name; FoodNameCheck check; } cases[] = {
        {"plain", "乾草 ソ表", FoodNameCheck::Ok},
        {"34 bytes", seventeen, FoodNameCheck::Ok},
        {"35 bytes", seventeen + "A", FoodNameCheck::TooLong},
        {"emoji", "牛🐄", FoodNameCheck::NotCp932},
        {"double quote", "6\"ペレット", FoodNameCheck::DoubleQuote},
        {"empty", "", FoodNameCheck::Ok},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckFoodName(c.name), c.check) << c.why;
}

TEST(ParseFoodFile, FieldForms) {
    // Each row is the text of one feed and what must come out of it. Commas and line ends both
    // separate fields, but inside quotes a comma belongs to the name. The rows keep 4 as the
    // fourth value whatever else they vary, which the TDN check below relies on.
    const struct { const char* why; std::string bytes; const char* name; float dm, cp, price; } cases[] = {
        {"as written", Line("乾草", kValues), "乾草", 88, 7.5f, 40},
        {"0 before the point and exponent form", "\"a\",0.5,1E-05,3,4,5,6,7,8,9,10,11,1.5e+2\r\n", "a", 0.5f, 1e-5f, 150},
        {"no 0 before the point, signs", "\"a\",.5,-.5,3,4,5,6,7,8,9,10,11,+12\r\n", "a", 0.5f, -0.5f, 12},
        {"blanks before fields", "  \"a\", 88,\t7.5 ,3,4,5,6,7,8,9,10,11, 40\r\n", "a", 88, 7.5f, 40},
        {"comma in the name", Line("大豆粕,加熱", kValues), "大豆粕,加熱", 88, 7.5f, 40},
        {"trailing blanks of the name kept", Line("ﾍｲ  ", kValues), "ﾍｲ  ", 88, 7.5f, 40},
        {"text after the closing quote dropped", "\"a\"xyz ,88,7.5,3,4,5,6,7,8,9,10,11,40\r\n", "a", 88, 7.5f, 40},
        {"unquoted name keeps its trailing blanks", "  hay mix ,88,7.5,3,4,5,6,7,8,9,10,11,40\r\n", "hay mix ", 88, 7.5f, 40},
        {"fields over two lines", "\"a\",88,7.5,3,4,5,6\r\n7,8,9,10,11,40\r\n", "a", 88, 7.5f, 40},
        {"lone LF line ends", "\"a\",88,7.5,3,4,5,6\n7,8,9,10,11,40\n", "a", 88, 7.5f, 40},
        {"lone CR line ends", "\"a\",88,7.5,3,4,5,6\r7,8,9,10,11,40\r", "a", 88, 7.5f, 40},
        {"empty numeric field is 0", "\"a\",88,,3,4,5,6,7,8,9,10,11,\r\n", "a", 88, 0, 0},
        {"no line end at the end", "\"a\",88,7.5,3,4,5,6,7,8,9,10,11,40", "a", 88, 7.5f, 40},
        {"quoted number", "\"a\",\"88\",7.5,3,4,5,6,7,8,9,10,11,40\r\n", "a", 88, 7.5f, 40},
    };
    for (const auto& c : cases) {
        const auto t = Parsed(c.bytes);
        EXPECT_EQ((*t)[1].FoodName, c.name) << c.why;
        EXPECT_EQ((*t)[1].FoodValue[DM], c.dm) << c.why;
        EXPECT_EQ((*t)[1].FoodValue[CP], c.cp) << c.why;
        EXPECT_EQ((*t)[1].FoodValue[Price], c.price) << c.why;
        // TDN is the fourth value in the rows above. If a separator were missed or counted twice,
        // the later values would shift and this would no longer be 4.
        EXPECT_EQ((*t)[1].FoodValue[TDN], 4.0f) << c.why;
        // One feed must fill one code. A feed laid out over two lines that was taken for two would
        // leave something at code 2.
        ExpectAllFree(*t, 2);
    }
}

TEST(ParseFoodFile, EmptyFileAndBlankLines) {
    // The table belongs to a temporary pointer that lives until the end of the full statement, so
    // the reference stays valid throughout the check.
    ExpectAllFree(*Parsed(""), 1);
    ExpectAllFree(*Parsed("\r\n\r\n  \r\n"), 1);
    // Blank lines between and after feeds are not feeds.
    const auto t = Parsed(Line("a", kValues) + "\r\n" + Line("b", kValues) + "\r\n\r\n");
    // The blank line between the feeds uses up no code: b follows a directly at code 2.
    EXPECT_EQ((*t)[1].FoodName, "a");
    EXPECT_EQ((*t)[2].FoodName, "b");
    ExpectAllFree(*t, 3);
}

TEST(ParseFoodFile, CtrlZAtTheEndIsNoFeed) {
    // 0x1A is the end-of-text mark of DOS. One, several, or one followed by a line end must not be
    // taken for the name of a second feed.
    for (const std::string& tail : {std::string("\x1A"), std::string("\x1A\x1A"), std::string("\x1A\r\n")}) {
        const auto t = Parsed(Line("a", kValues) + tail);
        EXPECT_EQ((*t)[1].FoodName, "a");
        ExpectAllFree(*t, 2);
    }
    ExpectAllFree(*Parsed("\x1A"), 1);
    // Anywhere else it is part of the text it stands in.
    const auto inside = Parsed("\"a\x1A\",88,1,2,3,4,5,6,7,8,9,10,11\r\n" + Line("b", kValues));
    // Inside the quotes the same byte is kept as a character of the name, and reading goes on to
    // the next feed instead of stopping there.
    EXPECT_EQ((*inside)[1].FoodName, "a\x1A");
    EXPECT_EQ((*inside)[2].FoodName, "b");
}

TEST(ParseFoodFile, ShortLastFeed) {
    // The missing values of a last feed cut short are 0, never empty, so that a feed with
    // DM above 0 always holds twelve numbers.
    for (const std::string& bytes : {std::string("\"a\",88,7.5,3"), std::string("\"a\",88,7.5,3,\r\n"),
                                     std::string("\"a\",88,7.5,3\r\n\r\n")}) {
        // The complete feed z comes first, so the short one lands at code 2, and the check from
        // code 3 on shows that its trailing comma or blank line starts no further feed.
        const auto t = Parsed(Line("z", kValues) + bytes);
        EXPECT_EQ((*t)[2].FoodName, "a");
        EXPECT_EQ((*t)[2].FoodValue[DM], 88);
        EXPECT_EQ((*t)[2].FoodValue[DCP], 3);
        // TDN to price are values 4 to 12, the nine that the text does not give.
        for (int i = TDN; i <= Price; ++i) EXPECT_EQ((*t)[2].FoodValue[i], 0.0f) << i;
        ExpectAllFree(*t, 3);
    }
    // A name whose closing quote is missing runs to the end of the file.
    const auto cut = Parsed(Line("z", kValues) + "\"half a na");
    EXPECT_EQ((*cut)[2].FoodName, "half a na");
    EXPECT_EQ((*cut)[2].FoodValue[DM], 0.0f);
}

TEST(ParseFoodFile, NotANumberRefusesTheFile) {
    // The C library's own conversion accepts inf and nan, and reads 12kg as 12 with text left
    // over, so the parser has to be stricter than that. 1E+39 has the form of a number but lies
    // beyond the largest float, about 3.4E+38; 1E has no digits in its exponent.
    for (const char* value : {"abc", "12kg", "1.2.3", "inf", "nan", "1E+39", "1E"}) {
        auto t = std::make_unique<FoodTable>();
        (*t)[7] = Feed("kept", 50);
        // The bad value is the CP of the second feed, after a whole first one: one unreadable
        // field refuses the file, not just its feed.
        const std::string bytes = Line("a", kValues) + "\"b\",88," + value + ",3,4,5,6,7,8,9,10,11,40\r\n";
        EXPECT_EQ(ParseFoodFile(bytes, *t), FileStatus::BadFormat) << value;
    }
}

// The user is told where a file could not be read: the line, the feed, the field and what
// stands there, however the feeds are laid out over the lines.
TEST(ParseFoodFile, RefusedFieldIsFoundWithItsLine) {
    using Kind = FoodFileFault::Kind;
    // Twelve feeds, the fifth's DM typed with a letter O for the last zero.
    std::string twelve;
    for (int code = 1; code <= 12; ++code)
        twelve += Line(code == 5 ? "配合飼料" : "飼料" + std::to_string(code),
                       code == 5 ? "88.3O,14,11,72,3.2,2.6,.5,.4,8,12,20,62" : kValues);
    const struct {
        const char* name;
        std::string bytes;
        Kind what;
        int line, code, field;
        const char* feed;
        const char* text;
    } cases[] = {
        {"letter O in a DM", twelve, Kind::NotANumber, 5, 5, DM, "配合飼料", "88.3O"},
        {"a feed over four lines", Line("a", kValues) + "\"b\",1,2,3\r\n4,5,6,7\r\n8,9,x,11,12\r\n",
         Kind::NotANumber, 4, 2, 10, "b", "x"},
        {"lone LF and CR line ends", "\"a\"," + kValues + "\n\"b\"," + kValues + "\r\"c\",88,7.5,abc\n",
         Kind::NotANumber, 3, 3, 3, "c", "abc"},
        {"full-width digits", Line("a", kValues) + Line("b", "88," + Cp("１２") + ",3,4,5,6,7,8,9,10,11,40"),
         Kind::NotANumber, 2, 2, CP, "b", "１２"},
        {"beyond single precision", Line("a", "88,7.5,3,4,5,6,.4,.2,9,10,11,1E+39"), Kind::NumberTooLarge, 1, 1,
         Price, "a", "1E+39"},
        {"a NUL byte", Line("a", kValues) + std::string("\"b\0\",1\r\n", 8), Kind::NulByte, 2, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = std::make_unique<FoodTable>();
        FoodFileFault f;
        ASSERT_EQ(ParseFoodFile(c.bytes, *t, &f), FileStatus::BadFormat);
        EXPECT_EQ(f.What, c.what);
        EXPECT_EQ(f.Line, c.line);
        EXPECT_EQ(f.Code, c.code);
        EXPECT_EQ(f.Field, c.field);
        EXPECT_EQ(f.Name, c.feed);
        EXPECT_EQ(f.Text, c.text);
    }
    EXPECT_STREQ(FoodFieldName(DM), "DM");
    EXPECT_STREQ(FoodFieldName(10), "ADF");
    EXPECT_STREQ(FoodFieldName(Price), "価格");
}

TEST(ParseFoodFile, ThreeHundredFeedsAtMost) {
    std::string bytes;
    for (int n = 1; n <= 350; ++n) bytes += Line("feed" + std::to_string(n), kValues);
    // The bad line would refuse the file if it were read. An Ok status therefore shows that
    // parsing stops after feed 300, not merely that later feeds are left out of the table.
    const auto t = Parsed(bytes + "\"bad\",x\r\n"); // nothing after the 300th feed is read
    EXPECT_EQ((*t)[1].FoodName, "feed1");
    EXPECT_EQ((*t)[300].FoodName, "feed300");
    EXPECT_EQ(FirstFreeCode(*t), 0);
    const std::string written = Formatted(*t);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 300);
    // The output must be the first 300 input lines byte for byte. This holds because the input
    // uses the writer's own number form.
    EXPECT_EQ(written, bytes.substr(0, written.size()));
}

TEST(FormatFoodFile, LineForm) {
    auto t = std::make_unique<FoodTable>();
    FoodRecord& f = (*t)[1];
    f.FoodName = "ソ表 ";
    // The values cover the number forms: the 0 before a point is dropped, also after a minus sign,
    // and seven significant digits are kept. So 1/3 becomes .3333333 and 1234567 stays plain,
    // while 12345678 needs eight digits and is rounded to 1.234568E+07. 1e-5 takes an exponent,
    // but 0.05 is written as .05.
    const float values[] = {88, .5f, -.5f, 1e-5f, 1.0f / 3, 2.25f, 1234567, 12345678, 0, 100.5f, -12.75f, 0.05f};
    for (int i = 1; i <= kFoodValues; ++i) f.FoodValue[i] = values[i - 1];
    EXPECT_EQ(Formatted(*t),
              "\"" + Cp("ソ表 ") + "\",88,.5,-.5,1E-05,.3333333,2.25,1234567,1.234568E+07,0,100.5,-12.75,.05\r\n");
}

TEST(FormatFoodFile, OnlyFeedsWithDMAboveZeroAndGapsClose) {
    auto t = std::make_unique<FoodTable>();
    (*t)[1] = Feed("one", 88);
    (*t)[2] = Feed("two", 0.5f);
    (*t)[3] = Feed("dm zero", 0);
    (*t)[4] = Feed("dm negative", -1);
    (*t)[5] = Feed("five", 20);
    (*t)[6].FoodName = "no values";
    // Of the six records, codes 1, 2 and 5 have a DM above 0. DM 0, a negative DM and a name
    // without values are left out.
    const std::string bytes = Formatted(*t);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);
    const auto back = Parsed(bytes);
    EXPECT_EQ((*back)[1].FoodName, "one");
    EXPECT_EQ((*back)[2].FoodName, "two");
    EXPECT_EQ((*back)[2].FoodValue[DM], 0.5f);
    // A file holds no codes: a feed's code is its position among the feeds read. With 3 and 4 left
    // out, the feed of code 5 comes back as code 3.
    EXPECT_EQ((*back)[3].FoodName, "five");
    EXPECT_EQ((*back)[3].FoodValue, (*t)[5].FoodValue);
    ExpectAllFree(*back, 4);
    // A feed read with DM 0 keeps its code until the next write.
    const auto dm0 = Parsed(Line("a", kValues) + "\"zero\",0,1,2,3,4,5,6,7,8,9,10,11\r\n" + Line("c", kValues));
    EXPECT_EQ((*dm0)[2].FoodName, "zero");
    EXPECT_EQ((*dm0)[3].FoodName, "c");
    EXPECT_EQ(Formatted(*dm0), Line("a", kValues) + Line("c", kValues));
}

TEST(FormatFoodFile, DoubleQuoteInANameBecomesAnApostrophe) {
    auto t = std::make_unique<FoodTable>();
    (*t)[1] = Feed("6\"pellet\"", 88);
    (*t)[2] = Feed("next", 50);
    const std::string bytes = Formatted(*t);
    // A double quote left inside the name would close it on the next read, and the rest up to the
    // comma would be dropped. The twelve bytes compared are the quoted name and its comma.
    EXPECT_EQ(bytes.substr(0, 12), "\"6'pellet'\",");
    const auto back = Parsed(bytes);
    EXPECT_EQ((*back)[1].FoodName, "6'pellet'");
    EXPECT_EQ((*back)[1].FoodValue[DM], 88);
    EXPECT_EQ((*back)[2].FoodName, "next");
}

TEST(FormatFoodFile, UnencodableNameIsRefused) {
    auto t = std::make_unique<FoodTable>();
    (*t)[1] = Feed("牛🐄", 88);
    // The old content shows that a refused table empties the output, so the caller cannot write
    // out stale or half-formatted bytes.
    std::string bytes = "old";
    EXPECT_EQ(FormatFoodFile(*t, bytes), FileStatus::Unencodable);
    EXPECT_EQ(bytes, "");
    (*t)[1].FoodValue[DM] = 0; // a name that is not written does not matter
    EXPECT_EQ(FormatFoodFile(*t, bytes), FileStatus::Ok);
}

TEST(ParseFoodFile, UndecodableBytesCanBeWrittenBack) {
    // 0x80 and the lone lead byte 0x83 each become a question mark. The quote after 0x83 must
    // still close the name and not be swallowed as its second byte. The literal is split before B
    // because B is a hex digit and would otherwise join the escape.
    const auto t = Parsed("\"A\x80" "B\x83\",88,1,2,3,4,5,6,7,8,9,10,11\r\n");
    EXPECT_EQ((*t)[1].FoodName, "A?B?");
    EXPECT_EQ(Formatted(*t).substr(0, 6), "\"A?B?\"");
}

// A name that decodes whole is taken as it decodes and never reported, a "?" of its own
// included; only a name with bytes the code page lacks has them as "?" and is reported.
TEST(ParseFoodFile, NamesAsTheyDecode) {
    // The raw bytes go into the file without passing through Cp, which could not produce the
    // broken ones. The feed with the empty name still takes a code, as it has values.
    const struct {
        const char* why;
        std::string raw; // the name's bytes in the file
        const char* name;
        bool altered;
    } cases[] = {
        {"kanji and kana", Cp("配合飼料ソ表 第1号"), "配合飼料ソ表 第1号", false},
        {"a question mark of its own", Cp("稲わら?"), "稲わら?", false},
        {"half-width katakana", Cp("ﾍｲｷｭｰﾌﾞ"), "ﾍｲｷｭｰﾌﾞ", false},
        {"ASCII", "hay 2", "hay 2", false},
        {"empty", "", "", false},
        {"lone lead byte at the end", Cp("乾草") + "\x88", "乾草?", true},
        {"byte the code page lacks in the middle", "A\x80" "B", "A?B", true},
        {"lead byte before a blank", "\x88 " + Cp("麦"), "? 麦", true},
        {"two bad places", "\x80" + Cp("大豆") + "\x80", "?大豆?", true},
    };
    std::string file;
    for (const auto& c : cases) file += "\"" + c.raw + "\"," + kValues + "\r\n";
    auto t = std::make_unique<FoodTable>();
    FoodFileLoss loss;
    ASSERT_EQ(ParseFoodFile(file, *t, nullptr, &loss), FileStatus::Ok);
    std::vector<int> altered;
    // Each case is one feed on one line, so this counter serves as both the code and the file
    // line. The report must list 6, 7, 8 and 9.
    int line = 0;
    for (const auto& c : cases) {
        ++line;
        EXPECT_EQ((*t)[line].FoodName, c.name) << c.why;
        EXPECT_EQ((*t)[line].FoodValue[DM], 88) << c.why;
        if (c.altered) altered.push_back(line);
    }
    EXPECT_EQ(loss.AlteredNameLines, altered);
}

class FoodFileTest : public TempDirTest {};

TEST_F(FoodFileTest, RoundTripThroughTheFile) {
    std::string seventeen;
    for (int i = 0; i < 17; ++i) seventeen += "表";
    auto t = std::make_unique<FoodTable>();
    (*t)[1] = Feed(seventeen, 86.5f);
    (*t)[2] = Feed("ソフト,グラス ", 0.25f, 12.5f);
    (*t)[3] = Feed("髙～①", 100);
    const std::string path = PathOf("Food.zkf");
    ASSERT_EQ(WriteFoodFile(path, *t), FileStatus::Ok);
    const std::string bytes = Get(path);
    EXPECT_EQ(bytes, Formatted(*t));
    // 36 bytes are the 34 of the longest allowed name and its two quotes.
    EXPECT_EQ(bytes.substr(0, 36), "\"" + Cp(seventeen) + "\"");
    auto back = std::make_unique<FoodTable>();
    ASSERT_EQ(ReadFoodFile(path, *back), FileStatus::Ok);
    // The codes survive the round trip because codes 1 to 3 leave no gap and each has a DM above
    // 0, be it only 0.25. The second name also carries a comma and a trailing blank.
    for (int code = 1; code <= 3; ++code) {
        EXPECT_EQ((*back)[code].FoodName, (*t)[code].FoodName);
        EXPECT_EQ((*back)[code].FoodValue, (*t)[code].FoodValue);
    }
    ExpectAllFree(*back, 4);
}

TEST_F(FoodFileTest, FailuresLeaveTableAndFile) {
    auto t = std::make_unique<FoodTable>();
    (*t)[1] = Feed("kept", 50);
    // A copy of the whole table, compared after the reads below have failed. They must leave it
    // exactly as it was, even where a good feed stands before the fault.
    const FoodTable before = *t;
    EXPECT_EQ(ReadFoodFile(PathOf("missing.zkf"), *t), FileStatus::NotFound);
    std::filesystem::create_directory(PathOf("folder.zkf"));
    EXPECT_EQ(ReadFoodFile(PathOf("folder.zkf"), *t), FileStatus::OpenFailed);
    Put(PathOf("bad.zkf"), "\"a\",88,x\r\n");
    EXPECT_EQ(ReadFoodFile(PathOf("bad.zkf"), *t), FileStatus::BadFormat);
    EXPECT_EQ(Get(PathOf("bad.zkf")), "\"a\",88,x\r\n");
    // A design file picked as the library is refused, not read as one odd feed.
    ASSERT_EQ(MakeSekkeiFile(PathOf("Sekkei.zkp")), FileStatus::Ok);
    EXPECT_EQ(ReadFoodFile(PathOf("Sekkei.zkp"), *t), FileStatus::BadFormat);
    // Both lines are eight bytes long, and the length of 16 keeps the NUL and what follows it in
    // the string. The first feed is readable, so a parser that filled the table as it went would
    // leave a trace.
    EXPECT_EQ(ParseFoodFile(std::string("\"a\",88\r\n\"b\0\",1\r\n", 16), *t), FileStatus::BadFormat);
    EXPECT_TRUE(*t == before);

    EXPECT_EQ(WriteFoodFile(PathOf("no such folder/Food.zkf"), *t), FileStatus::WriteFailed);
    EXPECT_EQ(WriteFoodFile(PathOf("folder.zkf"), *t), FileStatus::WriteFailed);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.zkf")));

    // A disk that fills up half-way, and a name that cannot be written, leave the old file.
    const std::string path = PathOf("Food.zkf");
    const std::string old = Line("old feed", kValues);
    Put(path, old);
    auto big = std::make_unique<FoodTable>();
    // Each line takes 38 to 40 bytes, nearly 12,000 in all, so the limit of 4096 set below is
    // reached part of the way through the write.
    for (int code = 1; code <= kFoods; ++code) (*big)[code] = Feed("feed " + std::to_string(code), 80);
    EXPECT_EQ(test::WithFileSizeLimit(4096, [&] { return WriteFoodFile(path, *big); }), FileStatus::WriteFailed);
    EXPECT_EQ(Get(path), old);
    (*big)[150].FoodName = "牛🐄";
    EXPECT_EQ(WriteFoodFile(path, *big), FileStatus::Unencodable);
    EXPECT_EQ(Get(path), old);
    // Counting the directory's entries also catches a temporary file left under a name this test
    // does not know.
    EXPECT_EQ(Entries(), 4u); // bad.zkf, folder.zkf, Sekkei.zkp, Food.zkf: no temporary file left
}

TEST_F(FoodFileTest, StateRoutinesUseTheCurrentFileAndClearTheFlag) {
    auto s = std::make_unique<AppState>();
    s->CurrentFoodFile = PathOf("Food.zkf");
    // An empty file is a valid library without feeds. Reading it must clear the feed set at code 4
    // rather than leave the table alone.
    Put(s->CurrentFoodFile, "");
    s->FoodTable[4] = Feed("x", 10);
    s->FoodChanged = true;
    ASSERT_EQ(ReadFoodFile(*s), FileStatus::Ok);
    EXPECT_FALSE(s->FoodChanged);
    ExpectAllFree(s->FoodTable, 1);

    s->FoodTable[4] = Feed("x", 10);
    s->FoodChanged = true;
    ASSERT_EQ(WriteFoodFile(*s), FileStatus::Ok);
    EXPECT_FALSE(s->FoodChanged);
    EXPECT_EQ(Get(s->CurrentFoodFile), Formatted(s->FoodTable));

    s->FoodChanged = true;
    s->CurrentFoodFile = PathOf("none/Food.zkf");
    // The folder does not exist, so the write fails and the flag stays set: the changes are still
    // not on disk. The failed read after it must keep both the flag and the table.
    EXPECT_EQ(WriteFoodFile(*s), FileStatus::WriteFailed);
    EXPECT_TRUE(s->FoodChanged);
    EXPECT_EQ(ReadFoodFile(*s), FileStatus::NotFound);
    EXPECT_TRUE(s->FoodChanged);
    EXPECT_EQ(s->FoodTable[4].FoodName, "x");
}

// A file named to be kept is kept whole beside itself, with its mode and time, before the
// library first replaces it; later saves replace it as usual, and no backup is ever lost.
TEST_F(FoodFileTest, FileNamedToKeepIsBackedUpBeforeItsFirstReplacement) {
    auto s = std::make_unique<AppState>();
    s->CurrentFoodFile = PathOf("Food.zkf");
    // The DM of feed a ends in a letter O, so the parser would refuse this file, and its bytes
    // could not be rebuilt from the table.
    const std::string unread = Line("a", "88.3O") + Line("b", kValues);
    Put(s->CurrentFoodFile, unread);
    ASSERT_EQ(::chmod(s->CurrentFoodFile.c_str(), 0640), 0);
    // Thirty hours back, so that the time carried over to the backup cannot be mistaken for the
    // time of the save.
    const std::filesystem::file_time_type when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(30);
    std::filesystem::last_write_time(s->CurrentFoodFile, when);
    Put(PathOf("Food.zkf.bak"), "an older backup");
    s->KeepOnReplace.insert(s->CurrentFoodFile);
    s->FoodTable[1] = Feed("x", 10);

    // A save that fails half-way keeps nothing extra, and the file stays to be kept.
    std::string kept = "?";
    // 16 bytes are fewer than one feed line needs. The caller's string must be emptied, as nothing
    // was backed up, and the file must stay in KeepOnReplace for the next attempt.
    EXPECT_EQ(test::WithFileSizeLimit(16, [&] { return WriteFoodFile(*s, &kept); }), FileStatus::WriteFailed);
    EXPECT_EQ(kept, "");
    EXPECT_EQ(Get(s->CurrentFoodFile), unread);
    EXPECT_FALSE(std::filesystem::exists(PathOf("Food.zkf.bak2")));
    EXPECT_EQ(s->KeepOnReplace.count(s->CurrentFoodFile), 1u);

    ASSERT_EQ(WriteFoodFile(*s, &kept), FileStatus::Ok);
    // The name ending in .bak is taken by the older backup, so the new one moves on to .bak2 and
    // overwrites nothing.
    EXPECT_EQ(kept, PathOf("Food.zkf.bak2"));
    EXPECT_EQ(Get(kept), unread);
    EXPECT_EQ(Get(PathOf("Food.zkf.bak")), "an older backup");
    EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::filesystem::last_write_time(kept), when);
    EXPECT_EQ(Get(s->CurrentFoodFile), Formatted(s->FoodTable));
    EXPECT_TRUE(s->KeepOnReplace.empty());

    // The successful save removed the path from the set, so this one replaces the file without
    // another backup and reports an empty path.
    ASSERT_EQ(WriteFoodFile(*s, &kept), FileStatus::Ok);
    EXPECT_EQ(kept, "");
    EXPECT_EQ(Entries(), 3u); // the file and its two backups
}

// What a read leaves out or changes is reported with the lines of the feeds concerned, and
// a save of what was read holds only the feeds the report says it keeps.
TEST(ParseFoodFile, WhatIsLeftOutOrChangedIsReported) {
    for (const test::LossyFeedFile& c : test::LossyFeedFiles()) {
        SCOPED_TRACE(c.name);
        auto t = std::make_unique<FoodTable>();
        FoodFileLoss loss;
        ASSERT_EQ(ParseFoodFile(c.bytes, *t, nullptr, &loss), FileStatus::Ok);
        EXPECT_TRUE(loss.Any());
        EXPECT_EQ(loss.FeedsInFile, c.feedsInFile);
        EXPECT_EQ(loss.BeyondLimit, c.beyond);
        EXPECT_EQ(loss.BeyondFirstLine, c.beyondLine);
        EXPECT_EQ(loss.UnclosedQuoteLine, c.unclosedLine);
        EXPECT_EQ(loss.NoDmLines, c.noDmLines);
        EXPECT_EQ(loss.AlteredNameLines, c.alteredLines);
        // The count FeedsToWrite gives must agree with the lines the formatter really writes, so
        // that a user can be told beforehand what a save would keep.
        EXPECT_EQ(FeedsToWrite(*t), c.feedsWritten);
        const std::string written = Formatted(*t);
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), c.feedsWritten);
        EXPECT_NE(written, c.bytes);
    }
    // A file read whole reports nothing, names that are plain code page 932 included.
    const std::string whole = Line("乾草 ソ表", kValues) + Line("a", kValues) + "\r\n";
    auto t = std::make_unique<FoodTable>();
    FoodFileLoss loss;
    // A line left over from an earlier read: the parser must reset the report itself, or a file
    // read whole would seem to have lost something.
    loss.NoDmLines = {99};
    ASSERT_EQ(ParseFoodFile(whole, *t, nullptr, &loss), FileStatus::Ok);
    EXPECT_FALSE(loss.Any());
    EXPECT_EQ(loss.FeedsInFile, 2);
    EXPECT_EQ(Formatted(*t), Line("乾草 ソ表", kValues) + Line("a", kValues));
}
