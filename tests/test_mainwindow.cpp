// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "state/Numbers.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "ui/main/FrmMain.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/LineControl.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <memory>

using namespace zkt;
using namespace zkt::test;

namespace {

// Both ends are included, so 1 to 8 skips the header row of GrdResult, while 0 to 9 takes a whole
// headerless ration grid. A range with from above to gives an empty list.
QStringList Column(const Grid* g, int col, int from, int to) {
    QStringList out;
    for (int r = from; r <= to; ++r) out << g->TextMatrix(r, col);
    return out;
}

// Turns UTF-8 literals into the list type Column returns, so a whole grid column is compared in
// one expectation and a failure prints both lists. Blanks inside the literals count: "522.7 g "
// ends with a space that the cell must have too.
QStringList L(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

// The worked ration in the slots of the window's state.
void PutWorkedExample(AppState& s) {
    // Only the ration and the prices are taken over. The cow stays the one Start() loaded, which
    // is why the requirement column reads the same before and after, for example 6.56kg of DM.
    const AppState w = WorkedExample();
    s.KyuyoTable = w.KyuyoTable;
    s.CostTable = w.CostTable;
}

} // namespace

TEST_F(MainWindowTest, LoadShowsTheDefaultCowAndTheEmptyRation) {
    Start();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("和牛飼料計算"));
    EXPECT_EQ(Child<TextBox>(frm.get(), "TxtBW")->text(), QStringLiteral("500"));
    EXPECT_EQ(Child<TextBox>(frm.get(), "TxtSanreki")->text(), QStringLiteral("3"));
    EXPECT_EQ(Child<TextBox>(frm.get(), "TxtMilk")->text(), QStringLiteral("0"));
    EXPECT_FALSE(Child<QCheckBox>(frm.get(), "ChkNin")->isChecked());
    EXPECT_EQ(Child<TextBox>(frm.get(), "TxtDG")->text(), QStringLiteral("0"));
    // The gain box is closed for this cow, whose San is 3. CowFieldsShowTheState covers the values
    // 0 and 1, where it is open.
    EXPECT_FALSE(Child<TextBox>(frm.get(), "TxtDG")->isEnabled());
    EXPECT_EQ(state.CurUserName, "ユーザー");
    EXPECT_EQ(state.CurrentFoodFile, StdStr(File(QStringLiteral("Food.zkf"))));
    EXPECT_EQ(frm->HelpFile(), File(QStringLiteral("zkw.hlp")));

