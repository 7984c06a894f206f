// SPDX-License-Identifier: MIT
#include "files/ClipFile.h"
#include "state/Cp932.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

using namespace zkt;
using zkt::test::TempDirTest;

namespace {

// Splits at CR LF and leaves the ends out. After the last match start stands just behind the last
// CR LF, so it equals bytes.size() only if the text ends with one; a tail without a line end fails
// the check and is missing from the result.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return out;
}

// A number and a cell never set both give "<not text>", which keeps them apart from a cell that
// holds empty text.
std::string Text(const ClipCell& c) {
    const auto* t = std::get_if<std::string>(&c);
    return t ? *t : "<not text>";
}

// Names that strain the format: ソ has the byte of a backslash as its second byte in code page 932,
// the comma must not split the item, the empty name leaves a bare label, and the trailing blank
// must survive inside the quotes.
const char* const kNames[] = {"乾草", "ソ表,配合", "", "ﾋﾞｰﾄﾊﾟﾙﾌﾟ "};

// The clip right after the program started and the ration was stored into slot 1: the
// window has written the bare labels, storing put the names, the texts of the three views
// and the amounts above 0.
std::unique_ptr<ClipState> SlotOneUsed() {
    auto clip = std::make_unique<ClipState>();
    // The indexes are row, slot, view. Each text is made from its view and row, "2.1" for view 2
    // and row 1, so a swapped index or a wrong order of writing shows up in the comparison.
    for (int v = 1; v <= kClipViews; ++v)
        for (int row = 0; row < kClipRows; ++row)
            clip->Table[row][1][v] = row == 0 ? std::string("6.0 kg") : std::to_string(v) + "." + std::to_string(row);
    for (int r = 1; r <= kClipFeedRows; ++r)
        clip->Feeds[r][0] = ClipRowLabel(r) + (r <= 4 ? kNames[r - 1] : "");
    clip->Feeds[1][1] = 2.5f;
    clip->Feeds[2][1] = 0.5f;
    clip->Feeds[4][1] = 12.0f;
    // Small enough that common float formatting would turn to an exponent (5e-05).
    clip->Feeds[5][1] = 0.00005f;
    return clip;
}

} // namespace

TEST(ClipFile, OnlySlotOneUsed) {
    const auto clip = SlotOneUsed();
    std::string bytes;
    ASSERT_EQ(FormatClipFile(*clip, bytes), FileStatus::Ok);
    const auto lines = Lines(bytes);
    // 3 views of 8 slots give 24 lines of ten items; the 9 feed columns of 20 rows give 180 lines
    // of one item.
    ASSERT_EQ(lines.size(), 204u);
    EXPECT_EQ(lines[0], "\"6.0 kg\",\"1.1\",\"1.2\",\"1.3\",\"1.4\",\"1.5\",\"1.6\",\"1.7\",\"1.8\",\"1.9\"");
    EXPECT_EQ(lines[8].substr(0, 15), "\"6.0 kg\",\"2.1\",");  // view 2, slot 1
    EXPECT_EQ(lines[16].substr(0, 15), "\"6.0 kg\",\"3.1\",");  // view 3, slot 1
    for (int line = 1; line <= 24; ++line) {
        if (line % 8 != 1) { EXPECT_EQ(lines[line - 1], ",,,,,,,,,") << line; }
    }
    // The feed block goes column by column: the labels fill lines[24] to lines[43], and the
    // amounts of slot 1 start at lines[44].
    EXPECT_EQ(lines[24], "\"01)" + *EncodeCp932("乾草") + "\"");
    EXPECT_EQ(lines[25], "\"02)" + *EncodeCp932("ソ表,配合") + "\"");
    EXPECT_EQ(lines[26], "\"03)\"");
    EXPECT_EQ(lines[27], "\"04)" + *EncodeCp932("ﾋﾞｰﾄﾊﾟﾙﾌﾟ ") + "\"");
    EXPECT_EQ(lines[43], "\"20)\"");
    // Numbers stand without quotes and lose the 0 before the point; an amount never set gives an
    // empty line.
    EXPECT_EQ(lines[44], "2.5");
    EXPECT_EQ(lines[45], ".5");
    EXPECT_EQ(lines[46], "");
    EXPECT_EQ(lines[47], "12");
    EXPECT_EQ(lines[48], ".00005"); // plain decimal, never an exponent
    for (int line = 50; line <= 204; ++line) EXPECT_EQ(lines[line - 1], "") << line;

    // Read back, every cell holds the text it showed; a cell never set reads as empty text.
    auto back = std::make_unique<ClipState>();
    // The file does not hold the chosen view, so parsing must leave the one set here alone.
    back->ClipView = 1;
    ASSERT_EQ(ParseClipFile(bytes, *back), FileStatus::Ok);
    EXPECT_EQ(back->ClipView, 1);
    for (int v = 1; v <= kClipViews; ++v)
        for (int row = 0; row < kClipRows; ++row) {
            EXPECT_EQ(Text(back->Table[row][1][v]), Text(clip->Table[row][1][v]));
            for (int n = 2; n <= kClipSlots; ++n) EXPECT_EQ(Text(back->Table[row][n][v]), "");
        }
    for (int r = 1; r <= kClipFeedRows; ++r) EXPECT_EQ(Text(back->Feeds[r][0]), Text(clip->Feeds[r][0]));
    // Amounts come back as text just as they were written, not as numbers.
    EXPECT_EQ(Text(back->Feeds[1][1]), "2.5");
    EXPECT_EQ(Text(back->Feeds[2][1]), ".5");
    EXPECT_EQ(Text(back->Feeds[3][1]), "");
    EXPECT_EQ(Text(back->Feeds[20][8]), "");

    // Written again, what was read is all text: amounts in quotes, empty cells as "".
    std::string again;
    ASSERT_EQ(FormatClipFile(*back, again), FileStatus::Ok);
    const auto lines2 = Lines(again);
    // Slot 2 of view 1. Its cells are now empty text instead of unset, and that is what puts the
    // quotes there.
    EXPECT_EQ(lines2[1], "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");
    EXPECT_EQ(lines2[44], "\"2.5\"");
    EXPECT_EQ(lines2[45], "\".5\"");
    EXPECT_EQ(lines2[203], "\"\"");
}

