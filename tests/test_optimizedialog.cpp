// SPDX-License-Identifier: MIT
// The least-cost ration dialog: its default bounds, the proposal beside the current
// ration after every edit, the conflicts, and what applying and cancelling leave behind;
// from the library, the search on its own thread: calculating said, the newest answer
// shown, closing while it runs.
#include "calc/Optimize.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "calc/ResultText.h"
#include "state/Numbers.h"
#include "state/Text.h"
#include "ui/dialogs/FrmOptimize.h"
#include "ui/toolkit/StateNotifier.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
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
    // Makes a change and waits until the window shows the answer to it.
    static void AndWait(FrmOptimize* d, const std::function<void()>& change) {
        QSignalSpy shown(d, &FrmOptimize::ProposalShown);
        change();
        if (shown.isEmpty()) {
            ASSERT_TRUE(shown.wait(20000)) << "no proposal shown; " << Message(d).toStdString();
        }
    }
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

// From the library: a dry cow on rice straw alone, which cannot meet CP and TDN; the
// library offers soybean meal, cottonseed meal and corn with prices, and a hay without one.
class LibraryDialogTest : public OptimizeDialogTest {
protected:
    void StartStraw() {
        Start();
        state.Cow = {500, 3, 0, 0, 0};
        state.KyuyoTable = {};
        state.CostTable = {};
        PutFeed(state, 1, "稲わら", {87, 4.8f, 1.4f, 37.8f, 1.67f, 1.37f, 0.3f, 0.12f, 28.5f, 35, 55.5f, 25}, 5);
        state.FoodTable = {};
        PutLibrary(5, "大豆粕", {88, 45.5f, 41.5f, 77, 3.4f, 2.78f, 0.33f, 0.73f, 5.7f, 8, 12.5f, 100});
        PutLibrary(7, "とうもろこし", {86, 7.7f, 5.6f, 79, 3.48f, 2.86f, 0.02f, 0.3f, 1.8f, 2.9f, 8.5f, 75});
        PutLibrary(8, "綿実粕", {90, 40, 32, 70, 3.1f, 2.5f, 0.2f, 1.1f, 12, 18, 28, 90});
        PutLibrary(9, "値段のない乾草", {88, 10, 6, 55, 2.4f, 2, 0.4f, 0.3f, 30, 35, 60, 0});
        // Slot 1's straw, priced lower in the library: the slot's already.
        PutLibrary(10, "稲わら", {87, 4.8f, 1.4f, 37.8f, 1.67f, 1.37f, 0.3f, 0.12f, 28.5f, 35, 55.5f, 20});
        Recalculate();
    }
    void PutLibrary(int code, const char* name, std::initializer_list<float> v) {
        FoodRecord& f = state.FoodTable[code];
        f.FoodName = name;
        int i = 1;
        for (float x : v) f.FoodValue[i++] = x;
    }
    // 300 priced feeds of scattered composition beside 18 slots of straw, 2 of them free:
    // the cheapest ration would take more library feeds than fit, so the search decides.
    void StartCrowded(int fed = 18) {
        Start();
        state.Cow = {480, 1, 6, 1, 0.4f};
        state.KyuyoTable = {};
        state.CostTable = {};
        for (int n = 1; n <= fed; ++n)
            PutFeed(state, n, n == 1 ? "稲わら" : "予備", {87, 4.8f, 1.4f, 37.8f, 1.67f, 1.37f, 0.3f, 0.12f, 28.5f, 35, 55.5f, 25},
                    n == 1 ? 5 : 0);
        state.FoodTable = {};
        for (int code = 1; code <= kFoods; ++code) {
            const unsigned h = static_cast<unsigned>(code) * 2654435761u;
            const float t = (h % 1000) / 999.0f, u = (h / 1000 % 1000) / 999.0f, w = (h / 1000000 % 1000) / 999.0f;
            PutLibrary(code, "飼料",
                       {40 + 50 * u, 4 + 40 * t, 1 + 36 * t, 40 + 40 * w, 1.8f + 1.7f * w, 1.5f + 1.4f * w,
                        0.05f + 1.5f * u * t, 0.1f + 0.9f * w * u, 2 + 28 * (1 - w), 3 + 32 * (1 - w), 8 + 50 * (1 - w),
                        20 + 60 * t + 30 * w});
        }
        Recalculate();
    }
    // The dialog's bounds as it opens.
    static OptimizeBounds OpeningBounds(const AppState& s) {
        OptimizeBounds b = DefaultOptimizeBounds();
        for (int n = 1; n <= kSlots; ++n)
            if (s.KyuyoTable[n].HasFeed()) b.FeedMin[n] = 0;
        return b;
    }
    // The same with TDN's upper one lifted, as the tests type them.
    static OptimizeBounds TypedBounds(const AppState& s) {
        OptimizeBounds b = OpeningBounds(s);
        b.Upper[TDN].reset();
        return b;
    }
    static QString PickText(const AppState& s, const OptimizeResult& r, int code) {
        const std::vector<int> free = FreeSlots(s);
        for (size_t i = 0; i < r.Picks.size(); ++i)
            if (r.Picks[i].Code == code)
                return QString::fromStdString(KyuyoNumberText(free[i]) + " に " + FormatNumber(r.Picks[i].Amount, "#0.00") + "kg");
        return QString();
    }
    static QString CostText(const AppState& s, const OptimizeResult& r) {
        return QString::fromStdString(FormatSingle(static_cast<float>(ProposedLibraryRation(s, r).RatioList[0]), "#####0.0"));
    }
    static QCheckBox* Library(FrmOptimize* d) { return Child<QCheckBox>(d, "ChkLibrary"); }
};

