// SPDX-License-Identifier: MIT
// The two printouts on the recording target: every item at its column.
#include "calc/CalcRation.h"
#include "print/Printouts.h"
#include "print/RecordingTarget.h"
#include "tests/WorkedExample.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace zkt;
using namespace zkt::test;

namespace {

std::string S(const QString& q) { return q.toStdString(); }

AppState Worked() {
    AppState s = WorkedExample();
    CalcRation(s);
    s.PrintHeader = {"2024", "05", "01", "山田"};
    s.CurUserName = "佐藤";
    return s;
}

RecordingTarget Result(AppState s) {
    RecordingTarget t;
    PrintResult(s, t, kPaperTitleSize, kPaperBodySize);
    return t;
}

RecordingTarget Seibun(const AppState& s) {
    RecordingTarget t;
    PrintSeibun(s, t, kPaperTitleSize, kPaperBodySize);
    return t;
}

// The first line that begins with `head` once its leading blanks are dropped.
std::size_t LineOf(const RecordingTarget& t, const QString& head, std::size_t from = 0) {
    for (std::size_t i = from; i < t.Lines().size(); ++i)
        if (t.Text(i).trimmed().startsWith(head)) return i;
    ADD_FAILURE() << "no line begins with " << S(head);
    return 0;
}

bool IsDashes(const QString& text, int from, int count) {
    return text == QString(from - 1, QLatin1Char(' ')) + QString(count, QLatin1Char('-'));
}

const QString kHeader = QStringLiteral("  2024年05月01日      山田  様      設計:佐藤 (By ZKT WIN)");

TEST(PrintResult, HeadTitleAndCowOfTheWorkedExample) {
    const RecordingTarget t = Result(Worked());
    EXPECT_EQ(S(t.Text(0)), S(kHeader));
    EXPECT_EQ(t.Text(1), QString());
    EXPECT_EQ(t.Text(2), QString());
    // The title after 40 blanks of the body font, bold, in the title's size, and the two
    // empty lines after it in that size too.
    const auto& title = t.Lines()[3].Items.at(0);
    EXPECT_EQ(S(title.Text), "和牛飼料計算");
    EXPECT_TRUE(title.Bold);
    EXPECT_EQ(title.Points, 13);
    EXPECT_DOUBLE_EQ((title.Column - 1) * 13 / 2, 40 * 9.75 / 2);
    for (int line : {3, 4, 5}) EXPECT_EQ(t.Lines()[line].Points, 13) << line;
    EXPECT_EQ(t.Lines()[6].Points, 9.75);
    EXPECT_FALSE(t.Lines()[6].Items.at(0).Bold);
    EXPECT_EQ(S(t.Text(6)), "     体重 :  500 kg       3  産");
    EXPECT_EQ(S(t.FontName()), "ＭＳ ゴシック");
}

TEST(PrintResult, FeedLinesInTwoHalvesAndTheCost) {
    const RecordingTarget t = Result(Worked());
    EXPECT_EQ(S(t.Text(9)), "       飼  料  名                      kg                 飼  料  名                    kg");
    EXPECT_TRUE(t.Text(10).startsWith(QStringLiteral("  ") + QString(42, QLatin1Char('-')) + QString(7, QLatin1Char(' ')) +
                                      QString(42, QLatin1Char('-'))));
    // Left amount ends in column 43, the right half starts at 53 and ends in 92.
    const auto& items = t.Lines()[11].Items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(S(items[0].Text), "乾草");
    EXPECT_EQ(items[0].Column, 4);
    EXPECT_EQ(S(items[1].Text), "6.00");
    EXPECT_EQ(items[1].Column, 40);
    EXPECT_EQ(S(items[2].Text), "配合飼料");
    EXPECT_EQ(items[2].Column, 53);
    EXPECT_EQ(S(items[3].Text), "2.00");
    EXPECT_EQ(items[3].Column, 89);
    EXPECT_EQ(t.Text(12), t.Text(10));
    // "１日 280.0 円": ten characters from column 80, its last in column 92.
    const auto& cost = t.Lines()[13].Items.at(0);
    EXPECT_EQ(S(cost.Text), "１日 280.0 円");
    EXPECT_EQ(cost.Column, 80);
    EXPECT_EQ(cost.Column + RecordingTarget::Columns(cost.Text) - 1, 92);
    EXPECT_EQ(t.Text(14), QString());
    EXPECT_EQ(t.Text(15), QString());
}

// Requirement and supply (rule A), sufficiency and content in DM (rule B): every decimal
// point of the four rows stands in column 9 + 10 n.
TEST(PrintResult, DecimalPointsOfTheNutrientRowsAligned) {
    const RecordingTarget t = Result(Worked());
    const std::size_t heads = LineOf(t, QStringLiteral("D M"));
    EXPECT_EQ(S(t.Text(heads)),
              "                 D M      C P       DCP       TDN       D E       M E       Ca        P");
    EXPECT_TRUE(IsDashes(t.Text(heads + 1), 3, 90));
    const char* rows[] = {"要求量", "給与量", "充足率", "DM含量"};
    for (int r = 0; r < 4; ++r) {
        const auto& items = t.Lines()[heads + 2 + r].Items;
        ASSERT_EQ(S(items.at(0).Text), rows[r]);
        EXPECT_EQ(items[0].Column, 4);
        const int first = r == 3 ? 2 : 1; // no DM in DM
        ASSERT_EQ(items.size(), static_cast<std::size_t>(1 + 9 - first)) << rows[r];
        for (std::size_t i = 1; i < items.size(); ++i) {
            const int n = first + static_cast<int>(i) - 1;
            EXPECT_EQ(items[i].Column + items[i].Text.indexOf(QLatin1Char('.')), 9 + 10 * n)
                << rows[r] << " " << S(items[i].Text);
        }
    }
    // The worked values: 6.92 kg, 620 g and 18.4 Mcal of supply, 105.5 % of DM.
    const auto& supply = t.Lines()[heads + 3].Items;
    EXPECT_EQ(S(supply[1].Text), "6.92");
    EXPECT_EQ(S(supply[2].Text), "620.0");
    EXPECT_EQ(S(supply[5].Text), "18.4");
    EXPECT_EQ(S(t.Lines()[heads + 4].Items[1].Text), "105.5 ");
    EXPECT_EQ(S(t.Lines()[heads + 5].Items[4].Text), "2.7 "); // DE in DM, Mcal/kg
    EXPECT_TRUE(IsDashes(t.Text(heads + 6), 3, 90));
    EXPECT_EQ(t.Lines()[heads + 7].Items.at(0).Column, 49);
    EXPECT_EQ(S(t.Lines()[heads + 7].Items[0].Text), "( DM,TDN:kg   CP,DCP,Ca,P:g   DE,ME:Mcal )");
}

struct RuleCase {
    const char* name;
    int row;    // ResultTable column: 1 requirement (rule A), 3 sufficiency (rule B)
    double value;
    const char* printed;
};

class PrintResultRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PrintResultRules, PrintsWithItsPointInColumn) {
    const RuleCase& c = GetParam();
    AppState s = Worked();
    s.ResultTable[2][c.row] = c.value; // CP: the point in column 29
    const RecordingTarget t = Result(s);
    const std::size_t line = LineOf(t, c.row == 1 ? QStringLiteral("要求量") : QStringLiteral("充足率"));
    const auto& item = t.Lines()[line].Items.at(2);
    EXPECT_EQ(S(item.Text), c.printed);
    EXPECT_EQ(item.Column + item.Text.indexOf(QLatin1Char('.')), 29);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrintResultRules,
    ::testing::Values(RuleCase{"requirement_12_3_one_decimal", 1, 12.3, "12.3"},
                      RuleCase{"requirement_5_as_5_0", 1, 5, "5.0"},
                      RuleCase{"requirement_two_decimals_kept", 1, 522.66, "522.66"},
                      RuleCase{"requirement_0", 1, 0, "0.0"},
                      RuleCase{"requirement_four_digits", 1, 1234.5, "1234.5"},
                      RuleCase{"sufficiency_100", 3, 100, "100.0 "},
                      RuleCase{"sufficiency_0", 3, 0, "0.0 "},
                      RuleCase{"sufficiency_1234_5_all_digits", 3, 1234.5, "1234.5 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintResult, FibreAndRatioLinesWithTheirRanges) {
    const RecordingTarget t = Result(Worked());
    const std::size_t fibre = LineOf(t, QStringLiteral("CF/DM"));
    EXPECT_EQ(S(t.Text(fibre)), "      CF/DM : 28.32    ADF/DM : 34.1    NDF/DM : 60.12");
    EXPECT_EQ(t.Text(fibre + 1), QString());
    EXPECT_EQ(t.Text(fibre + 2), QString());
    EXPECT_EQ(S(t.Text(fibre + 3)), "                   基 礎               生 産               合 計");
    EXPECT_TRUE(IsDashes(t.Text(fibre + 4), 3, 71));
    const char* ratios[] = {
        "   N R         17.40 ( 9.2-12.8)   04.76 ( 4.1- 5.7)   09.50 ( 8.1-10.3)",
        "   DM/BW       01.03 ( 1.7- 2.1)   00.35 ( 0.2- 0.6)   01.38 ( 1.9- 2.5)",
        "   TDN/BW      00.55 ( 0.9- 1.3)   00.29 (    -    )   00.84 (    -    )",
        "   DCP/W       02.50 (    -    )   12.50 (12.8-13.8)   05.00 (    -    )",
    };
    for (int r = 0; r < 4; ++r) EXPECT_EQ(S(t.Text(fibre + 5 + r)), ratios[r]);
    EXPECT_TRUE(IsDashes(t.Text(fibre + 9), 3, 71));
    EXPECT_EQ(t.Lines().size(), fibre + 10);
}

// A farmer and a designer of 20 full-width characters need about 130 columns where A4
// portrait holds 110 in the body font: the designer's name gives way behind an ellipsis,
// and nothing else of the first line is lost, on both printouts.
TEST(PrintHead, LongNamesKeepTheWholeFirstLineOnThePage) {
    const double portrait = 10772, landscape = 15705;
    const struct {
        const char* name;
        const char* designer;
        double width;
        const char* printed;
    } cases[] = {
        {"10 full-width fit", "一二三四五六七八九十", portrait, "設計:一二三四五六七八九十 (By ZKT WIN)"},
        {"11 are cut to 9", "一二三四五六七八九十壱", portrait, "設計:一二三四五六七八九… (By ZKT WIN)"},
        {"20 are cut to 9", "一二三四五六七八九十壱弐参四五六七八九十", portrait,
         "設計:一二三四五六七八九… (By ZKT WIN)"},
        {"a blank before the cut goes", "一二三四五六七八九 十十", portrait, "設計:一二三四五六七八九… (By ZKT WIN)"},
        {"20 half-width fit", "ABCDEFGHIJKLMNOPQRST", portrait, "設計:ABCDEFGHIJKLMNOPQRST (By ZKT WIN)"},
        {"landscape holds 20 full-width", "一二三四五六七八九十壱弐参四五六七八九十", landscape,
         "設計:一二三四五六七八九十壱弐参四五六七八九十 (By ZKT WIN)"},
    };
    AppState s = Worked();
    s.PrintHeader.Name = "あいうえおかきくけこさしすせそたちつてと";
    const QString lead = QStringLiteral("  2024年05月01日      あいうえおかきくけこさしすせそたちつてと  様      ");
    for (const auto& c : cases) {
        s.CurUserName = c.designer;
        for (const bool seibun : {false, true}) {
            RecordingTarget t(c.width);
            if (seibun) PrintSeibun(s, t, kPaperTitleSize, kPaperBodySize);
            else PrintResult(s, t, kPaperTitleSize, kPaperBodySize);
            EXPECT_EQ(S(t.Text(0)), S(lead + QString::fromUtf8(c.printed))) << c.name << (seibun ? ", composition" : "");
            EXPECT_LE(RecordingTarget::Columns(t.Text(0)) * kPaperBodySize / 2 * 20, c.width) << c.name;
        }
    }
}

TEST(PrintResult, EmptyRationPrintsTheRulesTogetherAndNoCost) {
    AppState s;
    s.Cow = {450, 2, 0, 0, 0};
    CalcRation(s);
    const RecordingTarget t = Result(s);
    EXPECT_EQ(S(t.Text(6)), "     体重 :  450 kg       2  産");
    EXPECT_EQ(t.Text(11), t.Text(10)); // the two rules, nothing between them
    EXPECT_EQ(t.Text(12), QString()); // no cost line: the two empty lines follow directly
    EXPECT_EQ(t.Text(13), QString());
    EXPECT_TRUE(t.Text(14).trimmed().startsWith(QStringLiteral("D M")));
    // No name: the date and the designer with the two runs of six blanks between them.
    EXPECT_EQ(S(t.Text(0)), "  年月日            設計: (By ZKT WIN)");
}

struct CowCase {
    const char* name;
    CowStates cow;
    const char* line;
};

class PrintResultCow : public ::testing::TestWithParam<CowCase> {};

TEST_P(PrintResultCow, CowLine) {
    AppState s = Worked();
    s.Cow = GetParam().cow;
    CalcRation(s);
    EXPECT_EQ(S(Result(s).Text(6)), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cows, PrintResultCow,
    ::testing::Values(CowCase{"weight_and_parity_only", {500, 3, 0, 0, 0}, "     体重 :  500 kg       3  産"},
                      CowCase{"milk_and_pregnancy", {480.5, 4, 7.5, 1, 0},
                              "     体重 :  480.5 kg       4  産      乳量 :  7.5 kg      妊娠末期"},
                      CowCase{"gain_0_5_as_point_5", {300, 0, 0, 0, 0.5f},
                              "     体重 :  300 kg       0  産      増体量 :  .5 kg/day"},
                      CowCase{"everything", {350, 1, 0.6, 1, 0.25f},
                              "     体重 :  350 kg       1  産      乳量 :  .6 kg      妊娠末期      増体量 :  .25 kg/day"},
                      // A gain the calculation ignores for a parous cow is not printed: an empty
                      // design read gives DG 3 whatever the parity.
                      CowCase{"gain_of_an_empty_design_at_parity_3", {600, 3, 0, 0, 3.0f}, "     体重 :  600 kg       3  産"},
                      CowCase{"gain_at_parity_2", {500, 2, 7.5, 1, 0.5f},
                              "     体重 :  500 kg       2  産      乳量 :  7.5 kg      妊娠末期"},
                      CowCase{"gain_at_parity_1_5", {500, 1.5, 0, 0, 0.5f}, "     体重 :  500 kg       1.5  産"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintResult, FedFeedsCloseUpAndLongNamesPushTheAmountDown) {
    AppState s = Worked();
    // Slot 2 has a feed but nothing fed: left out. Slot 3 has a name of 40 columns that
    // ends in column 43, past the amount's start at 40.
    PutFeed(s, 2, "稲わら  ", {88, 4, 1, 40, 1.8f, 1.5f, 0.2f, 0.1f, 33, 40, 65, 20}, 0);
    PutFeed(s, 3, "ああああああああああああああああああああ", {88, 4, 1, 40, 1.8f, 1.5f, 0.2f, 0.1f, 33, 40, 65, 20}, 1.25f);
    PutFeed(s, 12, "大豆粕\t", {88, 44, 40, 78, 3.4f, 2.8f, 0.3f, 0.6f, 6, 9, 14, 80}, 0.5f);
    CalcRation(s);
    const RecordingTarget t = Result(s);
    EXPECT_EQ(S(t.Lines()[11].Items[0].Text), "乾草");
    // The second fed feed of each half is on the second line: slot 3 and slot 12.
    const auto& second = t.Lines()[12].Items;
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Column, 4);
    const auto& pushed = t.Lines()[13].Items;
    ASSERT_EQ(pushed.size(), 3u);
    EXPECT_EQ(S(pushed[0].Text), "1.25");
    EXPECT_EQ(pushed[0].Column, 40);
    EXPECT_EQ(S(pushed[1].Text), "大豆粕"); // the tab after the name is not printed
    EXPECT_EQ(pushed[1].Column, 53);
    EXPECT_EQ(S(pushed[2].Text), "0.50");
    EXPECT_EQ(pushed[2].Column, 89);
    EXPECT_EQ(t.Text(14), t.Text(10));
}

TEST(PrintResult, RightHalfAloneStartsAtColumn53) {
    AppState s = WorkedExample();
    s.KyuyoTable[1] = {};
    CalcRation(s);
    const RecordingTarget t = Result(s);
    ASSERT_EQ(t.Lines()[11].Items.size(), 2u);
    EXPECT_EQ(S(t.Lines()[11].Items[0].Text), "配合飼料");
    EXPECT_EQ(t.Lines()[11].Items[0].Column, 53);
}

// Composition printout.

AppState SeibunState() {
    AppState s = Worked();
    PutFeed(s, 5, "ビタミン剤", {95, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500}, 0); // fed 0: printed
    PutFeed(s, 7, "水", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 20);            // DM 0: not printed
    return s;
}

TEST(PrintSeibun, HeadAndColumnHeaders) {
    const RecordingTarget t = Seibun(SeibunState());
    EXPECT_EQ(S(t.Text(0)), S(kHeader));
    const auto& title = t.Lines()[3].Items.at(0);
    EXPECT_EQ(S(title.Text), "給与飼料成分");
    EXPECT_TRUE(title.Bold);
    EXPECT_DOUBLE_EQ((title.Column - 1) * 13 / 2, 44 * 9.75 / 2);
    EXPECT_EQ(t.Lines()[5].Points, 13);
    const auto& heads = t.Lines()[6].Items;
    ASSERT_EQ(heads.size(), 12u);
    EXPECT_EQ(S(heads[0].Text), "飼  料  名");
    EXPECT_EQ(heads[0].Column, 8);
    const char* names[] = {"D M", "C P", "DCP", "TDN", "D E", "M E", "Ca", "P", "C F", "ADF", "NDF"};
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(S(heads[k].Text), names[k - 1]);
        EXPECT_EQ(heads[k].Column, 40 + 6 * (k - 1));
    }
    EXPECT_TRUE(IsDashes(t.Text(7), 3, 102));
}

TEST(PrintSeibun, FeedsInSlotOrderEveryValueEndingInItsColumn) {
    const RecordingTarget t = Seibun(SeibunState());
    // Slots 1, 5 and 11, each followed by an empty line; the DM-0 slot 7 is left out.
    const char* names[] = {"乾草", "ビタミン剤", "配合飼料"};
    for (int r = 0; r < 3; ++r) {
        const auto& items = t.Lines()[8 + 2 * r].Items;
        ASSERT_EQ(items.size(), 12u) << r;
        EXPECT_EQ(S(items[0].Text), names[r]);
        EXPECT_EQ(items[0].Column, 4);
        for (int k = 1; k <= 11; ++k)
            EXPECT_EQ(items[k].Column + items[k].Text.size() - 1, 43 + 6 * (k - 1)) << names[r] << " " << k;
        EXPECT_EQ(t.Text(9 + 2 * r), QString());
    }
    // Hay: 86.0 5.0 2.5 46.0 2.00 1.60 0.30 0.20 30.0 36.0 61.0; zeros as 0.0 and 0.00.
    const char* hay[] = {"86.0", "5.0", "2.5", "46.0", "2.00", "1.60", "0.30", "0.20", "30.0", "36.0", "61.0"};
    const char* vitamin[] = {"95.0", "0.0", "0.0", "0.0", "0.00", "0.00", "0.00", "0.00", "0.0", "0.0", "0.0"};
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(S(t.Lines()[8].Items[k].Text), hay[k - 1]);
        EXPECT_EQ(S(t.Lines()[10].Items[k].Text), vitamin[k - 1]);
    }
    EXPECT_TRUE(IsDashes(t.Text(14), 3, 102));
    EXPECT_EQ(t.Lines()[15].Items.at(0).Column, 54);
    EXPECT_EQ(S(t.Lines()[15].Items[0].Text), "( Ca,P : DM %,   DE,ME : Mcal/kg,   他は原物中 % )");
    EXPECT_EQ(t.Lines().size(), 16u);
}

TEST(PrintSeibun, EmptyRationAndALongName) {
    AppState s = Worked();
    s.KyuyoTable = {};
    RecordingTarget empty = Seibun(s);
    EXPECT_TRUE(IsDashes(empty.Text(7), 3, 102));
    EXPECT_TRUE(IsDashes(empty.Text(8), 3, 102));
    EXPECT_EQ(empty.Lines().size(), 10u);

    // 19 full-width characters from column 4 reach column 41, past the start of "86.0".
    PutFeed(s, 1, "あいうえおかきくけこさしすせそたちつて", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    const RecordingTarget t = Seibun(s);
    ASSERT_EQ(t.Lines()[8].Items.size(), 1u);
    const auto& pushed = t.Lines()[9].Items;
    ASSERT_EQ(pushed.size(), 11u);
    EXPECT_EQ(S(pushed[0].Text), "86.0");
    EXPECT_EQ(pushed[0].Column, 40);
    EXPECT_EQ(t.Text(10), QString());
}

TEST(RecordingTarget, TabToAColumnAlreadyPassedContinuesOnTheNextLine) {
    RecordingTarget t;
    t.SetFont(QStringLiteral("ＭＳ ゴシック"), 10, false);
    t.Print(QStringLiteral("漢字ab")); // columns 1 to 6
    t.Tab(7);                           // just reached: same line
    t.Print(QStringLiteral("x"));
    t.Tab(5); // passed
    t.Print(QStringLiteral("y"));
    t.EndLine();
    ASSERT_EQ(t.Lines().size(), 2u);
    EXPECT_EQ(S(t.Text(0)), "漢字abx");
    EXPECT_EQ(S(t.Text(1)), "    y");
}

} // namespace

// A feed name from a design file with a line break, a tab or an escape prints on its own
// line with each control character as "?", in both printouts.
TEST(Printouts, ControlCharactersInANamePrintAsQuestionMarks) {
    AppState s = Worked();
    PutFeed(s, 2, "稲\r\nわら", {88, 4, 1, 40, 1.8f, 1.5f, 0.2f, 0.1f, 33, 40, 65, 20}, 1);
    PutFeed(s, 12, "\x1b[2J赤\t豆", {88, 44, 40, 78, 3.4f, 2.8f, 0.3f, 0.6f, 6, 9, 14, 80}, 0.5f);
    CalcRation(s);
    for (const RecordingTarget& t : {Result(s), Seibun(s)}) {
        QStringList texts;
        for (std::size_t i = 0; i < t.Lines().size(); ++i) texts << t.Text(i);
        const QString all = texts.join(QLatin1Char('|'));
        EXPECT_TRUE(all.contains(QStringLiteral("稲??わら"))) << S(all);
        EXPECT_TRUE(all.contains(QStringLiteral("?[2J赤?豆"))) << S(all);
        for (QChar c : all) EXPECT_FALSE(c.category() == QChar::Other_Control) << int(c.unicode());
    }
}