TEST(ClipFile, ReadingForms) {
    std::string bytes;
    ASSERT_EQ(FormatClipFile(ClipState{}, bytes), FileStatus::Ok);
    std::string nothingSet;
    for (int i = 0; i < 24; ++i) nothingSet += ",,,,,,,,,\r\n";
    for (int i = 0; i < 180; ++i) nothingSet += "\r\n";
    // A clip with nothing set still gives all 420 items, 240 in the table and 180 in the feed
    // block, since a reader finds a cell by its position alone.
    EXPECT_EQ(bytes, nothingSet);
    // Blanks before items, unquoted items with trailing blanks, numbers with and without a
    // 0 before the point, lone LF line ends, and text after the 420th item.
    std::string file = "  \"a b \", 0.5 ,.25,x y  ,\"q\"rest,,,,,\n";
    for (int i = 1; i < 24; ++i) file += ",,,,,,,,,\n";
    for (int i = 0; i < 180; ++i) file += i == 0 ? "\"01)" + *EncodeCp932("ソ") + "\"\n" : "\n";
    file += "\"beyond\",\"the end\"\n";
    auto clip = std::make_unique<ClipState>();
    ASSERT_EQ(ParseClipFile(file, *clip), FileStatus::Ok);
    // Blanks inside the quotes belong to the text, while blanks around an unquoted item are
    // dropped, as in "x y" below.
    EXPECT_EQ(Text(clip->Table[0][1][1]), "a b ");
    // The text is kept as written: "0.5" does not become ".5".
    EXPECT_EQ(Text(clip->Table[1][1][1]), "0.5");
    EXPECT_EQ(Text(clip->Table[2][1][1]), ".25");
    EXPECT_EQ(Text(clip->Table[3][1][1]), "x y");
    // What stands between the closing quote and the next comma is skipped.
    EXPECT_EQ(Text(clip->Table[4][1][1]), "q");
    EXPECT_EQ(Text(clip->Table[5][1][1]), "");
    EXPECT_EQ(Text(clip->Feeds[1][0]), "01)ソ");
    EXPECT_EQ(Text(clip->Feeds[20][8]), "");
}