TEST_F(LibraryDialogTest, OffByDefaultAndOnListsThePricedFeeds) {
    StartStraw();
    InDialog([&](FrmOptimize* d) {
        EXPECT_FALSE(Library(d)->isChecked());
        const QSize off = d->size();
        EXPECT_EQ(d->findChild<QCheckBox*>(QStringLiteral("ChkUse(5)")), nullptr); // nothing built while off
        AndWait(d, [&] { Library(d)->click(); });
        EXPECT_GT(d->height(), off.height());
        EXPECT_EQ(d->width(), off.width());
        for (int code : {5, 7, 8}) {
            SCOPED_TRACE(code);
            auto* use = Child<QCheckBox>(d, QStringLiteral("ChkUse(%1)").arg(code));
            EXPECT_TRUE(use->isChecked());
            EXPECT_TRUE(use->isVisible());
            EXPECT_EQ(BoxOf(d, QStringLiteral("TxtLibMin(%1)").arg(code))->text(), QString());
        }
        EXPECT_EQ(Child<QCheckBox>(d, "ChkUse(5)")->accessibleName(), QStringLiteral("飼料リスト 005 大豆粕 を使う"));
        EXPECT_EQ(BoxOf(d, "TxtLibMax(7)")->accessibleName(), QStringLiteral("飼料リスト 007 とうもろこし 最大 kg"));
        // Enter in a candidate's box moves on, as in the grids' boxes; it never applies.
        TextBox* min5 = BoxOf(d, "TxtLibMin(5)");
        min5->setFocus();
        QTest::keyClick(min5, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), BoxOf(d, "TxtLibMax(5)"));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->findChild<QCheckBox*>(QStringLiteral("ChkUse(9)")), nullptr); // no price, no candidate
        EXPECT_EQ(d->findChild<QCheckBox*>(QStringLiteral("ChkUse(10)")), nullptr); // fed already
        ExpectTextsFit(d);
        Screenshot(d, QStringLiteral("FrmOptimize-library"));
        // Off again: the window as it was, the slots' own search.
        Library(d)->click();
        EXPECT_EQ(d->size(), off);
        EXPECT_FALSE(Child<QCheckBox>(d, "ChkUse(5)")->isVisible());
    });
}

