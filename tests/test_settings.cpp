// SPDX-License-Identifier: MIT
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "state/Cp932.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

using namespace zkt;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder in dir. WriteSettings and ReadSettings take that folder, while
// Path names the file inside it, so a test can set up or inspect the raw bytes without going
// through the code under test.
class SettingsTest : public test::TempDirTest {
protected:
    std::string Path() const { return SettingsPath(dir.string()); }
    // Declaring Put and Get here hides the base versions that take a path, so the calls have to be
    // qualified with TempDirTest.
    void Put(const std::string& bytes) const { TempDirTest::Put(Path(), bytes); }
    std::string Get() const { return TempDirTest::Get(Path()); }
};

// The settings come in by value, so the caller's object stays as it was. Passing one shows what a
// text leaves untouched; leaving it out starts from a default Settings.
Settings Parse(const std::string& text, Settings s = {}) {
    ParseSettings(text, s);
    return s;
}

} // namespace

TEST_F(SettingsTest, FirstRunFileByteForByte) {
    const Settings s = FirstRunSettings("/opt/zkt/");
    ASSERT_EQ(WriteSettings(dir.string(), s), FileStatus::Ok);
    // The literals here are UTF-8 while the file is code page 932, so the expected text is encoded
    // before the comparison.
    const std::string expected = *EncodeCp932(
        "[User]\r\n"
        "UserName=ユーザー\r\n"
        "\r\n"
        "[Files]\r\n"
        "FoodFile=/opt/zkt/Food.zkf\r\n"
        "SekkeiFile=/opt/zkt/Sekkei.zkp\r\n"
        "\r\n"
        "[Cow states]\r\n"
        "BW=500\r\n"
        "San=3\r\n"
        "Milk=0\r\n"
        "DG=0\r\n"
        "Nin=0\r\n"
        "\r\n"
        "[Options]\r\n"
        "FoodFileSave=0\r\n"
        "ClipOption=0\r\n"
        "\r\n"
        "[Win states]\r\n"
        "Mt=1000\r\n"
        "Ml=1000\r\n"
        "Gt=0\r\n"
        "Gl=0\r\n"
        "Kt=0\r\n"
        "Kl=0\r\n"
        "Ct=0\r\n"
        "Cl=0\r\n"
        "\r\n");
    const std::string written = Get();
    EXPECT_EQ(written, expected);
    // Five groups of 2, 3, 6, 3 and 9 lines, each followed by an empty line, give 23 + 5 = 28 line
    // feeds.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 28);
    EXPECT_EQ(FirstRunSettings("").FoodFile, "Food.zkf");
}

TEST_F(SettingsTest, ReadBackWhatWasWritten) {
    Settings s = FirstRunSettings("/data/");
    // 髙 is one of the vendor extensions of code page 932, and the second byte of both ソ and 表 is
    // 0x5C, the backslash. The trailing blank must survive as well.
    s.UserName = "髙橋牧場 ソ表 ";
    // The order is BW, San, Milk, Nin, DG, which is not the order of the lines in the file, where
    // DG comes before Nin.
    s.DefaultCow = {480.5, 1, 6.5, 1, 0.6f};
    s.FoodFileSave = 1;
    s.ClipOption = 1;
    s.Mt = -120;
    s.Gl = 7.5f;
    // Seven significant digits: a writer that stopped at six would lose the last one and the value
    // would not come back equal.
    s.Ct = 12345.25f;
    ASSERT_EQ(WriteSettings(dir.string(), s), FileStatus::Ok);
    Settings r;
    ASSERT_EQ(ReadSettings(dir.string(), r), SettingsRead::Read);
    EXPECT_EQ(r.UserName, s.UserName);
    EXPECT_EQ(r.FoodFile, s.FoodFile);
    EXPECT_EQ(r.DefaultCow.BW, 480.5);
    EXPECT_EQ(r.DefaultCow.San, 1);
    EXPECT_EQ(r.DefaultCow.Milk, 6.5);
    EXPECT_EQ(r.DefaultCow.Nin, 1);
    EXPECT_EQ(r.DefaultCow.DG, 0.6f);
    EXPECT_EQ(r.FoodFileSave, 1);
    EXPECT_EQ(r.ClipOption, 1);
    EXPECT_EQ(r.Mt, -120);
    EXPECT_EQ(r.Gl, 7.5f);
    EXPECT_EQ(r.Ct, 12345.25f);
}