    const Grid* g = Child<Grid>(frm.get(), "GrdResult");
    // Row 0 holds the captions, so the eight nutrient lines are rows 1 to 8. Column 1 is the
    // requirement and is already filled from the default cow; columns 2 to 4 depend on the ration
    // and show zeros.
    EXPECT_EQ(Column(g, 1, 1, 8), L({"6.56kg", "522.7 g ", "247.5 g ", "3.21kg", "14.16Mcal", "11.61Mcal", "15.4 g ", "16.5 g "}));
    EXPECT_EQ(Column(g, 2, 1, 8), L({"0.00kg", "0.0 g ", "0.0 g ", "0.00kg", "0.00Mcal", "0.00Mcal", "0.0 g ", "0.0 g "}));
    EXPECT_EQ(Column(g, 3, 1, 8), QStringList(8, QStringLiteral("0.0%")));
    // The DM line has no DM content of its own, so its cell is blank rather than zero.
    EXPECT_EQ(Column(g, 4, 1, 8), L({"", "0.0%  ", "0.0%  ", "0.0%  ", "0.0/kg", "0.0/kg", "0.0%  ", "0.0%  "}));
    EXPECT_EQ(Column(Child<Grid>(frm.get(), "GrdResult2"), 1, 0, 6), L({"0.00 ", "0.00%", "0.00%", "0.00%", "0.00%", "0.00%", "0.0"}));
    for (int k = 1; k <= 2; ++k) {
        // An unused slot leaves name and amount blank, not "0.0". A null QString compares equal to
        // an empty one, so either kind of blank cell passes.
        EXPECT_EQ(Column(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(k)), 1, 0, 9), QStringList(10, QString()));
        EXPECT_EQ(Column(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(k)), 2, 0, 9), QStringList(10, QString()));
    }
    // Each routine leaves its grids on the top-left cell.
    for (const Grid* grid : {Child<Grid>(frm.get(), "GrdResult"), Child<Grid>(frm.get(), "GrdResult2"), Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1)), Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(2))}) {
        EXPECT_EQ(grid->Row(), 0) << grid->objectName().toStdString();
        EXPECT_EQ(grid->Col(), 0) << grid->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, WorkedExampleInTheGrids) {
    Start();
    PutWorkedExample(state);
    Recalculate();
    const Grid* g = Child<Grid>(frm.get(), "GrdResult");
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    // The DM line can be followed by hand: 6.92 / 6.56 = 1.055, shown as 105.5%.
    EXPECT_EQ((QStringList{g->TextMatrix(1, 1), g->TextMatrix(1, 2), g->TextMatrix(1, 3), g->TextMatrix(1, 4)}),
              L({"6.56kg", "6.92kg", "105.5%", ""}));
    // The share is not worked out from the displayed texts: 18.40 / 14.16 would give 129.9%, while
    // the cell must say 130.0%. Column 4 is the amount per kg of DM given, 18.40 / 6.92 = 2.66,
    // shown as 2.7/kg.
    EXPECT_EQ((QStringList{g->TextMatrix(5, 1), g->TextMatrix(5, 2), g->TextMatrix(5, 3), g->TextMatrix(5, 4)}),
              L({"14.16Mcal", "18.40Mcal", "130.0%", "2.7/kg"}));
    EXPECT_EQ(g->TextMatrix(7, 4), QStringLiteral("0.4%  "));
    // The second line is the DM given over the body weight: 6.92 / 500 = 1.38%. It ties this grid
    // to the default weight of 500 as well as to the ration.
    EXPECT_EQ(Column(Child<Grid>(frm.get(), "GrdResult2"), 1, 0, 6), L({"9.50 ", "1.38%", "74.57%", "28.32%", "34.10%", "60.12%", "280.0"}));

    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1))->TextMatrix(0, 1), QStringLiteral("乾草"));
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1))->TextMatrix(0, 2), QStringLiteral("6.0"));
    // Row 0 of the second grid is slot 11, not slot 2, since slots 1 to 10 fill the first grid.
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(2))->TextMatrix(0, 2), QStringLiteral("2.0"));

    // The NR before each name, through the View menu; nothing else is rewritten.
    Child<Grid>(frm.get(), "GrdResult")->SetTextMatrix(1, 2, QStringLiteral("stale"));
    Child<QAction>(frm.get(), "MnuNR")->trigger();
    EXPECT_TRUE(state.ShowNR);
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1))->TextMatrix(0, 1), QStringLiteral("[17.4] 乾草"));
    // The number in the brackets has two digits before the point, so 4.8 becomes 04.8 and takes
    // the same width as 17.4.
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(2))->TextMatrix(0, 1), QStringLiteral("[04.8] 配合飼料"));
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1))->TextMatrix(0, 2), QStringLiteral("6.0"));
    // The planted text is still there, so the toggle rewrote the ration grids without refilling
    // the result grid. A full calculation would have put 6.92kg back over it.
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult")->TextMatrix(1, 2), QStringLiteral("stale"));
    // The action is checkable, so a second trigger turns the option off again and the bare names
    // must return.
    Child<QAction>(frm.get(), "MnuNR")->trigger();
    EXPECT_FALSE(state.ShowNR);
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(2))->TextMatrix(0, 1), QStringLiteral("配合飼料"));
}