// The proposal and what it is worth are the core's, word for word; an unticked feed is
// left out; applying puts the picks into free slots and recalculates once.
TEST_F(LibraryDialogTest, ProposalWorthUntickAndApply) {
    StartStraw();
    const OptimizeBounds bounds = TypedBounds(state);
    const OptimizeResult both = OptimizeFromLibrary(state, bounds, {});
    ASSERT_EQ(both.Status, OptimizeStatus::Optimal) << both.Message;
    ASSERT_FALSE(both.Picks.empty());
    // Unticking the first pick changes the proposal.
    const int dropped = both.Picks[0].Code;
    LibraryOptions without;
    without.Exclude = {dropped};
    const OptimizeResult expected = OptimizeFromLibrary(state, bounds, without);
    ASSERT_EQ(expected.Status, OptimizeStatus::Optimal) << expected.Message;
    int recalculations = 0;
    InDialog([&](FrmOptimize* d) {
        Type(BoxOf(d, "TxtUpper(4)"), QString());
        AndWait(d, [&] { Library(d)->click(); });
        auto worthRows = [&](const OptimizeResult& r) {
            std::vector<QString> rows;
            for (const BindingBound& b : r.Binding) rows.push_back(QString::fromStdString(BindingText(b)));
            for (const PriceRange& p : r.PriceRanges)
                rows.push_back(QString::fromStdString(WorthFeedLabel(p.Slot, p.Code, p.Name) + ": " + PriceRangeText(p)));
            for (const EntryPrice& e : r.EntryPrices)
                rows.push_back(QString::fromStdString(WorthFeedLabel(e.Slot, e.Code, e.Name) + ": " + EntryPriceText(e)));
            return rows;
        };
        auto expectWorth = [&](const OptimizeResult& r) {
            const std::vector<QString> rows = worthRows(r);
            Grid* g = Child<Grid>(d, "GrdWorth");
            ASSERT_EQ(g->Rows(), static_cast<int>(rows.size()) + 1);
            for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(g->TextMatrix(static_cast<int>(i) + 1, 1), rows[i]) << i;
            // A screen reader reads every cell.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(a->tableInterface(), nullptr);
            EXPECT_EQ(a->tableInterface()->rowCount(), static_cast<int>(rows.size()) + 1);
            if (!rows.empty()) {
                EXPECT_EQ(a->tableInterface()->cellAt(1, 1)->text(QAccessible::Name), rows[0]);
            }
        };
        ASSERT_TRUE(Apply(d)->isEnabled()) << Message(d).toStdString();
        expectWorth(both);
        EXPECT_FALSE(both.Binding.empty());
        EXPECT_TRUE(Message(d).startsWith(QString::fromStdString(both.Message)));
        AndWait(d, [&] { Child<QCheckBox>(d, QStringLiteral("ChkUse(%1)").arg(dropped))->click(); });
        ASSERT_TRUE(Apply(d)->isEnabled()) << Message(d).toStdString();
        expectWorth(expected);
        EXPECT_EQ(Child<QLabel>(d, QStringLiteral("LblPick(%1)").arg(dropped))->text(), QString());
        const std::vector<int> free = FreeSlots(state);
        for (size_t i = 0; i < expected.Picks.size(); ++i) {
            EXPECT_NE(expected.Picks[i].Code, dropped);
            const QString label = Child<QLabel>(d, QStringLiteral("LblPick(%1)").arg(expected.Picks[i].Code))->text();
            EXPECT_EQ(label, QString::fromStdString(KyuyoNumberText(free[i]) + " に " + FormatNumber(expected.Picks[i].Amount, "#0.00") + "kg"));
        }
        const AppState after = ProposedLibraryRation(state, expected);
        EXPECT_EQ(Cell(d, "GrdNutrient", 11, 4), QString::fromStdString(FormatSingle(static_cast<float>(after.RatioList[0]), "#####0.0")));
        EXPECT_FALSE(state.SekkeiChanged);
        QObject::connect(&frm->Notifier(), &StateNotifier::RationChanged, d, [&] { ++recalculations; });
        Apply(d)->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(recalculations, 1);
    EXPECT_TRUE(state.SekkeiChanged);
    const std::vector<int> free = FreeSlots(AppState{});
    for (size_t i = 0; i < expected.Picks.size(); ++i) {
        const int n = free[i + 1]; // slot 1 holds the straw
        SCOPED_TRACE(n);
        EXPECT_EQ(RTrimCtl(state.KyuyoTable[n].Name), expected.Picks[i].Name);
        EXPECT_EQ(state.KyuyoTable[n].Value[Amount], static_cast<float>(expected.Picks[i].Amount));
        EXPECT_EQ(state.CostTable[n].PackSize, 1);
        EXPECT_EQ(state.CostTable[n].PackPrice, expected.Picks[i].Price);
    }
    EXPECT_EQ(state.KyuyoTable[1].Value[Amount], static_cast<float>(expected.Amount[1]));
}

// Stopped at its limit, the search's best ration is shown with the core's words and
// applied as shown.
TEST_F(LibraryDialogTest, ASearchStoppedAtItsLimitSaysSoAndItsBestApplies) {
    StartCrowded();
    OptimizeBounds bounds = OpeningBounds(state);
    bounds.LimitNR = true;
    LibraryOptions tiny;
    tiny.TimeLimitMs = 1;
    const OptimizeResult expected = OptimizeFromLibrary(state, bounds, tiny);
    ASSERT_EQ(expected.Status, OptimizeStatus::Optimal) << expected.Message;
    ASSERT_TRUE(expected.EffortOut); // the case needs it
    ASSERT_FALSE(expected.Picks.empty());
    const AppState proposed = ProposedLibraryRation(state, expected);
    FrmOptimize d(state, *frm, 1);
    d.show();
    Child<QCheckBox>(&d, "ChkNR")->click();
    AndWait(&d, [&] { Library(&d)->click(); });
    EXPECT_TRUE(Message(&d).contains(QStringLiteral("最も安いとは限りません"))) << Message(&d).toStdString();
    EXPECT_EQ(Message(&d), QString::fromStdString(expected.Message));
    EXPECT_EQ(Cell(&d, "GrdNutrient", 11, 4), CostText(state, expected));
    for (const LibraryPick& p : expected.Picks)
        EXPECT_EQ(Child<QLabel>(&d, QStringLiteral("LblPick(%1)").arg(p.Code))->text(), PickText(state, expected, p.Code));
    ASSERT_TRUE(Apply(&d)->isEnabled());
    Apply(&d)->click();
    EXPECT_FALSE(d.isVisible());
    for (int n = 1; n <= kSlots; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(state.KyuyoTable[n].Name, proposed.KyuyoTable[n].Name);
        EXPECT_EQ(state.KyuyoTable[n].Value[Amount], proposed.KyuyoTable[n].Value[Amount]);
    }
    EXPECT_EQ(state.RatioList[0], proposed.RatioList[0]);
}

// A change made while a search runs stops it: only the answer to the newest inputs is
// ever shown.
TEST_F(LibraryDialogTest, AChangeDuringTheSearchSupersedesIt) {
    StartCrowded();
    const OptimizeBounds bounds = OpeningBounds(state);
    const OptimizeResult first = OptimizeFromLibrary(state, bounds, {});
    ASSERT_EQ(first.Status, OptimizeStatus::Optimal) << first.Message;
    // A minimum for a feed the first answer leaves out.
    int code = 0;
    for (int c : LibraryCandidates(state))
        if (code == 0 && PickText(state, first, c).isEmpty()) code = c;
    ASSERT_NE(code, 0);
    LibraryOptions withMinimum;
    withMinimum.Min[code] = 1;
    const OptimizeResult newest = OptimizeFromLibrary(state, bounds, withMinimum);
    ASSERT_EQ(newest.Status, OptimizeStatus::Optimal) << newest.Message;
    ASSERT_FALSE(PickText(state, newest, code).isEmpty());
    std::vector<QString> shownPicks, shownCosts;
    InDialog([&](FrmOptimize* d) {
        QObject::connect(d, &FrmOptimize::ProposalShown, d, [&] {
            shownPicks.push_back(Child<QLabel>(d, QStringLiteral("LblPick(%1)").arg(code))->text());
            shownCosts.push_back(Cell(d, "GrdNutrient", 11, 4));
        });
        AndWait(d, [&] {
            Library(d)->click(); // the search starts on its thread
            Type(BoxOf(d, QStringLiteral("TxtLibMin(%1)").arg(code)), QStringLiteral("1"));
        });
        EXPECT_TRUE(Apply(d)->isEnabled());
    });
    QCoreApplication::processEvents(); // nothing of the stopped search comes later either
    ASSERT_EQ(shownPicks.size(), 1u);
    EXPECT_EQ(shownPicks[0], PickText(state, newest, code));
    EXPECT_EQ(shownCosts[0], CostText(state, newest));
}

// Closed while the search runs, any way, the window stops it, waits for it and changes
// nothing; so does a window destroyed without being closed.
TEST_F(LibraryDialogTest, ClosingDuringTheSearchIsSafe) {
    StartCrowded();
    const AppState before = state;
    for (const char* how : {"Escape", "キャンセル", "close"}) {
        SCOPED_TRACE(how);
        int shown = 0;
        InDialog([&](FrmOptimize* d) {
            QObject::connect(d, &FrmOptimize::ProposalShown, d, [&] { ++shown; });
            Library(d)->click();
            EXPECT_EQ(Message(d), QStringLiteral("計算しています…"));
            if (how == std::string("Escape")) QTest::keyClick(BoxOf(d, "TxtLower(1)"), Qt::Key_Escape);
            else if (how == std::string("close")) d->close();
            else Child<QPushButton>(d, "CmdCancel")->click();
            EXPECT_FALSE(d->isVisible());
            QCoreApplication::processEvents();
        });
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(state.SekkeiChanged);
        for (int n = 1; n <= kSlots; ++n) {
            EXPECT_EQ(state.KyuyoTable[n].Name, before.KyuyoTable[n].Name) << n;
            EXPECT_EQ(state.KyuyoTable[n].Value[Amount], before.KyuyoTable[n].Value[Amount]) << n;
        }
    }
    {
        FrmOptimize d(state, *frm);
        d.show();
        Library(&d)->click();
    }
    QCoreApplication::processEvents();
}

// While the answer to a change is on its way, the window says it is calculating and 適用
// is off, Alt+A included: what applies is always the proposal shown for the inputs shown.
TEST_F(LibraryDialogTest, ApplyIsOffWhileCalculating) {
    StartStraw();
    LibraryOptions capped;
    capped.Max[7] = 1.5;
    const OptimizeResult expected = OptimizeFromLibrary(state, TypedBounds(state), capped);
    ASSERT_EQ(expected.Status, OptimizeStatus::Optimal) << expected.Message;
    const AppState proposed = ProposedLibraryRation(state, expected);
    InDialog([&](FrmOptimize* d) {
        Type(BoxOf(d, "TxtUpper(4)"), QString());
        AndWait(d, [&] { Library(d)->click(); });
        ASSERT_TRUE(Apply(d)->isEnabled()) << Message(d).toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d, 10000)); // for its access keys
        QSignalSpy shown(d, &FrmOptimize::ProposalShown);
        Type(BoxOf(d, "TxtLibMax(7)"), QStringLiteral("1.5"));
        EXPECT_FALSE(Apply(d)->isEnabled());
        EXPECT_EQ(Message(d), QStringLiteral("計算しています…"));
        QTest::keyClick(d, Qt::Key_A, Qt::AltModifier);
        EXPECT_FALSE(Apply(d)->isDown()); // an access key starts its button's click at once
        ASSERT_TRUE(shown.wait(20000));
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(state.SekkeiChanged);
        EXPECT_EQ(shown.count(), 1);
        EXPECT_TRUE(Apply(d)->isEnabled());
        EXPECT_EQ(Cell(d, "GrdNutrient", 11, 4), CostText(state, expected));
        QTest::keyClick(d, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(Apply(d)->isDown());
        EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); }, 5000)) << "Alt+A applies once the answer is shown";
    });
    EXPECT_TRUE(state.SekkeiChanged);
    for (int n = 1; n <= kSlots; ++n) {
        EXPECT_EQ(state.KyuyoTable[n].Name, proposed.KyuyoTable[n].Name) << n;
        EXPECT_EQ(state.KyuyoTable[n].Value[Amount], proposed.KyuyoTable[n].Value[Amount]) << n;
    }
    EXPECT_EQ(state.RatioList[0], proposed.RatioList[0]);
}

} // namespace

namespace {

// Twenty fed feeds and the library panel on the test's screen of 800 pixels (the window
// would be 823 tall): the worth grid and the list show fewer lines, so that the buttons
// stay on the screen; the rest scrolls.
TEST_F(LibraryDialogTest, ManyFeedsOnALowScreenKeepTheButtonsOnIt) {
    StartCrowded(kSlots);
    InDialog([&](FrmOptimize* d) {
        AndWait(d, [&] { Library(d)->click(); });
        const QRect room = d->screen()->availableGeometry();
        for (const char* name : {"CmdApply", "CmdCancel", "ChkLibrary"}) {
            QWidget* w = Child<QWidget>(d, name);
            const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
            EXPECT_GE(at.top(), room.top()) << name;
            EXPECT_LE(at.bottom(), room.bottom()) << name;
        }
        auto* list = Child<QScrollArea>(d, "ScrLibrary");
        const int line = Child<QCheckBox>(d, "ChkUse(3)")->height();
        EXPECT_GE(list->viewport()->height(), 2 * line);
        EXPECT_GT(list->widget()->height(), list->viewport()->height()); // the rest scrolls
        Screenshot(d, QStringLiteral("FrmOptimize-library-many-feeds"));
    });
}

} // namespace
