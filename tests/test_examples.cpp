// SPDX-License-Identifier: MIT
// The example files the package ships, as the build made them, read back with the
// program's readers: the library holds the feeds a newcomer looks for with values of the
// right kind and units, and every worked ration meets its cow's requirement as designed.
#include "calc/CalcRation.h"
#include "cli/ZktCalc.h"
#include "files/FoodFile.h"
#include "files/SekkeiFile.h"
#include "state/Cp932.h"
#include "state/FoodTable.h"
#include "state/Text.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace zkt;
using zkt::test::TempDirTest;

namespace {

const std::string kBuilt = ZKT_EXAMPLES_DIR;
const std::string kSource = ZKT_EXAMPLES_SOURCE;
const std::string kFood = kBuilt + "/ExampleFood.zkf";
const std::string kSekkei = kBuilt + "/ExampleSekkei.zkp";

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// What a feed is, by its name; the ranges of each kind hold its values in the right units
// (a value per kg of DM where one as fed belongs, or the reverse, falls outside them).
enum class Kind { Roughage, Silage, Concentrate, Mineral };

Kind KindOf(const std::string& name) {
    if (Has(name, "サイレージ") || Has(name, "WCS")) return Kind::Silage;
    if (Has(name, "乾草") || Has(name, "わら") || Has(name, "ストロー") || Has(name, "ヘイキューブ")) return Kind::Roughage;
    if (Has(name, "カルシウム")) return Kind::Mineral;
    return Kind::Concentrate;
}

struct Range {
    double Low, High;
    bool Holds(double x) const { return x >= Low && x <= High; }
};
struct KindRanges {
    Range DmAsFed, TdnInDm, CpInDm, NdfInDm;
};
// Per cent: DM of the feed as fed; TDN, CP and NDF of its dry matter.
KindRanges RangesOf(Kind kind) {
    switch (kind) {
    case Kind::Roughage: return {{80, 92}, {40, 65}, {3, 22}, {35, 72}};
    case Kind::Silage: return {{20, 50}, {50, 75}, {4, 18}, {35, 65}};
    case Kind::Concentrate: return {{84, 92}, {60, 95}, {8, 55}, {5, 45}};
    case Kind::Mineral: return {{95, 100}, {0, 0}, {0, 0}, {0, 0}};
    }
    return {};
}

int FeedCount(const FoodTable& t) {
    int n = 0;
    while (n < kFoods && !IsFreeCode(t, n + 1)) ++n;
    return n;
}

const FoodRecord* FoodNamed(const FoodTable& t, const std::string& name) {
    for (int c = 1; c <= kFoods; ++c)
        if (t[c].FoodName == name) return &t[c];
    return nullptr;
}

class ExampleLibrary : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ReadFoodFile(kFood, foods), FileStatus::Ok) << kFood; }
    FoodTable foods;
};

TEST_F(ExampleLibrary, HoldsTheCommonJapaneseFeeds) {
    const int n = FeedCount(foods);
    EXPECT_GE(n, 12);
    for (int c = n + 1; c <= kFoods; ++c) EXPECT_TRUE(IsFreeCode(foods, c)) << c;
    for (const char* part : {"乾草", "稲わら", "サイレージ", "稲発酵粗飼料", "配合飼料", "ふすま", "米ぬか",
                             "大豆粕", "ビートパルプ", "トウモロコシ", "大麦", "炭酸カルシウム"}) {
        bool found = false;
        for (int c = 1; c <= n; ++c) found = found || Has(foods[c].FoodName, part);
        EXPECT_TRUE(found) << part;
    }
}

