// SPDX-License-Identifier: MIT
#include "files/SekkeiFile.h"
#include "state/Cp932.h"
#include "state/Text.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

using namespace zkt;
using zkt::test::TempDirTest;

namespace {

std::string Hex(const std::string& bytes, std::size_t at, std::size_t n) {
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes.at(at + i)));
        out += (i ? " " : "") + std::string(buf);
    }
    return out;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string LE(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    std::string out;
    for (int b = 0; b < 4; ++b) out += static_cast<char>((bits >> (8 * b)) & 0xFF);
    return out;
}

constexpr std::size_t kDesign = kRecordsPerDesign * kSekkeiRecordSize; // 1,890

SekkeiDesign SampleDesign() {
    SekkeiDesign d;
    d.Title = Repeat("給", 15) + "ソ"; // 32 bytes
    d.Cow = {480.5, 2, 6.5, 1, 0.25f};
    d.Kyuyo[1].Name = Repeat("表", 17); // 34 bytes, no room for a blank
    d.Kyuyo[3].Name = "ﾍｲｷｭｰﾌﾞ ";
    for (int v = DM; v <= NDF; ++v) {
        d.Kyuyo[1].Value[v] = 10.0f * v + 0.5f;
        d.Kyuyo[3].Value[v] = 1.0f / v;
    }
    d.Kyuyo[1].Value[Amount] = 2.5f;
    d.Kyuyo[3].Value[Amount] = 0.125f;
    d.Cost[1] = {4, 1};        // 0.25 yen/kg: the tie goes to 0.2
    d.Cost[3] = {20, 1234.5f}; // 61.725 -> 61.7
    d.Cost[5] = {0, 99};       // a price without a feed, size 0
    return d;
}

void ExpectEmptySlots(const SekkeiDesign& d, int from = 1) {
    for (int i = from; i <= kSlots; ++i) {
        EXPECT_EQ(RTrimCtl(d.Kyuyo[i].Name), "") << i;
        for (int v = 1; v <= Amount; ++v) EXPECT_EQ(d.Kyuyo[i].Value[v], 0.0f) << i << " " << v;
        EXPECT_EQ(d.Cost[i].PackSize, 0.0f) << i;
        EXPECT_EQ(d.Cost[i].PackPrice, 0.0f) << i;
    }
}

void ExpectEmptyDesign(const SekkeiDesign& d) {
    EXPECT_TRUE(IsFreeSekkei(d.Title));
    EXPECT_EQ(d.Cow.BW, 600);
    EXPECT_EQ(d.Cow.San, 3);
    EXPECT_EQ(d.Cow.Milk, 0);
    EXPECT_EQ(d.Cow.DG, 3.0f);
    EXPECT_EQ(d.Cow.Nin, 0);
    ExpectEmptySlots(d);
}

class SekkeiFileTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        path = PathOf("Sekkei.zkp");
        ASSERT_EQ(MakeSekkeiFile(path), FileStatus::Ok);
        fresh = Get(path);
    }
    SekkeiDesign Read(int n, const std::string& file) const {
        SekkeiDesign d;
        EXPECT_EQ(ReadSekkei(file, n, d), FileStatus::Ok);
        return d;
    }
    std::string path;
    std::string fresh; // the bytes of a new file
};

} // namespace

TEST_F(SekkeiFileTest, NewFileBytes) {
    ASSERT_EQ(fresh.size(), 567000u);
    EXPECT_EQ(fresh.substr(0, 34), std::string(34, ' '));
    EXPECT_EQ(Hex(fresh, 34, 4), "00 00 16 44");  // BW 600
    EXPECT_EQ(Hex(fresh, 38, 4), "00 00 40 40");  // San 3
    EXPECT_EQ(Hex(fresh, 42, 4), "00 00 00 00");  // Milk
    EXPECT_EQ(Hex(fresh, 46, 4), "00 00 40 40");  // DG 3
    EXPECT_EQ(fresh.substr(50, 40), std::string(40, '\0')); // Nin and the reserved numbers
    EXPECT_EQ(fresh.substr(90, 34), std::string(34, ' '));
    EXPECT_EQ(fresh.substr(124, 56), std::string(56, '\0'));
    const std::string design1 = fresh.substr(0, kDesign);
    EXPECT_EQ(fresh, Repeat(design1, 300));
    EXPECT_EQ(fresh.substr(565110, 90), fresh.substr(0, 90)); // design 300's header
    EXPECT_EQ(fresh.substr(566910, 90), fresh.substr(90, 90)); // its slot 20
    EXPECT_EQ(566910u + 90u, fresh.size());

    // It replaces whatever was there, a longer file included.
    Put(path, std::string(600000, 'x'));
    ASSERT_EQ(MakeSekkeiFile(path), FileStatus::Ok);
    EXPECT_EQ(Get(path), fresh);
}