// Which grid and row each slot lands in; the cell texts themselves are the core's.
TEST_F(MainWindowTest, EachSlotInItsGridAndRow) {
    Start();
    // Slots count from 1, and the printed slot number is the same index. Each slot gets a
    // different name and, apart from the empty ones, a different amount, so a slot shown in the
    // wrong place cannot pass by chance.
    for (int n = 1; n <= kSlots; ++n) {
        KyuyoSlot& k = state.KyuyoTable[n];
        k.Name = "飼料" + std::to_string(n);
        k.Value[DM] = 80;
        // Multiples of 0.5 are exact in a float, so the expectation further down can compute the
        // same value again and format it without rounding differences. Slot 5 gets 2.5, slot 6
        // gets 0.
        k.Value[Amount] = n % 3 == 0 ? 0 : 0.5f * n; // every third slot without an amount
    }
    // Called directly, without a calculation, so the grids are filled from KyuyoTable alone.
    frm->ShowKyuyo();
    for (int n = 1; n <= kSlots; ++n) {
        SCOPED_TRACE(n);
        const Grid* g = Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(n <= 10 ? 1 : 2));
        // Slot 10 gives row 9 of the first grid, slot 11 gives row 0 of the second and slot 20
        // gives its row 9.
        const int row = (n - 1) % 10;
        EXPECT_EQ(g->TextMatrix(row, 0), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(g->TextMatrix(row, 1), QStringLiteral("飼料%1").arg(n));
        // A zero amount must leave the cell blank even though the slot has a name.
        EXPECT_EQ(g->TextMatrix(row, 2), n % 3 == 0 ? QString() : QStr(FormatSingle(0.5f * n, "#0.0#")));
    }
    // Emptied slots are cleared from the grids on the next run.
    state.KyuyoTable = {};
    frm->ShowKyuyo();
    EXPECT_EQ(Column(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(2)), 1, 0, 9), QStringList(10, QString()));
    EXPECT_EQ(Column(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1)), 2, 0, 9), QStringList(10, QString()));
}

// The figures are put straight into the result arrays and only ShowResult() runs, because a
// calculation would overwrite them. What is tested is the formatting: no field width may cut
// digits off.
TEST_F(MainWindowTest, LargeValuesKeepAllTheirDigits) {
    Start();
    state.ResultTable[1][3] = 1234.5;
    // ResultTable uses the grid's own row and column numbers, so [2][2] is the CP given. It is
    // rounded to one decimal, 12345.67 to 12345.7, and keeps all five digits before the point.
    state.ResultTable[2][2] = 12345.67;
    // The first ratio goes to the last line of GrdResult2, row 6, which is the price.
    state.RatioList[0] = 123456.5f;
    frm->ShowResult();
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult")->TextMatrix(1, 3), QStringLiteral("1234.5%"));
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult")->TextMatrix(2, 2), QStringLiteral("12345.7 g "));
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult2")->TextMatrix(6, 1), QStringLiteral("123456.5"));
}

// The windows listen themselves: while ticked (open) they follow every calculation, and once
// closed nothing of theirs is reached by the next one.
TEST_F(MainWindowTest, AuxiliaryTableAndGraphFollowOnlyWhileChecked) {
    Start();
    Child<QAction>(frm.get(), "MnuHojo")->trigger();
    Child<QAction>(frm.get(), "MnuGraph")->trigger();
    const Grid* hojo = Child<Grid>(frm.get(), "GrdHojo");
    QWidget* graph = Child<QWidget>(frm.get(), "PicGraph");
    // Taken while the ration is still empty, so any difference after the next calculation must
    // come from the graph drawing itself anew.
    const QImage emptyGraph = graph->grab().toImage();
    PutWorkedExample(state);
    frm->Notifier().Recalculate();
    EXPECT_NE(graph->grab().toImage(), emptyGraph) << "redrawn";
    // Each cell is a value with its range in brackets, and dashes stand where there is no range.
    // Columns 1 and 2 split the ration and column 3 is the whole: in row 2, 1.03 + 0.35 = 1.38,
    // and in row 3, 0.55 + 0.29 = 0.84. Row 1 is a ratio and does not add up this way.
    EXPECT_EQ(Column(hojo, 1, 1, 4), L({"17.40( 9.2-12.8)", "1.03( 1.7- 2.1)", "0.55( 0.9- 1.3)", "2.50(    -    )"}));
    EXPECT_EQ(Column(hojo, 2, 1, 4), L({"4.76( 4.1- 5.7)", "0.35( 0.2- 0.6)", "0.29(    -    )", "12.50(12.8-13.8)"}));
    EXPECT_EQ(Column(hojo, 3, 1, 4), L({"9.50( 8.1-10.3)", "1.38( 1.9- 2.5)", "0.84(    -    )", "5.00(    -    )"}));
    EXPECT_EQ(hojo->Row(), 0);
    EXPECT_EQ(hojo->Col(), 0);

    Child<QAction>(frm.get(), "MnuHojo")->trigger();
    Child<QAction>(frm.get(), "MnuGraph")->trigger();
    // The lookups below expect the closed windows to be gone from the main window's children, not
    // merely hidden, so pending events have to be handled first.
    Settle();
    EXPECT_EQ(frm->findChild<Grid*>(QStringLiteral("GrdHojo")), nullptr);
    EXPECT_EQ(frm->findChild<QWidget*>(QStringLiteral("PicGraph")), nullptr);
    state.KyuyoTable = {};
    frm->Notifier().Recalculate(); // reaches neither closed window
    // The main window still follows the calculation: the price falls from 280.0 to 0.0 once the
    // ration is emptied.
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult2")->TextMatrix(6, 1), QStringLiteral("0.0"));
}