TEST(ParseSettings, Values) {
    const struct { const char* name; const char* text; double bw; } cases[] = {
        {"blank before the value", "BW= 480\r\n", 480},
        {"letters after the value", "BW=480kg\r\n", 480},
        {"empty value", "BW=\r\n", 0},
        {"letters only", "BW=kg\r\n", 0},
        {"blank before the key is no key", "BW=500\r\n BW=480\r\n", 500},
        {"other letter case is no key", "BW=500\r\nbw=480\r\n", 500},
        {"last occurrence wins", "BW=450\r\nBW=480\r\n", 480},
        {"no section line", "BW=480", 480},
        {"another section", "[Options]\r\nBW=480\r\n", 480},
        {"lone LF line ends", "[Cow states]\nBW=470\nSan=2\n", 470},
        {"lone CR line ends", "[Cow states]\rBW=460\rSan=2\r", 460},
        {"a section line is not a key", "[BW=480]\r\n", 0},
    };
    // Where a row starts with BW=500, a result of 500 proves that the second line was ignored,
    // since a matching second line would win with 480. Section names play no part: BW counts under
    // [Options] and with no section at all.
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text).DefaultCow.BW, c.bw) << c.name;
}

TEST(ParseSettings, KeysAndWholeNumbers) {
    const Settings s = Parse("FoodFileSave=1\r\nNin=0.5\r\nClipOption=abc\r\n");
    EXPECT_EQ(s.FoodFile, ""); // "FoodFile=" does not match FoodFileSave
    EXPECT_EQ(s.FoodFileSave, 1);
    EXPECT_EQ(s.DefaultCow.Nin, 0);
    EXPECT_EQ(s.ClipOption, 0);
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    EXPECT_EQ(Parse("Nin=1.5").DefaultCow.Nin, 2);
    EXPECT_EQ(Parse("Nin=2.5").DefaultCow.Nin, 2);
    EXPECT_EQ(Parse("ClipOption=1").ClipOption, 1);
    EXPECT_EQ(Parse("ClipOption= 1 ").ClipOption, 1);
    // Stricter than BW, where 480kg still reads as 480: letters after the number make ClipOption
    // 0, though blanks around it are accepted.
    EXPECT_EQ(Parse("ClipOption=1x").ClipOption, 0);
    // A number out of range for Nin becomes 0 and is not clamped to the nearest limit.
    EXPECT_EQ(Parse("Nin=99999").DefaultCow.Nin, 0);
    // Texts are kept exactly, blanks included; the line end is not part of them.
    EXPECT_EQ(Parse(*EncodeCp932("UserName= 牧場 \r\n")).UserName, " 牧場 ");
    EXPECT_EQ(Parse("FoodFile=/a/b c.zkf\n").FoodFile, "/a/b c.zkf");
    // Single precision for DG and the positions.
    EXPECT_EQ(Parse("DG=0.1").DefaultCow.DG, 0.1f);
    EXPECT_EQ(Parse("Kt=-45.5").Kt, -45.5f);
    // A file without positions leaves them 0; a key the file lacks keeps its value.
    Settings before;
    before.Mt = 300;
    const Settings kept = Parse("BW=480\r\n", before);
    EXPECT_EQ(kept.Mt, 300);
    EXPECT_EQ(Parse("BW=480\r\n").Gt, 0);
}

TEST(ParseSettings, ValuesTheFieldsCannotHoldCountAsZero) {
    const std::string e39 = "1" + std::string(39, '0');   // 1E39, beyond single precision
    const std::string e400 = "1" + std::string(400, '0'); // beyond double precision
    // Mt gets the number that even a double cannot hold, Ml a negative one, and Milk the same 1E39
    // that DG must refuse. Gt gets the largest float written out in full, so the limit itself has
    // to be accepted.
    const Settings s = Parse("DG=" + e39 + "\r\nMl=-" + e39 + "\r\nMt=" + e400 + "\r\nBW=" + e400 +
                             "\r\nMilk=" + e39 + "\r\nGt=340282346638528859811704183484516925440\r\n");
    EXPECT_EQ(s.DefaultCow.DG, 0);
    EXPECT_EQ(s.Ml, 0);
    EXPECT_EQ(s.Mt, 0);
    EXPECT_EQ(s.DefaultCow.BW, 0);
    EXPECT_EQ(s.DefaultCow.Milk, 1e39); // a double holds it
    EXPECT_EQ(s.Gt, std::numeric_limits<float>::max());
    // So nothing infinite is written back.
    FileStatus status;
    const std::string text = FormatSettings(s, status);
    EXPECT_EQ(text.find("Inf"), std::string::npos);
    EXPECT_NE(text.find("DG=0\r\n"), std::string::npos);
}