TEST_F(SekkeiFileTest, EmptyDesignsAndTitles) {
    ExpectEmptyDesign(Read(1, path));
    ExpectEmptyDesign(Read(300, path));
    SekkeiTitles titles;
    ASSERT_EQ(ReadSekkeiTitles(path, titles), FileStatus::Ok);
    for (int n = 1; n <= kDesigns; ++n) ASSERT_EQ(titles[n], std::string(34, ' ')) << n;
}

TEST_F(SekkeiFileTest, WriteDesign7RewritesItsRecordsOnly) {
    const SekkeiDesign d = SampleDesign();
    ASSERT_EQ(WriteSekkei(path, 7, d), FileStatus::Ok);
    const std::string bytes = Get(path);
    ASSERT_EQ(bytes.size(), fresh.size());
    const std::size_t at = 6 * kDesign; // record 127 is the 7th design's header
    EXPECT_EQ(at, 126 * kSekkeiRecordSize);
    EXPECT_EQ(bytes.substr(0, at), fresh.substr(0, at));
    EXPECT_EQ(bytes.substr(at + kDesign), fresh.substr(at + kDesign)); // records 148 on
    EXPECT_NE(bytes.substr(at, kDesign), fresh.substr(at, kDesign));

    // Header: the 32-byte title and two blanks, then the cow in single precision.
    const std::string header = bytes.substr(at, 90);
    EXPECT_EQ(header.substr(0, 34), *EncodeCp932(d.Title) + "  ");
    EXPECT_EQ(header.substr(34, 20), LE(480.5f) + LE(2) + LE(6.5f) + LE(0.25f) + LE(1));
    EXPECT_EQ(Hex(header, 34, 4), "00 40 F0 43");
    EXPECT_EQ(header.substr(54), std::string(36, '\0'));
    // Slot 1: a 34-byte name fills the field; values 1..11, amount, package size and price.
    const std::string slot1 = bytes.substr(at + 90, 90);
    EXPECT_EQ(slot1.substr(0, 34), *EncodeCp932(Repeat("表", 17)));
    std::string numbers;
    for (int v = DM; v <= NDF; ++v) numbers += LE(10.0f * v + 0.5f);
    EXPECT_EQ(slot1.substr(34), numbers + LE(2.5f) + LE(4) + LE(1));
    // An empty slot is a blank name and fourteen zeros.
    EXPECT_EQ(bytes.substr(at + 2 * 90, 90), std::string(34, ' ') + std::string(56, '\0'));

    const SekkeiDesign r = Read(7, path);
    EXPECT_EQ(r.Title, d.Title + "  ");
    EXPECT_EQ(r.Cow.BW, 480.5);
    EXPECT_EQ(r.Cow.San, 2);
    EXPECT_EQ(r.Cow.Milk, 6.5);
    EXPECT_EQ(r.Cow.DG, 0.25f);
    EXPECT_EQ(r.Cow.Nin, 1);
    EXPECT_EQ(r.Kyuyo[1].Name, Repeat("表", 17));
    EXPECT_EQ(r.Kyuyo[3].Name, "ﾍｲｷｭｰﾌﾞ " + std::string(26, ' '));
    for (int v = DM; v <= NDF; ++v) {
        EXPECT_EQ(r.Kyuyo[1].Value[v], d.Kyuyo[1].Value[v]) << v;
        EXPECT_EQ(r.Kyuyo[3].Value[v], d.Kyuyo[3].Value[v]) << v;
    }
    EXPECT_EQ(r.Kyuyo[1].Value[Amount], 2.5f);
    EXPECT_EQ(r.Kyuyo[1].Value[Price], 0.2f);
    EXPECT_EQ(r.Kyuyo[3].Value[Price], 61.7f);
    EXPECT_EQ(r.Kyuyo[5].Value[Price], 0.0f);
    EXPECT_EQ(r.Cost[1].PackSize, 4);
    EXPECT_EQ(r.Cost[3].PackPrice, 1234.5f);
    EXPECT_EQ(r.Cost[5].PackPrice, 99);
    for (int i : {2, 4, 6, 20}) EXPECT_EQ(RTrimCtl(r.Kyuyo[i].Name), "") << i;

    SekkeiTitles titles;
    ASSERT_EQ(ReadSekkeiTitles(path, titles), FileStatus::Ok);
    EXPECT_EQ(titles[7], d.Title + "  ");
    EXPECT_TRUE(IsFreeSekkei(titles[6]));
    EXPECT_TRUE(IsFreeSekkei(titles[8]));
}