TEST(ClipFile, ShortFileFailsAndKeepsWhatWasRead) {
    std::string bytes;
    ASSERT_EQ(FormatClipFile(*SlotOneUsed(), bytes), FileStatus::Ok);
    const auto lines = Lines(bytes);
    // 100 lines: the 240 table items and 76 feed items (columns 0 to 2, rows 1 to 16 of column 3).
    std::string head;
    for (int i = 0; i < 100; ++i) head += lines[i] + "\r\n";
    auto clip = std::make_unique<ClipState>();
    // The two marked cells lie on either side of the cut: row 16 of column 3 is item 240 + 60 + 16
    // = 316, the last one in the file, and row 17 is the first one missing.
    clip->Feeds[17][3] = std::string("untouched");
    clip->Feeds[16][3] = std::string("overwritten");
    EXPECT_EQ(ParseClipFile(head, *clip), FileStatus::BadFormat);
    EXPECT_EQ(Text(clip->Table[9][1][3]), "3.9");
    EXPECT_EQ(Text(clip->Feeds[4][0]), Text(SlotOneUsed()->Feeds[4][0]));
    EXPECT_EQ(Text(clip->Feeds[1][1]), "2.5");
    EXPECT_EQ(Text(clip->Feeds[16][3]), "");           // the last item read
    EXPECT_EQ(Text(clip->Feeds[17][3]), "untouched");  // item 317 was never reached

    // The third case lacks only the last CR LF. The last item is empty, so without its line end
    // there is nothing to read and the file counts as short.
    for (const std::string& tooShort : {std::string(), std::string(",,,,,,,,,\r\n"), bytes.substr(0, bytes.size() - 2)}) {
        auto c = std::make_unique<ClipState>();
        EXPECT_EQ(ParseClipFile(tooShort, *c), FileStatus::BadFormat) << tooShort.size();
    }
}

TEST(ClipFile, ClearedCellsAndDoubleQuotes) {
    auto clip = SlotOneUsed();
    // Clearing a slot writes empty text instead of making its cells unset, so the file shows ""
    // for them.
    ClearClipSlot(*clip, 1);
    EXPECT_EQ(Text(clip->Feeds[1][0]), "01)乾草"); // the labels stay
    clip->Table[0][5][2] = std::string("say \"hi\"");
    std::string bytes;
    ASSERT_EQ(FormatClipFile(*clip, bytes), FileStatus::Ok);
    const auto lines = Lines(bytes);
    EXPECT_EQ(lines[0], "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");
    // View 2, slot 5: 8 + 4 = 12. A double quote inside a text would end the item, so it is
    // written as a single one.
    EXPECT_EQ(lines[12], "\"say 'hi'\",,,,,,,,,");
    EXPECT_EQ(lines[44], "\"\"");
    // Column 2 of the feed block starts at 24 + 2 * 20 = 64.
    EXPECT_EQ(lines[64], ""); // slot 2 was never set

    ClearClipAll(*clip);
    for (int r = 1; r <= kClipFeedRows; ++r) EXPECT_EQ(Text(clip->Feeds[r][0]), ClipRowLabel(r));
    EXPECT_EQ(ClipRowLabel(3), "03)");
    ASSERT_EQ(FormatClipFile(*clip, bytes), FileStatus::Ok);
    EXPECT_EQ(bytes.find(",,"), std::string::npos); // nothing is left unset
}

class ClipFileTest : public TempDirTest {};

TEST_F(ClipFileTest, FileRoundTripAndFailures) {
    const std::string path = PathOf("新規.FWC");
    const auto clip = SlotOneUsed();
    ASSERT_EQ(WriteClipFile(path, *clip), FileStatus::Ok);
    std::string expected;
    ASSERT_EQ(FormatClipFile(*clip, expected), FileStatus::Ok);
    EXPECT_EQ(Get(path), expected);
    auto back = std::make_unique<ClipState>();
    ASSERT_EQ(ReadClipFile(path, *back), FileStatus::Ok);
    EXPECT_EQ(Text(back->Feeds[2][0]), "02)ソ表,配合");

    auto kept = SlotOneUsed();
    EXPECT_EQ(ReadClipFile(PathOf("none.fwc"), *kept), FileStatus::NotFound);
    // Still a number: a read would have replaced it by text, so this shows that a missing file
    // leaves the clip untouched.
    EXPECT_EQ(std::get<float>(kept->Feeds[1][1]), 2.5f);

    EXPECT_EQ(WriteClipFile(PathOf("no folder/a.fwc"), *clip), FileStatus::WriteFailed);
    auto bad = SlotOneUsed();
    // Code page 932 has no character for the cow, so the clip cannot be written.
    bad->Feeds[5][0] = std::string("05)牛🐄");
    EXPECT_EQ(WriteClipFile(path, *bad), FileStatus::Unencodable);
    // An empty clip takes 24 * 11 + 180 * 2 = 624 bytes, so a limit of 100 stops the write part of
    // the way.
    EXPECT_EQ(test::WithFileSizeLimit(100, [&] { return WriteClipFile(path, ClipState{}); }),
              FileStatus::WriteFailed);
    // Both failed writes went to the path of the good file: its bytes must be the old ones, and no
    // second file may be left beside it.
    EXPECT_EQ(Get(path), expected);
    EXPECT_EQ(Entries(), 1u);
}
