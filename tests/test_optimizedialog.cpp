// SPDX-License-Identifier: MIT
// The least-cost ration dialog: its default bounds, the proposal beside the current
// ration after every edit, the conflicts, and what applying and cancelling leave behind.
#include "calc/Optimize.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "ui/dialogs/FrmOptimize.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zkt;
using namespace zkt::test;

namespace {

class OptimizeDialogTest : public MainWindowTest {
protected:
    // The worked ration: 6 kg of hay in slot 1, 2 kg of concentrate in slot 11.
    void StartWorked() {
        Start();
        FeedWorked();
    }
    void FeedWorked() {
        const AppState worked = WorkedExample();
        state.KyuyoTable = worked.KyuyoTable;
        state.CostTable = worked.CostTable;
        Recalculate();
    }
    // Opens the dialog from the menu and acts on it; still open afterwards, it is cancelled.
    void InDialog(const std::function<void(FrmOptimize*)>& act) {
        bool reached = false;
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<FrmOptimize*>(w);
            ASSERT_NE(d, nullptr) << w->objectName().toStdString();
            reached = true;
            act(d);
            if (d->isVisible()) Child<QPushButton>(d, "CmdCancel")->click();
        });
        Action("MnuOptimize")->trigger();
        EXPECT_TRUE(reached);
    }
    static TextBox* BoxOf(FrmOptimize* d, const QString& name) { return Child<TextBox>(d, name); }
    // Replaces a box's text as the user does: select all, type.
    static void Type(TextBox* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        else QTest::keyClicks(box, text);
    }
    static QString Cell(FrmOptimize* d, const char* grid, int row, int col) {
        return Child<Grid>(d, grid)->TextMatrix(row, col);
    }
    static QString Message(FrmOptimize* d) { return Child<QPlainTextEdit>(d, "TxtMessage")->toPlainText(); }
    static QPushButton* Apply(FrmOptimize* d) { return Child<QPushButton>(d, "CmdApply"); }
};

TEST_F(OptimizeDialogTest, OpensWithTheDefaultBoundsAndTheCurrentRation) {
    StartWorked();
    InDialog([&](FrmOptimize* d) {
        const char* lower[] = {"", "100", "100", "100", "100", "100", "100", "100", "100"};
        const char* upper[] = {"", "110", "", "", "115", "", "", "200", "200"};
        for (int i = 1; i <= kNutrients; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(BoxOf(d, QStringLiteral("TxtLower(%1)").arg(i))->text(), QString::fromLatin1(lower[i]));
            EXPECT_EQ(BoxOf(d, QStringLiteral("TxtUpper(%1)").arg(i))->text(), QString::fromLatin1(upper[i]));
        }
        // Only the fed slots have rows, and bounds.
        EXPECT_EQ(Child<Grid>(d, "GrdFeed")->Rows(), 3);
        EXPECT_EQ(BoxOf(d, "TxtFeedMin(1)")->text(), QStringLiteral("0"));
        EXPECT_EQ(BoxOf(d, "TxtFeedMax(11)")->text(), QString());
        EXPECT_EQ(d->findChild<TextBox*>(QStringLiteral("TxtFeedMin(2)")), nullptr);
        EXPECT_EQ(Cell(d, "GrdFeed", 1, 0), QStringLiteral("01"));
        EXPECT_EQ(Cell(d, "GrdFeed", 2, 1), QStringLiteral("配合飼料"));
        EXPECT_EQ(Cell(d, "GrdFeed", 1, 4), QStringLiteral("6.00"));
        EXPECT_EQ(Cell(d, "GrdFeed", 2, 4), QStringLiteral("2.00"));
        EXPECT_EQ(Cell(d, "GrdNutrient", 1, 3), QStringLiteral("105.5%"));
        EXPECT_EQ(Cell(d, "GrdNutrient", 11, 3), QStringLiteral("280.0"));
        EXPECT_FALSE(Child<QCheckBox>(d, "ChkNR")->isChecked());
        // The worked feeds cannot meet the defaults: no proposal, the conflict named.
        EXPECT_EQ(Message(d), QStringLiteral("条件を満たす給与量がありません。\n"
                                             "・次の条件は同時に満たせません: DM の下限 100%、TDN の上限 115%、P の下限 100%。"));
        EXPECT_FALSE(Apply(d)->isEnabled());
        EXPECT_EQ(Cell(d, "GrdFeed", 1, 5), QString());
        EXPECT_EQ(Cell(d, "GrdNutrient", 1, 4), QString());
    });
}