TEST_F(MainWindowTest, CowFieldsShowTheState) {
    Start();
    // The cases cover San at 1, 0 and 2. With 2 the gain box is disabled and shows 0, although the
    // state holds 0.6; with 0 and 1 it is enabled and shows the stored gain.
    const struct {
        CowStates cow;
        const char *bw, *san, *milk;
        bool nin;
        const char* dg;
        bool dgEnabled;
    } cases[] = {
        {{480.5, 1, 7.5, 1, 0.6f}, "480.5", "1", "7.5", true, "0.6", true},
        {{300, 0, 0, 0, 0.3f}, "300", "0", "0", false, "0.3", true},
        {{650, 2, 12, 0, 0.6f}, "650", "2", "12", false, "0", false},
    };
    for (const auto& c : cases) {
        state.Cow = c.cow;
        frm->ShowCowStates();
        EXPECT_EQ(Child<TextBox>(frm.get(), "TxtBW")->text(), QString::fromUtf8(c.bw));
        EXPECT_EQ(Child<TextBox>(frm.get(), "TxtSanreki")->text(), QString::fromUtf8(c.san));
        EXPECT_EQ(Child<TextBox>(frm.get(), "TxtMilk")->text(), QString::fromUtf8(c.milk));
        EXPECT_EQ(Child<QCheckBox>(frm.get(), "ChkNin")->isChecked(), c.nin);
        EXPECT_EQ(Child<TextBox>(frm.get(), "TxtDG")->text(), QString::fromUtf8(c.dg));
        EXPECT_EQ(Child<TextBox>(frm.get(), "TxtDG")->isEnabled(), c.dgEnabled);
        // The third case is the one that matters here: the box says 0 while the stored gain must
        // stay 0.6. If filling the box wrote its text back into the state, the gain would be lost.
        EXPECT_EQ(state.Cow.DG, c.cow.DG) << "showing the fields never changes the gain";
    }
}

