// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"
#include "calc/ResultText.h"
#include "WorkedExample.h"

#include <gtest/gtest.h>

using namespace zkt;

namespace {

// A cow of 500 kg in parity 3 with no milk, no gain and no feeds. Nothing is calculated yet: the
// test calls CalcRation itself.
AppState CaseA() {
    AppState s;
    s.Cow = {500, 3, 0, 0, 0};
    return s;
}

// The shared example holds inputs only. The texts are read from the stored results, so CalcRation
// has to run before any of them is asked for.
AppState WorkedExample() {
    AppState s = test::WorkedExample();
    CalcRation(s);
    return s;
}

} // namespace

TEST(ResultText, FirstRunEmptyRation) {
    AppState s = CaseA();
    CalcRation(s);
    const char* req[] = {"6.56kg", "522.7 g ", "247.5 g ", "3.21kg", "14.16Mcal", "11.61Mcal", "15.4 g ", "16.5 g "};
    // With no feed the supply and the dry matter are both 0. The ratios built on them must come
    // out as zeros and not as the text of a division by zero.
    const char* sup[] = {"0.00kg", "0.0 g ", "0.0 g ", "0.00kg", "0.00Mcal", "0.00Mcal", "0.0 g ", "0.0 g "};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(ResultCellText(s, r, 1), req[r - 1]) << r;
        EXPECT_EQ(ResultCellText(s, r, 2), sup[r - 1]) << r;
        EXPECT_EQ(ResultCellText(s, r, 3), "0.0%") << r;
        // The fourth column is the content in the dry matter, so the dry matter row itself has
        // none. The energy rows 5 and 6 are given per kg, the others in percent.
        EXPECT_EQ(ResultCellText(s, r, 4), r == 1 ? "" : (r == 5 || r == 6) ? "0.0/kg" : "0.0%  ") << r;
    }
    const char* second[] = {"0.00 ", "0.00%", "0.00%", "0.00%", "0.00%", "0.00%", "0.0"};
    for (int r = 0; r <= 6; ++r) EXPECT_EQ(Result2CellText(s, r), second[r]) << r;
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(KyuyoNameText(s, n), "");
        EXPECT_EQ(KyuyoAmountText(s, n), "");
    }
}

TEST(ResultText, WorkedExample) {
    AppState s = WorkedExample();
    EXPECT_EQ(ResultCellText(s, 1, 1), "6.56kg");
    EXPECT_EQ(ResultCellText(s, 1, 2), "6.92kg");
    EXPECT_EQ(ResultCellText(s, 1, 3), "105.5%");
    EXPECT_EQ(ResultCellText(s, 1, 4), "");
    EXPECT_EQ(ResultCellText(s, 5, 1), "14.16Mcal");
    EXPECT_EQ(ResultCellText(s, 5, 2), "18.40Mcal");
    // The percentage is taken from unrounded values: the two texts shown, 18.40 / 14.16, would
    // give 129.9%. For dry matter they do agree, 6.92 / 6.56 = 105.5%.
    EXPECT_EQ(ResultCellText(s, 5, 3), "130.0%");
    EXPECT_EQ(ResultCellText(s, 5, 4), "2.7/kg");
    EXPECT_EQ(ResultCellText(s, 7, 4), "0.4%  ");
    const char* second[] = {"9.50 ", "1.38%", "74.57%", "28.32%", "34.10%", "60.12%", "280.0"};
    for (int r = 0; r <= 6; ++r) EXPECT_EQ(Result2CellText(s, r), second[r]) << r;
    EXPECT_EQ(HojoCellText(s, 1, 1), "17.40( 9.2-12.8)");
    EXPECT_EQ(HojoCellText(s, 1, 2), "4.76( 4.1- 5.7)");
    EXPECT_EQ(HojoCellText(s, 2, 2), "0.35( 0.2- 0.6)");
    EXPECT_EQ(HojoCellText(s, 3, 1), "0.55( 0.9- 1.3)");
    EXPECT_EQ(HojoCellText(s, 4, 2), "12.50(12.8-13.8)");
    EXPECT_EQ(HojoCellText(s, 4, 3), "5.00(    -    )");
}

TEST(ResultText, FedFeedColumns) {
    AppState s = WorkedExample();
    EXPECT_EQ(KyuyoNumberText(1), "01");
    EXPECT_EQ(KyuyoNumberText(20), "20");
    EXPECT_EQ(KyuyoNameText(s, 1), "乾草");
    EXPECT_EQ(KyuyoAmountText(s, 1), "6.0");
    s.ShowNR = true;
    // The prefix is the feed's NR with one decimal, padded to two whole digits: 17.40 gives [17.4]
    // and 4.76 gives [04.8].
    EXPECT_EQ(KyuyoNameText(s, 1), "[17.4] 乾草");
    EXPECT_EQ(KyuyoNameText(s, 11), "[04.8] 配合飼料");
    EXPECT_EQ(KyuyoAmountText(s, 11), "2.0");

    // A feed without an amount shows its name only; a slot whose DM is 0 shows no name.
    s.KyuyoTable[11].Value[Amount] = 0;
    EXPECT_EQ(KyuyoAmountText(s, 11), "");
    EXPECT_EQ(KyuyoNameText(s, 11), "[04.8] 配合飼料");
    // Name and amount are decided separately: DM 0 hides the name, yet the 6.0 stays visible.
    s.KyuyoTable[1].Value[DM] = 0;
    EXPECT_EQ(KyuyoNameText(s, 1), "");
    EXPECT_EQ(KyuyoAmountText(s, 1), "6.0");

    // One decimal is the minimum and two are the maximum, so 12 gains a zero and 1.126 is rounded
    // to 1.13.
    const struct { float amount; const char* text; } amounts[] = {{2.25f, "2.25"}, {1.126f, "1.13"}, {12, "12.0"}};
    for (const auto& a : amounts) {
        s.KyuyoTable[2].Value[Amount] = a.amount;
        EXPECT_EQ(KyuyoAmountText(s, 2), a.text);
    }
}

TEST(ResultText, LargeSufficiencyKeepsAllDigits) {
    AppState s = WorkedExample();
    // Set after CalcRation, because another calculation would overwrite it. Four whole digits must
    // neither be cut nor switch to another notation.
    s.ResultTable[3][3] = 1234.54;
    EXPECT_EQ(ResultCellText(s, 3, 3), "1234.5%");
}