TEST_F(ExampleLibrary, ValuesAreOfTheirKindAndUnits) {
    for (int c = 1; c <= FeedCount(foods); ++c) {
        const FoodRecord& f = foods[c];
        SCOPED_TRACE(f.FoodName);
        auto v = [&](int i) { return static_cast<double>(f.ValueOrZero(i)); };
        const Kind kind = KindOf(f.FoodName);
        const KindRanges r = RangesOf(kind);
        const double dm = v(DM);
        EXPECT_TRUE(r.DmAsFed.Holds(dm)) << "DM " << dm;
        EXPECT_TRUE(r.TdnInDm.Holds(100 * v(TDN) / dm)) << "TDN in DM " << 100 * v(TDN) / dm;
        EXPECT_TRUE(r.CpInDm.Holds(100 * v(CP) / dm)) << "CP in DM " << 100 * v(CP) / dm;
        EXPECT_TRUE(r.NdfInDm.Holds(100 * v(NDF) / dm)) << "NDF in DM " << 100 * v(NDF) / dm;
        // The digestible part is a part; crude fibre is the smallest of the three fibres.
        EXPECT_LE(v(DCP), v(CP));
        EXPECT_LE(v(CF), v(ADF));
        EXPECT_LE(v(ADF), v(NDF));
        // Energy as the composition editor's DE ME button makes it from TDN.
        EXPECT_NEAR(v(DE), v(TDN) * 4.41 / 100, 0.0051);
        EXPECT_NEAR(v(ME), v(TDN) * 4.41 * 0.82 / 100, 0.0051);
        // Minerals in per cent of DM: a few tenths in feeds, tens in a mineral feed.
        const Range ca = kind == Kind::Mineral ? Range{15, 40} : Range{0.01, 2};
        const Range p = kind == Kind::Mineral ? Range{0, 25} : Range{0.05, 3};
        EXPECT_TRUE(ca.Holds(v(Ca))) << "Ca " << v(Ca);
        EXPECT_TRUE(p.Holds(v(P))) << "P " << v(P);
        EXPECT_TRUE((Range{5, 300}.Holds(v(Price)))) << "yen/kg " << v(Price);
    }
}

// Saving the library unchanged, as the program does at exit, gives the same bytes.
TEST_F(ExampleLibrary, FileIsWhatTheProgramSaves) {
    std::string bytes;
    ASSERT_EQ(ReadWholeFile(kFood, bytes, kMaxFoodFileBytes), FileStatus::Ok);
    std::string saved;
    ASSERT_EQ(FormatFoodFile(foods, saved), FileStatus::Ok);
    EXPECT_EQ(saved, bytes);
    EXPECT_TRUE(DecodeCp932(bytes).has_value());
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line without CR at byte " << i;
            ++lines;
        }
    EXPECT_EQ(lines, static_cast<std::size_t>(FeedCount(foods)));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// One worked ration per common state of a cow. The requirements are worked by hand from the
// requirement formulas, to two decimals, not taken from the program's output.
struct WorkedRation {
    int Number;
    const char* State;
    CowStates Cow;
    std::array<double, kNutrients + 1> Requirement; // [1..8] DM kg, CP g, DCP g, TDN kg, DE, ME Mcal, Ca, P g
};

const WorkedRation kRations[] = {
    {1, "乾乳期", {500, 3, 0, 0, 0}, {0, 6.56, 522.74, 247.55, 3.21, 14.16, 11.61, 15.40, 16.47}},
    {2, "妊娠末期", {500, 3, 0, 1, 0}, {0, 8.06, 642.74, 337.55, 4.12, 18.18, 14.91, 29.40, 20.47}},
    {3, "授乳期", {500, 3, 6, 0, 0}, {0, 9.56, 1008.74, 565.55, 5.37, 23.78, 19.50, 30.40, 23.07}},
    {4, "育成牛", {300, 0, 0, 0, 0.6f}, {0, 6.40, 654.89, 364.68, 3.97, 17.54, 14.38, 21.77, 13.93}},
    {5, "初妊牛", {420, 0, 0, 1, 0.3f}, {0, 8.48, 721.88, 392.08, 4.87, 21.48, 17.62, 31.70, 19.38}},
};

// The sufficiency each ration was designed for, per cent: the energy and protein close to
// the requirement, minerals at least met.
const Range kDesignedFor[kNutrients + 1] = {
    {}, {95, 120}, {95, 120}, {95, 125}, {95, 120}, {95, 120}, {95, 120}, {100, 200}, {100, 200}};
const char* const kNutrientName[kNutrients + 1] = {"", "DM", "CP", "DCP", "TDN", "DE", "ME", "Ca", "P"};