TEST_F(MainWindowTest, LayoutInTwips) {
    Start();
    EXPECT_EQ(frm->pos(), QPoint(PxX(1000), PxY(1000)));
    EXPECT_EQ(frm->minimumSize(), frm->maximumSize()) << "fixed border";
    EXPECT_FALSE(frm->windowFlags() & Qt::WindowMaximizeButtonHint);
    // QFontInfo tells which font is really used, while font() only repeats what was asked for. The
    // check therefore fails where IPAGothic is not installed, and the pixel sizes below could not
    // be relied on there.
    EXPECT_EQ(QFontInfo(frm->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(frm->font().pointSizeF(), 9);

    const struct {
        const Grid* grid;
        QRect rect; // pixels at 15 twips per pixel
        double points;
    } grids[] = {
        {Child<Grid>(frm.get(), "GrdResult"), QRect(8, 36, 373, 154), 9.75},
        {Child<Grid>(frm.get(), "GrdResult2"), QRect(400, 36, 113, 120), 9.75},
        {Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1)), QRect(8, 192, 278, 172), 9},
        {Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(2)), QRect(296, 192, 278, 172), 9},
    };
    // Starts at (0, 0), the origin the grids' own positions count from. The window's geometry
    // would be in screen coordinates and could not be compared with them.
    const QRect client = frm->centralWidget()->rect();
    for (const auto& g : grids) {
        SCOPED_TRACE(g.grid->objectName().toStdString());
        EXPECT_EQ(g.grid->geometry(), g.rect);
        EXPECT_EQ(QFontInfo(g.grid->font()).family(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(g.grid->font().pointSizeF(), g.points);
        // Not clipped: inside the window, and every cell inside the grid's border.
        EXPECT_TRUE(client.contains(g.grid->geometry()));
        EXPECT_TRUE(g.grid->Inside().contains(g.grid->CellRect(g.grid->Rows() - 1, g.grid->Cols() - 1)));
        // Nor an empty strip beyond the last column and row: they reach the border.
        EXPECT_EQ(g.grid->CellRect(g.grid->Rows() - 1, g.grid->Cols() - 1).bottomRight(), g.grid->Inside().bottomRight());
    }
    // Column widths are kept in twips, unlike the pixel rectangles above: at 15 twips per pixel,
    // 1200 is 80 pixels.
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult")->ColWidth(0), 700);
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult")->ColWidth(4), 1200);
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult2")->ColWidth(1), 900);
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(2))->ColWidth(1), 3200);
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1))->ColAlignment(2), kAlignRight);
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult")->ColAlignment(3), kAlignRight);
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult2")->ColAlignment(1), kAlignRight);

    EXPECT_EQ(Column(Child<Grid>(frm.get(), "GrdResult"), 0, 1, 8), L({" D M", " C P", " DCP", " TDN", " D E", " M E", " Ca", "  P"}));
    EXPECT_EQ((QStringList{Child<Grid>(frm.get(), "GrdResult")->TextMatrix(0, 1), Child<Grid>(frm.get(), "GrdResult")->TextMatrix(0, 2), Child<Grid>(frm.get(), "GrdResult")->TextMatrix(0, 3),
                           Child<Grid>(frm.get(), "GrdResult")->TextMatrix(0, 4)}),
              L({"  要求量", "  給与量", "  充足率", "  DM含量"}));
    EXPECT_EQ(Column(Child<Grid>(frm.get(), "GrdResult2"), 0, 0, 6), L({" N  R", "D M/BW", "LDM/DM", "C F/DM", "ADF/DM", "NDF/DM", " 価 格"}));
    EXPECT_EQ(Column(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1)), 0, 0, 9), L({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(2))->TextMatrix(9, 0), QStringLiteral("20"));

    for (int i = 0; i < 2; ++i) {
        const LineControl* line = Child<LineControl>(frm.get(), QStringLiteral("LineSikiri(%1)").arg(i));
        // Two lines of one pixel, dark at the top and light right below it, make one engraved rule
        // under the menu bar. The length of 8895 twips is 593 pixels.
        EXPECT_EQ(line->geometry(), QRect(0, i, PxX(8895), 1));
        EXPECT_EQ(line->BorderColor(), i == 0 ? QPalette::Dark : QPalette::Light);
    }
    EXPECT_FALSE(Child<TextBox>(frm.get(), "txtKyuyo")->isVisible());
    EXPECT_EQ(Child<TextBox>(frm.get(), "txtKyuyo")->MaxLength(), 6);
    // The limit does not cut values that come from the state: the weight box has 3, yet
    // CowFieldsShowTheState expects it to show 480.5 in full.
    const struct {
        TextBox* box;
        int maxLength;
    } boxes[] = {{Child<TextBox>(frm.get(), "TxtBW"), 3}, {Child<TextBox>(frm.get(), "TxtSanreki"), 2}, {Child<TextBox>(frm.get(), "TxtMilk"), 4}, {Child<TextBox>(frm.get(), "TxtDG"), 4}};
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box->MaxLength(), b.maxLength);
        EXPECT_TRUE(b.box->font().bold());
        EXPECT_TRUE(b.box->alignment() & Qt::AlignRight);
    }
    EXPECT_EQ(Child<QLabel>(frm.get(), QStringLiteral("LblStates(%1)").arg(3))->text(), QStringLiteral("妊娠末期"));
    EXPECT_EQ(Child<QLabel>(frm.get(), QStringLiteral("Lbl(%1)").arg(2))->text(), QStringLiteral("kg/day"));
}