// Lifting TDN's upper bound gives the optimum worked by hand in test_optimize: 6.2978 kg of
// hay and 1.2990 kg of concentrate for 253.89 yen a day. Applying writes it and refreshes.
TEST_F(OptimizeDialogTest, ApplyWritesTheProposalAndRecalculates) {
    StartWorked();
    OptimizeBounds bounds = DefaultOptimizeBounds();
    bounds.Upper[TDN].reset();
    const OptimizeResult expected = Optimize(state, bounds);
    ASSERT_EQ(expected.Status, OptimizeStatus::Optimal);
    InDialog([&](FrmOptimize* d) {
        Type(BoxOf(d, "TxtUpper(4)"), QString());
        EXPECT_EQ(Child<Grid>(d, "GrdNutrient")->TextMatrix(4, 2), QString()); // the cell follows its box
        EXPECT_TRUE(Apply(d)->isEnabled());
        EXPECT_EQ(Message(d), QStringLiteral("条件を満たす最も安い給与量です。"));
        EXPECT_EQ(Cell(d, "GrdFeed", 1, 5), QStringLiteral("6.30"));
        EXPECT_EQ(Cell(d, "GrdFeed", 2, 5), QStringLiteral("1.30"));
        EXPECT_EQ(Cell(d, "GrdFeed", 1, 4), QStringLiteral("6.00")); // beside the current amount
        EXPECT_EQ(Cell(d, "GrdNutrient", 1, 4), QStringLiteral("100.0%"));
        EXPECT_EQ(Cell(d, "GrdNutrient", 2, 4), QStringLiteral("100.0%"));
        EXPECT_EQ(Cell(d, "GrdNutrient", 3, 4), QStringLiteral("129.2%"));
        EXPECT_EQ(Cell(d, "GrdNutrient", 11, 4), QStringLiteral("253.9"));
        EXPECT_FALSE(state.SekkeiChanged); // nothing is written before 適用
        EXPECT_EQ(state.KyuyoTable[1].Value[Amount], 6);
        Apply(d)->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(state.SekkeiChanged);
    EXPECT_EQ(state.KyuyoTable[1].Value[Amount], static_cast<float>(expected.Amount[1]));
    EXPECT_EQ(state.KyuyoTable[11].Value[Amount], static_cast<float>(expected.Amount[11]));
    EXPECT_NEAR(state.ResultTable[DM][3], 100, 1e-4);
    // The main window shows the new ration and its results.
    EXPECT_EQ(Kyuyo(1)->TextMatrix(0, 2), QStringLiteral("6.3"));
    EXPECT_EQ(Kyuyo(2)->TextMatrix(0, 2), QStringLiteral("1.3"));
    EXPECT_EQ(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 3), QStringLiteral("100.0%"));
    EXPECT_EQ(GridNamed(QStringLiteral("GrdResult2"))->TextMatrix(6, 1), QStringLiteral("253.9"));
}

TEST_F(OptimizeDialogTest, CancelAndEscapeChangeNothing) {
    StartWorked();
    const AppState before = state;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "キャンセル");
        InDialog([&](FrmOptimize* d) {
            Type(BoxOf(d, "TxtUpper(4)"), QString());
            ASSERT_TRUE(Apply(d)->isEnabled());
            if (escape) QTest::keyClick(BoxOf(d, "TxtLower(1)"), Qt::Key_Escape);
            else Child<QPushButton>(d, "CmdCancel")->click();
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_FALSE(state.SekkeiChanged);
        for (int n = 1; n <= kSlots; ++n) EXPECT_EQ(state.KyuyoTable[n].Value[Amount], before.KyuyoTable[n].Value[Amount]);
        EXPECT_EQ(state.RatioList[0], before.RatioList[0]);
        EXPECT_EQ(Kyuyo(1)->TextMatrix(0, 2), QStringLiteral("6.0"));
    }
}

TEST_F(OptimizeDialogTest, FeedBoundsAndRatioChecksTakePart) {
    StartWorked();
    InDialog([&](FrmOptimize* d) {
        Type(BoxOf(d, "TxtUpper(4)"), QString());
        Type(BoxOf(d, "TxtFeedMax(1)"), QStringLiteral("5.5"));
        EXPECT_EQ(Cell(d, "GrdFeed", 1, 3), QStringLiteral("5.5"));
        EXPECT_EQ(Cell(d, "GrdFeed", 1, 5), QStringLiteral("5.50"));
        Type(BoxOf(d, "TxtFeedMax(1)"), QString());
        Type(BoxOf(d, "TxtFeedMin(11)"), QStringLiteral("2"));
        EXPECT_EQ(Cell(d, "GrdFeed", 2, 5), QStringLiteral("2.00"));
        // A minimum that alone breaks an upper bound is named.
        Type(BoxOf(d, "TxtFeedMin(11)"), QStringLiteral("9"));
        EXPECT_FALSE(Apply(d)->isEnabled());
        EXPECT_TRUE(Message(d).contains(QStringLiteral("最小量（11 配合飼料 9kg）だけで DM が 120.7% になり、上限の 110% を超えます。")))
            << Message(d).toStdString();
        Type(BoxOf(d, "TxtFeedMin(11)"), QStringLiteral("0"));
        // DM/BW of 1.9 % needs 9.5 kg DM, more than DM's 110 % allows.
        Child<QCheckBox>(d, "ChkDMBW")->click();
        EXPECT_EQ(Cell(d, "GrdNutrient", 10, 1), QStringLiteral("1.9"));
        EXPECT_TRUE(Message(d).contains(QStringLiteral("DM の上限 110%、DM/BW の下限 1.9%"))) << Message(d).toStdString();
        Child<QCheckBox>(d, "ChkDMBW")->click();
        Child<QCheckBox>(d, "ChkNR")->click();
        ASSERT_TRUE(Apply(d)->isEnabled());
        const double nr = Cell(d, "GrdNutrient", 9, 4).toDouble();
        EXPECT_GE(nr, 8.1 - 0.005);
        EXPECT_LE(nr, 10.3 + 0.005);
    });
}

// Enter moves on from a box, never applies; each box is named for a screen reader, and the
// grids read as tables with the bounds in them.
TEST_F(OptimizeDialogTest, KeysAndAccessibility) {
    StartWorked();
    InDialog([&](FrmOptimize* d) {
        TextBox* first = BoxOf(d, "TxtLower(1)");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), BoxOf(d, "TxtUpper(1)"));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(first->accessibleName(), QStringLiteral("DM 下限 %"));
        EXPECT_EQ(BoxOf(d, "TxtFeedMax(11)")->accessibleName(), QStringLiteral("11 配合飼料 最大 kg"));
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Child<Grid>(d, "GrdNutrient"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("栄養素の条件と充足率"));
        QAccessibleTableInterface* table = grid->tableInterface();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rowCount(), 12);
        EXPECT_EQ(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("110"));
        EXPECT_EQ(table->cellAt(1, 3)->text(QAccessible::Name), QStringLiteral("105.5%"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Apply(d))->text(QAccessible::Name), QStringLiteral("適用(&A)").remove(QLatin1Char('&')));
    });
}

TEST_F(OptimizeDialogTest, NoTextIsCutOff) {
    Start();
    // Twenty feeds with names of full length.
    for (int n = 1; n <= kSlots; ++n)
        PutFeed(state, n, "ビートパルプ輸入品ペレット加工済み", {86, 5.0f + n, 2.5f + n * 0.5f, 46.0f + n, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30.0f + n}, 1);
    Recalculate();
    InDialog([&](FrmOptimize* d) {
        ExpectTextsFit(d);
        for (int n = 1; n <= kSlots; ++n) {
            const QRect box = BoxOf(d, QStringLiteral("TxtFeedMax(%1)").arg(n))->geometry();
            EXPECT_TRUE(d->rect().contains(box)) << n;
        }
        Screenshot(d, QStringLiteral("FrmOptimize"));
    });
    FeedWorked();
    InDialog([&](FrmOptimize* d) {
        ExpectTextsFit(d);
        Screenshot(d, QStringLiteral("FrmOptimize-conflict"));
        Type(BoxOf(d, "TxtUpper(4)"), QString());
        ExpectTextsFit(d);
        Screenshot(d, QStringLiteral("FrmOptimize-proposal"));
    });
}

} // namespace