TEST(ExampleDesigns, FileHoldsTheWorkedRationsAndNothingElse) {
    std::string bytes;
    ASSERT_EQ(ReadWholeFile(kSekkei, bytes, kMaxSekkeiFileBytes), FileStatus::Ok);
    EXPECT_EQ(bytes.size(), kSekkeiFileSize);
    SekkeiTitles titles;
    ASSERT_EQ(ReadSekkeiTitles(kSekkei, titles), FileStatus::Ok);
    for (const WorkedRation& w : kRations) {
        const std::string title = RTrimCtl(titles[w.Number]);
        EXPECT_EQ(title.rfind("例" + std::to_string(w.Number) + " ", 0), 0u) << title;
        EXPECT_TRUE(Has(title, w.State)) << title;
    }
    for (int n = std::size(kRations) + 1; n <= kDesigns; ++n) EXPECT_TRUE(IsFreeSekkei(titles[n])) << n;
}

TEST(ExampleDesigns, EachRationMeetsItsCowAsDesigned) {
    FoodTable foods;
    ASSERT_EQ(ReadFoodFile(kFood, foods), FileStatus::Ok);
    for (const WorkedRation& w : kRations) {
        SCOPED_TRACE(w.State);
        AppState s;
        s.CurrentSekkeiFile = kSekkei;
        std::string title;
        ASSERT_EQ(ReadSekkei(s, w.Number, title), FileStatus::Ok);
        EXPECT_EQ(s.Cow.BW, w.Cow.BW);
        EXPECT_EQ(s.Cow.San, w.Cow.San);
        EXPECT_EQ(s.Cow.Milk, w.Cow.Milk);
        EXPECT_EQ(s.Cow.Nin, w.Cow.Nin);
        EXPECT_EQ(s.Cow.DG, w.Cow.DG);
        CalcRation(s);
        for (int r = 1; r <= kNutrients; ++r) {
            EXPECT_NEAR(s.ResultTable[r][1], w.Requirement[r], 0.0051) << kNutrientName[r];
            EXPECT_TRUE(kDesignedFor[r].Holds(s.ResultTable[r][3]))
                << kNutrientName[r] << " sufficiency " << s.ResultTable[r][3];
        }
        // Dry matter a cow eats, with the fibre a ruminant needs, at a farm's cost.
        EXPECT_TRUE((Range{1.2, 2.5}.Holds(s.RatioList[2]))) << "DM/BW " << s.RatioList[2];
        EXPECT_TRUE((Range{35, 65}.Holds(s.RatioList[13]))) << "NDF/DM " << s.RatioList[13];
        EXPECT_TRUE((Range{200, 1000}.Holds(s.RatioList[0]))) << "yen/day " << s.RatioList[0];

        // Every slot is a feed of the example library at its price; roughage in the basal
        // grid, the rest in the production grid.
        int fed = 0;
        for (int i = 1; i <= kSlots; ++i) {
            const KyuyoSlot& k = s.KyuyoTable[i];
            if (!k.HasFeed()) continue;
            ++fed;
            // The design file pads a name with blanks to its field.
            const std::string name = RTrimCtl(k.Name);
            SCOPED_TRACE(name);
            EXPECT_GT(k.Value[Amount], 0);
            const FoodRecord* f = FoodNamed(foods, name);
            ASSERT_NE(f, nullptr);
            for (int v = DM; v <= NDF; ++v) EXPECT_EQ(k.Value[v], f->ValueOrZero(v)) << v;
            EXPECT_NEAR(k.Value[Price], f->ValueOrZero(Price), 0.051);
            const Kind kind = KindOf(name);
            EXPECT_EQ(i <= 10, kind == Kind::Roughage || kind == Kind::Silage) << "slot " << i;
        }
        EXPECT_GE(fed, 4);
    }
}