TEST_F(MainWindowTest, MenusCaptionsAndShortcuts) {
    Start();
    // Captions include the ampersand that marks the access key. An empty shortcut means the action
    // must have none, since an empty key sequence turns into an empty string.
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"MnuSekkei", "給与設計書(&O)", "Ctrl+O"},
        {"MnuTMR", "自家配合として登録(&J)", ""},
        {"MnuWriteFood", "飼料成分ファイル更新(&S)", ""},
        {"MnuNewFoodFile", "新規飼料成分ファイル(&E)", ""},
        {"MnuNewSekkeiFile", "新規設計ファイル(&S)", ""},
        {"MnuChangeFoodFile", "飼料成分ファイル(&E)", ""},
        {"MnuChangeSekkeiFile", "設計ファイル(&S)", "Ctrl+S"},
        {"MnuPrintResult", "計算結果", ""},
        {"MnuPrintSeibun", "給与飼料成分", ""},
        {"MnuQuite", "終 了(&X)", "Ctrl+X"},
        {"MnuCowStates", "牛設定(&J)", "Ctrl+J"},
        {"MnuFoodGive", "給与飼料選択(&E)", "Ctrl+E"},
        {"MnuCost", "飼料価格(&K)", "Ctrl+K"},
        {"MnuOptimize", "最適化(&O)", ""},
        {"MnuHojo", "補助表(&H)", "Ctrl+H"},
        {"MnuGraph", "グラフ(&G)", "Ctrl+G"},
        {"MnuClip", "クリップ(&L)", "Ctrl+L"},
        {"MnuNR", "N &R", "Ctrl+R"},
        {"MnuIni", "設定(&C)", ""},
        {"MnuHelp", "ヘルプ(&H)", ""},
        {"MnuAbout", "バージョン情報(&A)", ""},
        {"mnuSelect", "飼料選択", ""},
        {"mnuViewFood", "成分表示", ""},
        {"mnuClear", "給与量ｸﾘｱ", ""},
        {"mnuDelete", "飼料削除", ""},
        {"mnuAllClear", "全部削除", ""},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.name);
        const auto* a = frm->findChild<QAction*>(QString::fromLatin1(i.name));
        // Has to end the test at once, because the lines after it use the pointer. The trace above
        // names the missing item.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(i.shortcut));
        EXPECT_TRUE(a->isEnabled());
    }
    // The top menus in order; the pop-up menu is not among them.
    QStringList bar;
    // Hidden entries of the bar are left out, so the list is what the user sees.
    for (QAction* a : frm->menuBar()->actions())
        if (a->isVisible()) bar << a->text();
    EXPECT_EQ(bar, L({"ファイル(&F)", "編集(&E)", "表示(&V)", "オプション(&O)", "ヘルプ(&H)"}));
    EXPECT_EQ(Child<QMenu>(frm.get(), "R_menu")->title(), QStringLiteral("給与飼料操作"));
    QStringList file;
    // A separator has no text and is written as "-", which fixes its position in the menu too.
    // Submenus appear under their own titles.
    for (QAction* a : Child<QMenu>(frm.get(), "MnuFile")->actions()) file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(file, L({"給与設計書(&O)", "自家配合として登録(&J)", "-", "飼料成分ファイル更新(&S)", "ファイル新規作成(&N)",
                       "ファイル変更(&H)", "印 刷(&P)", "-", "終 了(&X)"}));
    QStringList edit;
    for (QAction* a : Child<QMenu>(frm.get(), "m_edit")->actions()) edit << a->text();
    EXPECT_EQ(edit, L({"牛設定(&J)", "給与飼料選択(&E)", "飼料価格(&K)", "最適化(&O)"}));
    EXPECT_EQ(Child<QAction>(frm.get(), "MnuBar0")->objectName(), QStringLiteral("MnuBar0"));
    // The four view options start unticked, which agrees with ShowNR being false until MnuNR is
    // triggered.
    for (QAction* a : {Child<QAction>(frm.get(), "MnuHojo"), Child<QAction>(frm.get(), "MnuGraph"), Child<QAction>(frm.get(), "MnuClip"), Child<QAction>(frm.get(), "MnuNR")}) {
        EXPECT_TRUE(a->isCheckable());
        EXPECT_FALSE(a->isChecked());
    }
}