TEST_F(SekkeiFileTest, LongTextsAreCutOnACharacterBoundary) {
    SekkeiDesign d;
    d.Title = "A" + Repeat("表", 17);          // 35 bytes
    d.Kyuyo[1].Name = Repeat("ソ", 16) + "AB" + "C"; // 35 bytes, cut after "B"
    ASSERT_EQ(WriteSekkei(path, 1, d), FileStatus::Ok);
    const SekkeiDesign r = Read(1, path);
    EXPECT_EQ(r.Title, "A" + Repeat("表", 16) + " ");
    EXPECT_EQ(r.Kyuyo[1].Name, Repeat("ソ", 16) + "AB");
}

TEST(PricePerKg, RoundsToTenthsHalfToEven) {
    const struct { float size, price, perKg; } cases[] = {
        {4, 1, 0.2f},      // 0.25: the tie goes to the even 0.2
        {4, 3, 0.8f},      // 0.75 -> 0.8
        {1, 0.35f, 0.4f},  // the typed 0.35 is a tie too
        {3, 1, 0.3f},
        {2, 5, 2.5f},
        {20, 1234.5f, 61.7f},
        {0, 100, 0},
        {-1, 5, 0},
        {1e-40f, 30, std::numeric_limits<float>::max()},  // beyond a float: the largest one
        {1e-40f, -30, -std::numeric_limits<float>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(PricePerKg(c.size, c.price), c.perKg) << c.size << " " << c.price;
}

TEST_F(SekkeiFileTest, ClearWritesTheCowAndEmptySlots) {
    ASSERT_EQ(WriteSekkei(path, 7, SampleDesign()), FileStatus::Ok);
    ASSERT_EQ(WriteSekkei(path, 8, SampleDesign()), FileStatus::Ok);
    const std::string before = Get(path);
    const CowStates cow{520, 0, 0, 0, 0.8f};
    ASSERT_EQ(ClearSekkei(path, 7, cow), FileStatus::Ok);
    const std::string after = Get(path);
    EXPECT_EQ(after.substr(0, 6 * kDesign), before.substr(0, 6 * kDesign));
    EXPECT_EQ(after.substr(7 * kDesign), before.substr(7 * kDesign));
    const SekkeiDesign r = Read(7, path);
    EXPECT_TRUE(IsFreeSekkei(r.Title));
    EXPECT_EQ(r.Cow.BW, 520);
    EXPECT_EQ(r.Cow.San, 0);
    EXPECT_EQ(r.Cow.DG, 0.8f);
    ExpectEmptySlots(r);
    EXPECT_EQ(Read(8, path).Kyuyo[1].Name, Repeat("表", 17));
}

// Each title comes from its own header, wherever the file ends: inside a header, just
// after it, inside the design's other records, at the full size or beyond it; and a
// table read again holds nothing of the file read before.
TEST_F(SekkeiFileTest, TitlesAtEveryCut) {
    const std::vector<int> titled = {1, 2, 3, 32, 33, 150, 299, 300};
    for (int n : titled) {
        SekkeiDesign d = EmptySekkei();
        d.Title = n % 2 ? "設計" + std::to_string(n) : "Design " + std::to_string(n);
        ASSERT_EQ(WriteSekkei(path, n, d), FileStatus::Ok);
    }
    const std::string full = Get(path);
    const std::string cutPath = PathOf("cut.zkp");
    std::vector<std::size_t> sizes = {0, kSekkeiFileSize, kSekkeiFileSize + 1, kSekkeiFileSize + 5000};
    for (int n : titled) {
        const std::size_t header = 1890u * static_cast<std::size_t>(n - 1);
        for (std::size_t size : {header + 89, header + 90, header + 1000})
            if (size <= kSekkeiFileSize) sizes.push_back(size);
    }
    SekkeiTitles titles;
    for (bool allTitledBefore : {false, true})
        for (std::size_t size : sizes) {
            SCOPED_TRACE(size);
            if (allTitledBefore) { // every title of the table set by another reading first
                ASSERT_EQ(ReadSekkeiTitles(path, titles), FileStatus::Ok);
            }
            Put(cutPath, size <= full.size() ? full.substr(0, size) : full + std::string(size - full.size(), 'x'));
            ASSERT_EQ(ReadSekkeiTitles(cutPath, titles), FileStatus::Ok);
            for (int n = 1; n <= kDesigns; ++n) {
                const bool whole = 1890u * static_cast<std::size_t>(n - 1) + 90 <= size;
                const bool isTitled = std::find(titled.begin(), titled.end(), n) != titled.end();
                SekkeiDesign d;
                ASSERT_EQ(ReadSekkei(cutPath, n, d), FileStatus::Ok);
                ASSERT_EQ(titles[n], d.Title) << n; // the design's own reading agrees
                ASSERT_EQ(IsFreeSekkei(titles[n]), !(whole && isTitled)) << n;
            }
        }
}

TEST_F(SekkeiFileTest, ShortFiles) {
    ASSERT_EQ(WriteSekkei(path, 1, SampleDesign()), FileStatus::Ok);
    const std::string full = Get(path);
    for (std::size_t size : {0u, 89u, 90u, 181u, 1890u + 45u}) {
        SCOPED_TRACE(size);
        const std::string shortPath = PathOf("short.zkp");
        const std::string head = full.substr(0, size);
        Put(shortPath, head);

        SekkeiTitles titles;
        ASSERT_EQ(ReadSekkeiTitles(shortPath, titles), FileStatus::Ok);
        EXPECT_EQ(IsFreeSekkei(titles[1]), size < 90);
        for (int n = 2; n <= kDesigns; ++n) ASSERT_TRUE(IsFreeSekkei(titles[n])) << n;

        // What the file holds completely is read; the rest reads as the empty design.
        const SekkeiDesign d1 = Read(1, shortPath);
        if (size < 90) {
            ExpectEmptyDesign(d1);
        } else {
            EXPECT_EQ(d1.Cow.BW, 480.5);
            EXPECT_EQ(RTrimCtl(d1.Kyuyo[1].Name).empty(), size < 180);
            ExpectEmptySlots(d1, size >= 1890 ? 6 : 2);
        }
        ExpectEmptyDesign(Read(2, shortPath));
        ExpectEmptyDesign(Read(300, shortPath));

        // Writing design 3 fills what lies before it with empty designs, no garbage.
        SekkeiDesign d3 = SampleDesign();
        d3.Title = "three";
        ASSERT_EQ(WriteSekkei(shortPath, 3, d3), FileStatus::Ok);
        const std::string bytes = Get(shortPath);
        ASSERT_EQ(bytes.size(), 3 * kDesign);
        const std::size_t kept = size / 90 * 90;
        EXPECT_EQ(bytes.substr(0, kept), head.substr(0, kept));
        EXPECT_EQ(bytes.substr(kept, 2 * kDesign - kept), fresh.substr(kept, 2 * kDesign - kept));
        EXPECT_EQ(RTrimCtl(Read(3, shortPath).Title), "three");
        ExpectEmptyDesign(Read(2, shortPath));
    }
    // A design that runs over the end of the file is written whole.
    Put(PathOf("short.zkp"), full.substr(0, 1890 + 45));
    ASSERT_EQ(WriteSekkei(PathOf("short.zkp"), 2, SampleDesign()), FileStatus::Ok);
    EXPECT_EQ(Get(PathOf("short.zkp")), full.substr(0, 1890) + full.substr(0, 1890));
    // A longer file keeps what lies beyond the 300 designs.
    Put(PathOf("long.zkp"), fresh + "tail");
    ASSERT_EQ(WriteSekkei(PathOf("long.zkp"), 300, SampleDesign()), FileStatus::Ok);
    EXPECT_EQ(Get(PathOf("long.zkp")).substr(567000), "tail");
}

TEST_F(SekkeiFileTest, DamagedNumbersNeverReachTheState) {
    std::string bytes = fresh;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bytes.replace(34, 4, LE(nan));                                      // BW
    bytes.replace(50, 4, LE(0.6f));                                     // Nin 0.6 -> 1
    bytes.replace(1890 + 50, 4, LE(1e10f));                             // Nin out of range -> 0
    bytes.replace(90 + 34, 4, LE(std::numeric_limits<float>::infinity())); // slot 1 DM
    Put(path, bytes);
    const SekkeiDesign d1 = Read(1, path);
    EXPECT_EQ(d1.Cow.BW, 0);
    EXPECT_EQ(d1.Cow.Nin, 1);
    EXPECT_EQ(d1.Kyuyo[1].Value[DM], 0.0f);
    EXPECT_EQ(Read(2, path).Cow.Nin, 0);
    // A cow state beyond single precision is stored as the largest float, not an infinity.
    SekkeiDesign big = SampleDesign();
    big.Cow.BW = 1e300;
    big.Cow.Milk = -1e300;
    ASSERT_EQ(WriteSekkei(path, 3, big), FileStatus::Ok);
    EXPECT_EQ(Read(3, path).Cow.BW, std::numeric_limits<float>::max());
    EXPECT_EQ(Read(3, path).Cow.Milk, -std::numeric_limits<float>::max());
    // A text field that is not code page 932 reads with "?" for what cannot be decoded.
    bytes.replace(0, 3, "A\x80\x83");
    bytes.replace(33, 1, "\x83");
    Put(path, bytes);
    EXPECT_EQ(RTrimCtl(Read(1, path).Title), "A??" + std::string(30, ' ') + "?");
}

TEST_F(SekkeiFileTest, TextIsNoDesignFile) {
    // A feed file of one line (76 bytes), a longer one, and text shorter than a record: no
    // operation reads them or writes into them.
    const std::string line = *EncodeCp932("\"乾草\",86,5,2.5,46,2,1.6,.3,.2,30,36,61,30\r\n");
    const std::string one = line + std::string(76 - line.size() - 2, ' ') + "\r\n";
    ASSERT_EQ(one.size(), 76u);
    SekkeiTitles titles;
    SekkeiDesign d = SampleDesign();
    for (const std::string& text : {one, Repeat(line, 40), std::string("x")}) {
        SCOPED_TRACE(text.size());
        const std::string p = PathOf("Food.zkf");
        Put(p, text);
        EXPECT_EQ(ReadSekkeiTitles(p, titles), FileStatus::BadFormat);
        EXPECT_EQ(ReadSekkei(p, 1, d), FileStatus::BadFormat);
        EXPECT_EQ(WriteSekkei(p, 1, d), FileStatus::BadFormat);
        EXPECT_EQ(ClearSekkei(p, 1, d.Cow), FileStatus::BadFormat);
        EXPECT_EQ(Get(p), text);
    }
    // An empty file, a file cut inside its first record and a damaged one are design files.
    for (const std::string& bytes : {std::string(), fresh.substr(0, 45), std::string(90, '\0') + Repeat(line, 3)}) {
        Put(PathOf("other.zkp"), bytes);
        EXPECT_EQ(ReadSekkeiTitles(PathOf("other.zkp"), titles), FileStatus::Ok) << bytes.size();
        EXPECT_EQ(ReadSekkei(PathOf("other.zkp"), 2, d), FileStatus::Ok) << bytes.size();
    }
}

TEST_F(SekkeiFileTest, Failures) {
    SekkeiDesign d = SampleDesign();
    SekkeiTitles titles;
    for (const std::string& missing : {PathOf("none.zkp"), PathOf("no folder/Sekkei.zkp")}) {
        EXPECT_EQ(ReadSekkeiTitles(missing, titles), FileStatus::NotFound);
        EXPECT_EQ(ReadSekkei(missing, 1, d), FileStatus::NotFound);
        EXPECT_EQ(WriteSekkei(missing, 1, d), FileStatus::NotFound);
        EXPECT_EQ(ClearSekkei(missing, 1, d.Cow), FileStatus::NotFound);
        EXPECT_FALSE(std::filesystem::exists(missing)); // a write never creates the file
    }
    std::filesystem::create_directory(PathOf("folder.zkp"));
    EXPECT_EQ(ReadSekkeiTitles(PathOf("folder.zkp"), titles), FileStatus::OpenFailed);
    EXPECT_EQ(ReadSekkei(PathOf("folder.zkp"), 1, d), FileStatus::OpenFailed);
    EXPECT_EQ(WriteSekkei(PathOf("folder.zkp"), 1, d), FileStatus::WriteFailed);
    EXPECT_EQ(MakeSekkeiFile(PathOf("folder.zkp")), FileStatus::WriteFailed);
    EXPECT_EQ(MakeSekkeiFile(PathOf("no folder/Sekkei.zkp")), FileStatus::WriteFailed);
    for (int n : {0, 301, -5}) {
        EXPECT_EQ(ReadSekkei(path, n, d), FileStatus::OutOfRange);
        EXPECT_EQ(WriteSekkei(path, n, d), FileStatus::OutOfRange);
    }
    d.Kyuyo[20].Name = "牛🐄";
    EXPECT_EQ(WriteSekkei(path, 4, d), FileStatus::Unencodable);
    EXPECT_EQ(Get(path), fresh);
    EXPECT_EQ(Entries(), 2u); // Sekkei.zkp and folder.zkp, no temporary file
}

TEST_F(SekkeiFileTest, DiskFullHalfWay) {
    ASSERT_EQ(WriteSekkei(path, 2, SampleDesign()), FileStatus::Ok);
    const std::string old = Get(path);
    // A new file that cannot be written whole leaves the old one.
    EXPECT_EQ(test::WithFileSizeLimit(100000, [&] { return MakeSekkeiFile(path); }), FileStatus::WriteFailed);
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(Entries(), 1u);
    // Extending a short file that fails half-way takes the appended part away again.
    const std::string shortPath = PathOf("short.zkp");
    const std::string head = old.substr(0, 10 * kDesign + 7);
    Put(shortPath, head);
    EXPECT_EQ(test::WithFileSizeLimit(100000, [&] { return WriteSekkei(shortPath, 300, SampleDesign()); }),
              FileStatus::WriteFailed);
    EXPECT_EQ(Get(shortPath), head);
    // Overwriting a design that the limit cuts in two puts back the half that was written.
    EXPECT_EQ(test::WithFileSizeLimit(566000, [&] { return WriteSekkei(path, 300, SampleDesign()); }),
              FileStatus::WriteFailed);
    EXPECT_EQ(Get(path), old);
}

TEST_F(SekkeiFileTest, StateRoutines) {
    auto s = std::make_unique<AppState>();
    s->CurrentSekkeiFile = path;
    const SekkeiDesign d = SampleDesign();
    s->Cow = d.Cow;
    s->KyuyoTable = d.Kyuyo;
    s->CostTable = d.Cost;
    s->SekkeiChanged = true;
    ASSERT_EQ(WriteSekkei(*s, 12, "給与A"), FileStatus::Ok);
    EXPECT_FALSE(s->SekkeiChanged);

    // Reading overwrites every slot, the filled ones that are blank in the design too.
    s->Cow = {400, 1, 0, 0, 0.5f};
    for (int i = 0; i <= kSlots; ++i) {
        s->KyuyoTable[i].Name = "old";
        s->KyuyoTable[i].Value[DM] = 50;
        s->CostTable[i] = {1, 30};
    }
    s->SekkeiChanged = true;
    std::string title;
    ASSERT_EQ(ReadSekkei(*s, 12, title), FileStatus::Ok);
    EXPECT_FALSE(s->SekkeiChanged);
    EXPECT_EQ(RTrimCtl(title), "給与A");
    EXPECT_EQ(s->Cow.BW, 480.5);
    EXPECT_EQ(s->Cow.Nin, 1);
    EXPECT_EQ(s->KyuyoTable[1].Name, Repeat("表", 17));
    EXPECT_EQ(s->KyuyoTable[1].Value[Price], 0.2f);
    EXPECT_EQ(RTrimCtl(s->KyuyoTable[2].Name), "");
    EXPECT_EQ(s->KyuyoTable[2].Value[DM], 0.0f);
    EXPECT_EQ(s->CostTable[2].PackPrice, 0.0f);
    EXPECT_EQ(s->KyuyoTable[0].Name, "old"); // the scratch slot is not part of a design
    EXPECT_EQ(s->CostTable[0].PackPrice, 30);

    // Clearing stores the current cow and leaves the flag alone.
    s->SekkeiChanged = true;
    ASSERT_EQ(ClearSekkei(*s, 12), FileStatus::Ok);
    EXPECT_TRUE(s->SekkeiChanged);
    SekkeiTitles titles;
    ASSERT_EQ(ReadSekkeiTitles(*s, titles), FileStatus::Ok);
    EXPECT_TRUE(IsFreeSekkei(titles[12]));

    // A failed read changes nothing.
    s->CurrentSekkeiFile = PathOf("none.zkp");
    const CowStates cow = s->Cow;
    title = "kept";
    EXPECT_EQ(ReadSekkei(*s, 12, title), FileStatus::NotFound);
    EXPECT_EQ(title, "kept");
    EXPECT_EQ(s->Cow.BW, cow.BW);
    EXPECT_TRUE(s->SekkeiChanged);
    EXPECT_EQ(WriteSekkei(*s, 12, "x"), FileStatus::NotFound);
    EXPECT_TRUE(s->SekkeiChanged);
}

// A design is free when its title holds only bytes up to 32, whatever byte stands where:
// the test looks at eight bytes at once, so every byte value at every place of a word,
// and the carries between them, are tried against the plain definition.
TEST(SekkeiFile, FreeTitleIsBlanksAndControlsOnly) {
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 32u, 34u})
        for (std::size_t at = 0; at < std::max<std::size_t>(length, 1); ++at)
            for (int byte = 0; byte < 256; ++byte)
                for (char fill : {' ', '\t', '\0'}) {
                    std::string title(length, fill);
                    if (length) title[at] = static_cast<char>(byte);
                    if (at + 1 < length) title[at + 1] = static_cast<char>(0xFF - byte); // a carry's neighbour
                    ASSERT_EQ(IsFreeSekkei(title), RTrimCtl(title).empty()) << length << " " << at << " " << byte;
                }
}

