// SPDX-License-Identifier: MIT
// The ration and library operations the windows share, and the tables of names, ranges
// and precisions that every result text takes its spelling from.
#include "calc/CalcRation.h"
#include "calc/ResultText.h"
#include "state/FoodTable.h"
#include "state/Nutrients.h"
#include "state/Ration.h"

#include "WorkedExample.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zkt {
namespace {

// Food 7 gets a different number in each value, 1.5 up to 12.5, so a copy that shifts or mixes up
// columns cannot pass. Food 8 has only a name and a DM, which makes the two records unequal for
// the swap test.
AppState WithLibrary() {
    AppState s = test::WorkedExample();
    FoodRecord& hay = s.FoodTable[7];
    hay.FoodName = "チモシー乾草";
    for (int i = 1; i <= kFoodValues; ++i) hay.FoodValue[i] = static_cast<float>(i) + 0.5f;
    hay.FoodValue[NDF].reset(); // an empty value is copied as 0
    s.FoodTable[8].FoodName = "大豆粕";
    s.FoodTable[8].FoodValue[DM] = 88;
    return s;
}

TEST(PutFeedInSlot, CopiesTheFeedBoughtByTheKiloAtTheLibraryPrice) {
    AppState s = WithLibrary();
    // The slot starts with a 20 kg package for 500 yen, so the checks below show the old package
    // being replaced. Price is value 12 of the library record, hence the 12.5 yen for a package of
    // 1 kg.
    s.CostTable[11] = {20, 500};
    ASSERT_TRUE(PutFeedInSlot(s, 11, 7)); // over the concentrate, 2 kg fed
    const KyuyoSlot& k = s.KyuyoTable[11];
    EXPECT_EQ(k.Name, "チモシー乾草");
    for (int i = 1; i <= kFoodValues; ++i)
        EXPECT_EQ(k.Value[i], i == NDF ? 0.0f : static_cast<float>(i) + 0.5f) << i;
    EXPECT_EQ(k.Value[Amount], 0) << "the amount is typed afterwards";
    EXPECT_EQ(s.CostTable[11].PackSize, 1);
    EXPECT_EQ(s.CostTable[11].PackPrice, 12.5f);
    EXPECT_TRUE(s.SekkeiChanged);
    EXPECT_EQ(s.KyuyoTable[1].Name, "乾草") << "other slots stay";
}

TEST(PutFeedInSlot, RefusesASlotOrCodeOutOfRange) {
    // Slots run from 1 to 20 and codes from 1 to 300; the pairs step just over each end. In {1, 0}
    // and {1, 301} the slot is good, so a write made before the code is checked would show up in
    // slot 1.
    for (const auto& [slot, code] : {std::pair{0, 7}, {21, 7}, {1, 0}, {1, 301}, {-1, 7}}) {
        AppState s = WithLibrary();
        const KyuyoTable before = s.KyuyoTable;
        EXPECT_FALSE(PutFeedInSlot(s, slot, code)) << slot << " " << code;
        // The loop begins at the unused entry 0, where a write for slot 0 would land.
        for (int n = 0; n <= kSlots; ++n) EXPECT_EQ(s.KyuyoTable[n].Value, before[n].Value) << n;
        EXPECT_FALSE(s.SekkeiChanged);
    }
}

TEST(EmptySlot, TakesTheFeedOutAndLeavesThePackage) {
    AppState s = WithLibrary();
    // At 600 yen for 20 kg, the 6 kg of hay cost 180 yen. Emptying the slot must take those 180
    // out of the ration cost although the package itself stays.
    s.CostTable[1] = {20, 600};
    ASSERT_TRUE(EmptySlot(s, 1));
    EXPECT_TRUE(s.KyuyoTable[1].Name.empty());
    EXPECT_FALSE(s.KyuyoTable[1].HasFeed());
    // The loop goes on to Amount, past the library values, because an amount left behind would
    // still be fed and paid for.
    for (int i = 1; i <= Amount; ++i) EXPECT_EQ(s.KyuyoTable[1].Value[i], 0) << i;
    EXPECT_EQ(s.CostTable[1].PackSize, 20);
    EXPECT_EQ(s.CostTable[1].PackPrice, 600);
    EXPECT_FALSE(s.SekkeiChanged);
    // With no amount left the package costs nothing: only the concentrate's 100 yen remains.
    CalcRation(s);
    EXPECT_EQ(s.RatioList[0], 100);
    EXPECT_EQ(s.KyuyoTable[11].Name, "配合飼料");
    EXPECT_FALSE(EmptySlot(s, 0));
    EXPECT_FALSE(EmptySlot(s, 21));
}

TEST(SwapFeeds, ExchangesTwoLibraryPositions) {
    AppState s = WithLibrary();
    const FoodRecord seven = s.FoodTable[7], eight = s.FoodTable[8];
    ASSERT_TRUE(SwapFeeds(s, 7, 8));
    EXPECT_EQ(s.FoodTable[7], eight);
    EXPECT_EQ(s.FoodTable[8], seven);
    EXPECT_TRUE(s.FoodChanged);

    // A second state is needed because the successful swap has already set FoodChanged in the
    // first. In each refused pair one position is valid, so both must be checked before either
    // record is touched.
    AppState t = WithLibrary();
    const FoodTable before = t.FoodTable;
    EXPECT_FALSE(SwapFeeds(t, 1, 0));
    EXPECT_FALSE(SwapFeeds(t, 300, 301));
    EXPECT_EQ(t.FoodTable, before);
    EXPECT_FALSE(t.FoodChanged);
}

TEST(FindFood, NullOutsideTheCodes) {
    AppState s = WithLibrary();
    // Comparing addresses proves that the result points into the table itself and not at a copy.
    EXPECT_EQ(FindFood(s.FoodTable, 7), &s.FoodTable[7]);
    EXPECT_EQ(FindFood(std::as_const(s.FoodTable), 300), &s.FoodTable[300]);
    for (int code : {0, -1, 301}) EXPECT_EQ(FindFood(s.FoodTable, code), nullptr) << code;
}

// Slots count from 1 and rows from 0, ten rows to a grid: slot 14 is grid 2, row 3.
TEST(SlotCells, EverySlotHasOneCellAndBack) {
    EXPECT_EQ(SlotOfCell(1, 0), 1);
    EXPECT_EQ(SlotOfCell(1, 9), 10);
    EXPECT_EQ(SlotOfCell(2, 0), 11);
    EXPECT_EQ(SlotOfCell(2, 9), 20);
    EXPECT_EQ(CellOfSlot(10), (SlotCell{1, 9}));
    EXPECT_EQ(CellOfSlot(11), (SlotCell{2, 0}));
    for (int n = 1; n <= kSlots; ++n) {
        const SlotCell c = CellOfSlot(n);
        EXPECT_EQ(SlotOfCell(c.Grid, c.Row), n);
        EXPECT_EQ(c.Grid == 1, n <= 10) << "the basal ration is the left grid";
    }
}

TEST(EnergyOfTdn, TwoDecimalsTiesToEven) {
    const struct {
        double tdn, de, me;
    } cases[] = {{70, 3.09, 2.53}, {0, 0, 0}, {50, 2.20, 1.81}, {110, 4.85, 3.98}, {72.5, 3.20, 2.62}};
    for (const auto& c : cases) {
        const EnergyValues e = EnergyOfTdn(c.tdn);
        EXPECT_DOUBLE_EQ(e.DE, c.de) << c.tdn;
        EXPECT_DOUBLE_EQ(e.ME, c.me) << c.tdn;
    }
}

// EXPECT_EQ compares floats exactly, so the result has to be the very float nearest to a
// one-decimal number.
TEST(MilkOfCalfWeeks, FallsWithTheCalfsAge) {
    const struct {
        double weeks;
        float milk;
    } cases[] = {{0, 7.6f}, {4, 7.0f}, {10, 5.9f}, {40, 0.8f}, {1, 7.5f}};
    for (const auto& c : cases) EXPECT_EQ(MilkOfCalfWeeks(c.weeks), c.milk) << c.weeks;
}

TEST(RationCost, ReadsOnlyAndCalcRationStoresIt) {
    AppState s = test::WorkedExample();
    s.CostTable[1] = {20, 600};
    // The call goes through a const reference, so it compiles only while RationCost needs no write
    // access. Hay at 600 / 20 x 6 = 180 yen and the concentrate's 100 make 280.
    const AppState& view = s;
    EXPECT_FLOAT_EQ(RationCost(view), 280);
    EXPECT_EQ(s.RatioList[0], 0) << "nothing written";
    CalcRation(s);
    EXPECT_FLOAT_EQ(static_cast<float>(s.RatioList[0]), 280);
}

TEST(NutrientTable, EachSpellingOncePerValue) {
    // Every column names twelve different values, and the spaced and keyed spellings differ
    // only by blanks.
    for (auto column : {&NutrientName::Key, &NutrientName::Spaced, &NutrientName::Json}) {
        // A new set for each column: a spelling may recur in another column but not within its
        // own, where insert reports the duplicate.
        std::set<std::string> seen;
        for (int i = 1; i <= kFoodValues; ++i) EXPECT_TRUE(seen.insert(kNutrientTable[i].*column).second) << i;
    }
    for (int i = 1; i <= kFoodValues; ++i) {
        std::string spaced = kNutrientTable[i].Spaced;
        std::erase(spaced, ' ');
        EXPECT_EQ(spaced, kNutrientTable[i].Key) << i;
        std::string head = kNutrientTable[i].RowHead;
        std::erase(head, ' ');
        // Row heads exist for the first kNutrients values only; the ones after them must be empty.
        EXPECT_EQ(head, i <= kNutrients ? kNutrientTable[i].Key : "") << i;
    }
    EXPECT_STREQ(kNutrientTable[DM].RowHead, " D M");
    EXPECT_STREQ(kNutrientTable[P].RowHead, "  P");
    EXPECT_STREQ(kNutrientTable[CF].Spaced, "C F");
    EXPECT_STREQ(kNutrientTable[Price].Json, "price");
}

TEST(HojoRowNames, EachSpellingIsTheKeyWithBlanks) {
    for (int row = HojoNR; row <= HojoDCPW; ++row) {
        // The variable json starts as a copy of Key and must equal Json once the slash is gone:
        // "DCP/ W" without its blank is the key "DCP/W", and without the slash "DCPW".
        std::string cell = kHojoRowNames[row].Cell, printed = kHojoRowNames[row].Printed, json = kHojoRowNames[row].Key;
        for (std::string* s : {&cell, &printed}) std::erase(*s, ' ');
        std::erase(json, '/');
        EXPECT_EQ(cell, kHojoRowNames[row].Key) << row;
        EXPECT_EQ(printed, kHojoRowNames[row].Key) << row;
        EXPECT_EQ(json, kHojoRowNames[row].Json) << row;
    }
    EXPECT_STREQ(kHojoRowNames[HojoNR].Cell, " N  R");
    EXPECT_STREQ(kHojoRowNames[HojoDCPW].Cell, "DCP/ W");
}

TEST(ReferenceRanges, TextsAsTheTablesShowThem) {
    // Row 0 and column 0 are fillers, since rows and parts count from 1. Each range is 11
    // characters wide, the blank one too, which keeps the cells aligned.
    const char* expected[5][4] = {
        {},
        {"", "( 9.2-12.8)", "( 4.1- 5.7)", "( 8.1-10.3)"},
        {"", "( 1.7- 2.1)", "( 0.2- 0.6)", "( 1.9- 2.5)"},
        {"", "( 0.9- 1.3)", "(    -    )", "(    -    )"},
        {"", "(    -    )", "(12.8-13.8)", "(    -    )"},
    };
    for (int row = HojoNR; row <= HojoDCPW; ++row)
        for (int part = BasalPart; part <= WholePart; ++part)
            EXPECT_EQ(ReferenceRangeText(row, part), expected[row][part]) << row << " " << part;
}

TEST(Precision, SingleResultsShowSevenDigits) {
    for (int i = 0; i <= 13; ++i) EXPECT_EQ(RatioDigits(i), i == 0 || i == 3 ? 7 : 15) << i;
    for (int part = 1; part <= 3; ++part)
        for (int col = 1; col <= 4; ++col) EXPECT_EQ(IsSingleNr(part, col), part == 2 && col == 1);
    // The production NR is a float: 15 digits would show its binary tail.
    AppState s;
    // Rounded straight from the double this would read 1.00. Taken to seven digits first it is
    // 1.005, which then rounds to 1.01.
    s.NrTable[ProductionPart][HojoNR] = static_cast<double>(1.005f); // 1.00499999523...
    EXPECT_EQ(HojoCellText(s, HojoNR, ProductionPart), "1.01( 4.1- 5.7)");
}

} // namespace
} // namespace zkt