namespace {

// What an assistive tool reads of a grid: its name, size and every cell's text.
struct Spoken {
    QString name;
    int rows = 0, cols = 0;
    std::vector<QStringList> cells;
};

// Reads the grid only through Qt's accessibility interfaces, as a screen reader would, and never
// through Grid itself. Without a table interface the result stays empty with 0 rows, so the
// caller's size check fails instead of a null pointer being used. The interfaces belong to Qt and
// are not deleted here.
Spoken Speak(QWidget* grid) {
    Spoken out;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(grid);
    if (!a || !a->tableInterface()) return out;
    QAccessibleTableInterface* t = a->tableInterface();
    out.name = a->text(QAccessible::Name);
    out.rows = t->rowCount();
    out.cols = t->columnCount();
    for (int r = 0; r < out.rows; ++r) {
        QStringList row;
        for (int c = 0; c < out.cols; ++c) row << t->cellAt(r, c)->text(QAccessible::Name);
        out.cells.push_back(row);
    }
    return out;
}

} // namespace

TEST_F(MainWindowTest, GridsAndInputsSpeakToAssistiveTools) {
    Start();
    PutWorkedExample(state);
    Recalculate();
    const struct {
        const char* grid;
        const char* name;
    } grids[] = {{"GrdResult", "要求量と充足率"},
                 {"GrdResult2", "飼料全体の比率と価格"},
                 {"grdKyuyo(1)", "基礎飼料"},
                 {"grdKyuyo(2)", "生産飼料"}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.grid);
        Grid* grid = GridNamed(QString::fromLatin1(g.grid));
        const Spoken s = Speak(grid);
        EXPECT_EQ(s.name, QString::fromUtf8(g.name));
        // The sizes must agree before the loops run: with 0 rows read, the loops would compare
        // nothing, and with too many they would ask the grid for cells it does not have.
        ASSERT_EQ(s.rows, grid->Rows());
        ASSERT_EQ(s.cols, grid->Cols());
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < s.cols; ++c) EXPECT_EQ(s.cells[r][c], grid->TextMatrix(r, c)) << r << "," << c;
    }
    // The worked ration as it is read out: the DM line, and the hay in the basal grid.
    const Spoken result = Speak(GridNamed(QStringLiteral("GrdResult")));
    EXPECT_EQ(result.cells[1], L({" D M", "6.56kg", "6.92kg", "105.5%", ""}));
    EXPECT_EQ(result.cells[0][2], QStringLiteral("  給与量"));
    // The ration grids have no caption row, so index 0 is already the first slot, whereas the
    // result grid's first nutrient is at index 1.
    EXPECT_EQ(Speak(Kyuyo(1)).cells[0], L({"01", "乾草", "6.0"}));

    // Headers are headers, cells know their place on the screen and their headers.
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(GridNamed(QStringLiteral("GrdResult")))->tableInterface();
    // The cell in row 1, column 2 is the DM given. Its column header is the cell at (0, 2) and its
    // row header the one at (1, 0).
    QAccessibleInterface* dm = t->cellAt(1, 2);
    EXPECT_EQ(t->cellAt(0, 2)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(t->cellAt(1, 0)->role(), QAccessible::RowHeader);
    EXPECT_EQ(dm->role(), QAccessible::Cell);
    EXPECT_EQ(dm->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("  給与量"));
    EXPECT_EQ(dm->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral(" D M"));
    Grid* g = GridNamed(QStringLiteral("GrdResult"));
    // Accessibility rectangles are in screen coordinates, so the cell's corner is mapped from the
    // grid to the screen before comparing.
    EXPECT_EQ(dm->rect(), QRect(g->mapToGlobal(g->CellRect(1, 2).topLeft()), g->CellRect(1, 2).size()));
    EXPECT_EQ(t->cellAt(1, 2), dm) << "the same cell is the same interface";
    // Looks the cell up by a point on the screen, its own centre. The comparison is by pointer, so
    // it holds only because a cell keeps one interface for repeated requests.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(g)->childAt(dm->rect().center().x(), dm->rect().center().y()), dm);

    // Focus follows the current cell.
    frm->activateWindow();
    // Qt gives keyboard focus only inside the active window, so nothing below has a meaning until
    // the window system has activated this one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    Grid* k = Kyuyo(1);
    k->setFocus();
    k->SetCell(3, 2);
    // Focus is reported for the current cell, not for the grid as a whole, so moving to row 3,
    // column 2 must be visible here.
    QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(k)->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->tableCellInterface()->rowIndex(), 3);
    EXPECT_EQ(focus->tableCellInterface()->columnIndex(), 2);
    EXPECT_TRUE(focus->state().focused);

    // Every input of the cow line is named by its label.
    const struct {
        const char* input;
        const char* name;
    } inputs[] = {{"TxtBW", "体重"}, {"TxtSanreki", "産"}, {"TxtMilk", "乳量"}, {"ChkNin", "妊娠末期"}, {"TxtDG", "DG"}};
    for (const auto& i : inputs) {
        QWidget* w = Child(frm.get(), i.input);
        // The name must be the label's text, not the content: the weight box is read as 体重 rather
        // than 500.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), QString::fromUtf8(i.name)) << i.input;
    }
}