// The design book's read takes only what its windows would take: a damaged or foreign
// design's 3.4E38, -1E6, NaN or infinity is named and left out, never shown as a plausible
// number (the current cow value is kept; a feed of impossible composition is left out; an
// impossible amount or package becomes 0).
TEST_F(SekkeiFileTest, OutOfRangeNumbersAreNamedAndNotTaken) {
    const float huge = 3.4e38f, nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::size_t slot3 = 3 * kSekkeiRecordSize;
    const struct {
        const char* name;
        std::size_t at; // byte offset in design 1
        float value;
        std::vector<CowField> cow;
        std::vector<int> feeds, amounts, packages;
        bool nin = false;
    } cases[] = {
        {"BW 3.4E38", 34, huge, {CowField::BW}, {}, {}, {}},
        {"BW -1E6", 34, -1e6f, {CowField::BW}, {}, {}, {}},
        {"BW NaN", 34, nan, {CowField::BW}, {}, {}, {}},
        {"BW 700 taken", 34, 700, {}, {}, {}, {}},
        {"San 25", 38, 25, {CowField::San}, {}, {}, {}},
        {"San NaN (reads as 0, a valid parity)", 38, nan, {CowField::San}, {}, {}, {}},
        {"Milk 15.5", 42, 15.5f, {CowField::Milk}, {}, {}, {}},
        {"Milk -infinity", 42, -inf, {CowField::Milk}, {}, {}, {}},
        {"DG 3.4E38 of a parity taking none is dropped, not named", 46, huge, {}, {}, {}, {}},
        {"Nin 5", 50, 5, {}, {}, {}, {}, true},
        {"Nin 3.4E38", 50, huge, {}, {}, {}, {}, true},
        {"Nin NaN", 50, nan, {}, {}, {}, {}, true},
        {"Nin 0.6 taken as 1", 50, 0.6f, {}, {}, {}, {}},
        {"DM 3.4E38", slot3 + 34, huge, {}, {3}, {}, {}},
        {"NDF -1E6", slot3 + 74, -1e6f, {}, {3}, {}, {}},
        {"ME infinity", slot3 + 54, inf, {}, {3}, {}, {}},
        {"amount 3.4E38", slot3 + 78, huge, {}, {}, {3}, {}},
        {"amount -1E6", slot3 + 78, -1e6f, {}, {}, {3}, {}},
        {"amount NaN", slot3 + 78, nan, {}, {}, {3}, {}},
        {"amount 10000", slot3 + 78, 10000, {}, {}, {3}, {}},
        {"amount 9999.9 taken", slot3 + 78, 9999.9f, {}, {}, {}, {}},
        {"package size 3.4E38", slot3 + 82, huge, {}, {}, {}, {3}},
        {"package price -1E6", slot3 + 86, -1e6f, {}, {}, {}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SekkeiDesign d = SampleDesign();
        for (int v = DM; v <= NDF; ++v) d.Kyuyo[1].Value[v] = 10.0f * v; // NDF 110, the most taken
        d.Kyuyo[3].Value[DM] = 88; // a feed with an amount and a package in slot 3
        d.Kyuyo[3].Value[Amount] = 2;
        d.Cost[3] = {20, 1000};
        ASSERT_EQ(WriteSekkei(path, 1, d), FileStatus::Ok);
        std::string bytes = Get(path);
        bytes.replace(c.at, 4, LE(c.value));
        Put(path, bytes);

        auto s = std::make_unique<AppState>();
        s->CurrentSekkeiFile = path;
        s->Cow = {500, 1, 4, 0, 0.5f};
        std::string title;
        SekkeiOutOfRange refused;
        ASSERT_EQ(ReadSekkei(*s, 1, title, refused), FileStatus::Ok);
        EXPECT_EQ(refused.Cow, c.cow);
        EXPECT_EQ(refused.Feeds, c.feeds);
        EXPECT_EQ(refused.Amounts, c.amounts);
        EXPECT_EQ(refused.Packages, c.packages);
        EXPECT_EQ(refused.Nin, c.nin);
        EXPECT_EQ(s->Cow.Nin, c.nin ? 0 : 1) << "the current one kept, or the design's";
        // What is left out: the current cow value, an empty slot, a 0.
        const auto refusedCow = [&](CowField f) { return std::count(c.cow.begin(), c.cow.end(), f) > 0; };
        EXPECT_EQ(s->Cow.BW, refusedCow(CowField::BW) ? 500 : c.at == 34 ? c.value : 480.5);
        EXPECT_EQ(s->Cow.San, refusedCow(CowField::San) ? 1 : c.at == 38 ? c.value : 2);
        EXPECT_EQ(s->Cow.Milk, refusedCow(CowField::Milk) ? 4 : c.at == 42 ? c.value : 6.5);
        const KyuyoSlot& slot = s->KyuyoTable[3];
        if (!c.feeds.empty()) {
            EXPECT_EQ(RTrimCtl(slot.Name), "");
            EXPECT_FALSE(slot.HasFeed());
            EXPECT_EQ(slot.Value[Amount], 0);
            EXPECT_EQ(s->CostTable[3].PackPrice, 0);
        } else {
            EXPECT_EQ(slot.Value[DM], 88);
            EXPECT_EQ(slot.Value[Amount], c.amounts.empty() ? (c.at == slot3 + 78 ? c.value : 2) : 0);
        }
        if (!c.packages.empty()) {
            EXPECT_EQ(s->CostTable[3].PackSize, c.at == slot3 + 82 ? 0 : 20);
            EXPECT_EQ(s->CostTable[3].PackPrice, c.at == slot3 + 86 ? 0 : 1000);
            EXPECT_EQ(slot.Value[Price], 0) << "no price per kg from a refused package";
        }
        for (int i = 1; i <= kSlots; ++i)
            for (int v = DM; v <= Amount; ++v) EXPECT_TRUE(std::isfinite(s->KyuyoTable[i].Value[v]));
        // The plain read is unchanged: the file's numbers as they are (not finite ones as 0).
        SekkeiDesign raw;
        ASSERT_EQ(ReadSekkei(path, 1, raw), FileStatus::Ok);
        if (c.at == slot3 + 78) {
            EXPECT_EQ(raw.Kyuyo[3].Value[Amount], std::isfinite(c.value) ? c.value : 0);
        }
    }
}