// The batch evaluator the README offers for a first look takes the file as it is.
TEST(ExampleDesigns, ZktCalcListsEveryWorkedRation) {
    std::ostringstream out, err;
    ASSERT_EQ(RunZktCalc({"design", kSekkei, "--format", "csv"}, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    int rows = -1; // the header
    for (std::string line; std::getline(lines, line);) rows += !line.empty();
    EXPECT_EQ(rows, static_cast<int>(std::size(kRations)));
}

// Runs make-examples; its standard error goes to `errPath`.
int RunMakeExamples(const std::string& food, const std::string& sekkei, const std::string& out,
                    const std::string& errPath) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::execl(ZKT_MAKE_EXAMPLES, ZKT_MAKE_EXAMPLES, food.c_str(), sekkei.c_str(), out.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MakeExamples : public TempDirTest {};

// The package is reproducible only if the same sources give the same bytes.
TEST_F(MakeExamples, SameSourcesGiveTheSameBytes) {
    const std::string out = PathOf("out");
    ASSERT_EQ(RunMakeExamples(kSource + "/ExampleFood.csv", kSource + "/ExampleSekkei.csv", out, PathOf("err")), 0)
        << Get(PathOf("err"));
    EXPECT_EQ(Get(out + "/ExampleFood.zkf"), Get(kFood));
    EXPECT_EQ(Get(out + "/ExampleSekkei.zkp"), Get(kSekkei));
}

// A mistake in a source stops the build with its line, and leaves no file behind.
TEST_F(MakeExamples, RefusesAFaultySource) {
    const std::string food = "# note\n\"稲わら\",87,4.8,1.4,37.8,1.67,1.37,.3,.12,28.5,35,55.5,25\n";
    const std::string design = "design,1,例1 乾乳期,500,3,0,0,0\n";
    struct Case {
        const char* What;
        std::string Food, Sekkei, Message;
    };
    const Case cases[] = {
        {"a value missing", "\"稲わら\",87,4.8,1.4,37.8,1.67,1.37,.3,.12,28.5,35,55.5\n", design,
         "ExampleFood.csv:1: a feed line holds the name and 12 values"},
        {"a value not a number", "\"稲わら\",87,4.8,1.4,37.8,1.67,1.37,.3,.12,28.5,35,55.5,25円\n", design,
         "a value is not a number"},
        {"a name too long", "\"" + std::string(35, 'x') + "\",87,4.8,1.4,37.8,1.67,1.37,.3,.12,28.5,35,55.5,25\n",
         design, "ExampleFood.csv:1: the name is not up to 34 bytes"},
        {"no DM", "\"水\",0,0,0,0,0,0,0,0,0,0,0,0\n", design, "水: the feed needs a DM above 0"},
        {"a feed not in the library", food, design + "feed,1,乾草,3\n",
         "ExampleSekkei.csv:2: no feed of the name 乾草"},
        {"a weight the cow fields refuse", food, "design,1,例1,800,3,0,0,0\n",
         "ExampleSekkei.csv:1: a cow value outside what the cow fields take: 800"},
        {"a title beyond 32 bytes", food, "design,1," + std::string(33, 't') + ",500,3,0,0,0\n",
         "a title is 1 to 32 bytes"},
        {"a slot used twice", food, design + "feed,1,稲わら,3\nfeed,1,稲わら,2\n",
         "ExampleSekkei.csv:3: slot 1 is filled twice"},
        {"a feed before any design", food, "feed,1,稲わら,3\n", "a line is a design or, after one, a feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Put(PathOf("ExampleFood.csv"), c.Food);
        Put(PathOf("ExampleSekkei.csv"), c.Sekkei);
        const std::string out = PathOf("out");
        EXPECT_EQ(RunMakeExamples(PathOf("ExampleFood.csv"), PathOf("ExampleSekkei.csv"), out, PathOf("err")), 1);
        EXPECT_TRUE(Has(Get(PathOf("err")), c.Message.c_str())) << Get(PathOf("err"));
        EXPECT_FALSE(std::filesystem::exists(out + "/ExampleFood.zkf"));
        EXPECT_FALSE(std::filesystem::exists(out + "/ExampleSekkei.zkp"));
    }
    // The sources of a good run, for contrast: the same steps succeed.
    Put(PathOf("ExampleSekkei.csv"), design + "feed,1,稲わら,3\n");
    Put(PathOf("ExampleFood.csv"), food);
    EXPECT_EQ(RunMakeExamples(PathOf("ExampleFood.csv"), PathOf("ExampleSekkei.csv"), PathOf("out"), PathOf("err")), 0)
        << Get(PathOf("err"));
}

} // namespace