TEST_F(MainWindowTest, StartsWithTheFocusOnTheWeight) {
    Start();
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    // The application has no focus widget while none of its windows is active, hence the wait
    // before this check.
    EXPECT_EQ(QApplication::focusWidget(), Box("TxtBW"));
}

// Every menu key reaches its item wherever the focus is, a text box included.
TEST_F(MainWindowTest, MenuShortcutsWinOverTheTextBoxes) {
    // With the default San of 3 the gain box would be disabled and could not take the focus, and
    // the focus assertion in the loop would stop the test.
    Start([](Settings& s) { s.DefaultCow.San = 1; }); // the gain field enabled too
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    const char* items[] = {"MnuSekkei", "MnuChangeSekkeiFile", "MnuQuite", "MnuCowStates", "MnuFoodGive",
                           "MnuCost", "MnuHojo", "MnuGraph", "MnuClip", "MnuNR"};
    std::map<QString, int> fired;
    for (const char* name : items) {
        QAction* a = Action(name);
        // Removes the window's own handlers, so Ctrl+X or Ctrl+O runs none of their work during
        // the loop and only the counter below reacts.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr); // only whether the key arrives is asked here
        QObject::connect(a, &QAction::triggered, [&fired, name] { ++fired[QString::fromLatin1(name)]; });
    }
    const char* places[] = {"TxtBW", "TxtSanreki", "TxtMilk", "TxtDG", "ChkNin", "GrdResult", "grdKyuyo(1)", "grdKyuyo(2)"};
    for (const char* place : places) {
        QWidget* w = Child(frm.get(), place);
        for (const char* name : items) {
            SCOPED_TRACE(std::string(place) + " " + name);
            // Set again before every key, so that each of the ten shortcuts is tried from each of
            // the eight places, whatever the previous key did to the focus.
            w->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), w);
            const QKeySequence key = Action(name)->shortcut();
            const int before = fired[QString::fromLatin1(name)];
            QTest::keySequence(w, key);
            // Exactly one more: a key kept by the focused widget adds nothing, and one delivered
            // twice adds two. Ctrl+X is the telling case, since a Qt line edit would otherwise
            // take it as cut.
            EXPECT_EQ(fired[QString::fromLatin1(name)], before + 1);
        }
    }
    // Editing keys no menu uses still edit.
    TextBox* bw = Box("TxtBW");
    bw->setFocus();
    // Copying takes only the selected text, so everything is selected first. That the clipboard
    // then holds 500 also shows that the earlier keys, Ctrl+X among them, left the weight
    // unchanged.
    bw->selectAll();
    QTest::keyClick(bw, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("500"));
}