TEST(ParseSettings, NulInATextIsNotWrittenBack) {
    // The length is given because a std::string built from a plain literal would end at the first
    // NUL.
    const Settings s = Parse(std::string("UserName=A\0B\r\nFoodFile=/x\0.zkf\r\n", 31));
    // Saving refuses a value with a NUL in it, so replacing the NUL on reading is what lets such a
    // file be saved again.
    EXPECT_EQ(s.UserName, "A?B");
    EXPECT_EQ(s.FoodFile, "/x?.zkf");
    FileStatus status;
    const std::string text = FormatSettings(s, status);
    EXPECT_EQ(status, FileStatus::Ok);
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(ParseSettings, ShiftJisValues) {
    const std::string bytes = "UserName=" + *EncodeCp932("表計算ソフト") + "\r\n";
    EXPECT_EQ(Parse(bytes).UserName, "表計算ソフト");
    // A byte that is not code page 932 (a hand edit) reads as "?" and can be written back.
    const Settings bad = Parse("UserName=A\x80" "B\r\n");
    EXPECT_EQ(bad.UserName, "A?B");
    FileStatus status;
    FormatSettings(bad, status);
    EXPECT_EQ(status, FileStatus::Ok);
}

TEST_F(SettingsTest, UnknownLinesAreDroppedOnRewrite) {
    // BW stands under [User] here and is still read, so the rewrite has to carry it over while the
    // unknown lines go.
    Put("; a comment\r\n[User]\r\nUserName=A\r\nColour=red\r\nBW=480\r\n");
    Settings s;
    ASSERT_EQ(ReadSettings(dir.string(), s), SettingsRead::Read);
    // The file is written from the fields of Settings alone, so whatever has no field is lost.
    ASSERT_EQ(WriteSettings(dir.string(), s), FileStatus::Ok);
    const std::string text = Get();
    EXPECT_EQ(text.find("Colour"), std::string::npos);
    EXPECT_EQ(text.find("comment"), std::string::npos);
    EXPECT_NE(text.find("UserName=A\r\n"), std::string::npos);
    EXPECT_NE(text.find("BW=480\r\n"), std::string::npos);
}

TEST_F(SettingsTest, MissingAndUnreadable) {
    Settings s;
    EXPECT_EQ(ReadSettings(dir.string(), s), SettingsRead::Missing);
    EXPECT_FALSE(FileExists(Path()));
    fs::create_directory(Path()); // a folder where the file should be
    EXPECT_FALSE(FileExists(Path()));
    // The folder tells the two failures apart: Missing means nothing is there, Unreadable means
    // something is there that cannot be read as a file.
    EXPECT_EQ(ReadSettings(dir.string(), s), SettingsRead::Unreadable);
    EXPECT_EQ(WriteSettings(dir.string(), FirstRunSettings("")), FileStatus::WriteFailed);
    EXPECT_TRUE(fs::is_directory(Path()));
    // The one entry is the folder itself; a leftover temporary file would make it two.
    EXPECT_EQ(Entries(), 1u); // no temporary file left behind
}

TEST_F(SettingsTest, FailedWritesLeaveTheOldFile) {
    const std::string old = "UserName=old\r\n";
    Put(old);

    Settings bad = FirstRunSettings("");
    // 牛 can be encoded but the emoji has no code in code page 932, so one character is enough to
    // refuse the whole file.
    bad.UserName = "牛🐄";
    EXPECT_EQ(WriteSettings(dir.string(), bad), FileStatus::Unencodable);
    EXPECT_EQ(Get(), old);

    EXPECT_EQ(WriteSettings((dir / "no such folder").string(), FirstRunSettings("")), FileStatus::WriteFailed);

    // A full disk: the file size limit stops the write half-way.
    const FileStatus full = test::WithFileSizeLimit(
        64, [&] { return WriteSettings(dir.string(), FirstRunSettings("/a/long/enough/folder/")); });
    EXPECT_EQ(full, FileStatus::WriteFailed);
    EXPECT_EQ(Get(), old);
    EXPECT_EQ(Entries(), 1u);
}

// A value holding a line break would put lines of its own into the file, read back as
// settings at the next start; whatever its source, it is refused and nothing is written.
TEST_F(SettingsTest, LineBreaksInAValueAreRefused) {
    const std::string old = "UserName=old\r\n";
    const std::string path = "/home/u/zkt/Sekkei.zkp";
    const struct {
        const char* name;
        // A pointer to member lets each row spoil one text field while the others keep valid
        // first-run values.
        std::string Settings::* field;
        std::string value;
    } cases[] = {
        {"pasted settings", &Settings::SekkeiFile, path + "\nBW=9999\nFoodFile=/dev/zero"},
        {"trailing LF", &Settings::SekkeiFile, path + "\n"},
        {"CR", &Settings::FoodFile, "/x/Food.zkf\rFoodFileSave=1"},
        {"NUL", &Settings::FoodFile, std::string("/x/Food.zkf\0.txt", 16)},
        {"name with CR LF", &Settings::UserName, "Sato\r\n[Files]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old file is put back for each row, so a row that did overwrite it cannot affect the
        // next one.
        Put(old);
        Settings s = FirstRunSettings("/x/");
        s.*c.field = c.value;
        EXPECT_EQ(WriteSettings(dir.string(), s), FileStatus::LineBreak);
        EXPECT_EQ(Get(), old);
        EXPECT_EQ(Entries(), 1u);
    }
    // A tab or an escape stays on its line; the boxes keep them out, the file can hold them.
    Settings s = FirstRunSettings("/x/");
    s.UserName = "a\tb";
    EXPECT_EQ(WriteSettings(dir.string(), s), FileStatus::Ok);
}
