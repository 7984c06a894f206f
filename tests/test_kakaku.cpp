// SPDX-License-Identifier: MIT
// The price window: package sizes and prices typed in place, the two costs, the scrolling
// of its grid and the price per kg taken from each package on closing.
#include "state/Numbers.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "ui/dialogs/FrmKakaku.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

using namespace zkt;
using namespace zkt::test;

namespace {

// Each test here fills feed slots, recalculates, and hands a lambda to InWindow, which opens the
// modal price window from the menu and runs the lambda while it is up. Checks inside the lambda
// see what the window shows and what it has already stored in state.CostTable; checks after
// InWindow returns see what closing did, above all the prices per kg written to state.KyuyoTable.
// All cells of the grid share one editor, TxtInput, so a test types its first character on the
// grid and the rest in that box. Row r of the grid is slot r, with the header in row 0.
const std::initializer_list<float> kFeed = {88, 16, 12.5f, 72, 3.2f, 2.6f, 0.8f, 0.7f, 8, 10, 25, 40};

class KakakuTest : public MainWindowTest {
protected:
    // 10 kg a day of a feed bought at 40 yen per kg, in slot 1.
    void StartWithFeed(int feeds = 1) {
        // The last value of kFeed, 40, is the one the price column shows. Slot 1 gets 10 kg and
        // any further slot 1 kg, so two feeds cost 10 * 40 + 1 * 40 = 440 yen a day until a
        // package is changed.
        Start();
        for (int i = 1; i <= feeds; ++i) PutFeed(state, i, "配合飼料", kFeed, i == 1 ? 10.0f : 1.0f);
        Recalculate();
    }
    // Opens the window from the menu, acts on it, and leaves it with 戻る if still open.
    void InWindow(const std::function<void(FrmKakaku*)>& act) {
        // Guards against a window that never opens: the lambda would then not run, none of its
        // checks could fail, and the test would pass without having tested anything.
        bool reached = false;
        // The handler has to be in place before the menu action is triggered, because the modal
        // window holds trigger() until it is closed.
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<FrmKakaku*>(w);
            // A failed ASSERT leaves only this lambda, so reached stays false and the check after
            // trigger() fails as well.
            ASSERT_NE(d, nullptr) << w->objectName().toStdString();
            reached = true;
            act(d);
            // Some tests close the window themselves, others leave it open. Without this click an
            // open one would keep trigger() from returning.
            if (d->isVisible()) Child<QPushButton>(d, "CmdCancel")->click();
        });
        Action("MnuCost")->trigger();
        EXPECT_TRUE(reached);
    }
    static Grid* Cost(FrmKakaku* d) { return Child<Grid>(d, "GrdCost"); }
    static TextBox* Input(FrmKakaku* d) { return Child<TextBox>(d, "TxtInput"); }
    static QString Label(FrmKakaku* d, const char* name) { return Child<QLabel>(d, name)->text(); }
    // Types on the grid's cell: the first character opens the editor, the rest go to it.
    static void TypeOn(FrmKakaku* d, int row, int col, const QString& text) {
        // The cell must be current before the first key arrives, since the grid opens the editor
        // on its current cell. For "1000" the grid receives "1" and the editor "000".
        Cost(d)->SetCell(row, col);
        Cost(d)->setFocus();
        QTest::keyClicks(Cost(d), text.left(1));
        if (text.size() > 1) QTest::keyClicks(Input(d), text.mid(1));
    }
    static void Key(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }
};

TEST_F(KakakuTest, OpensWithTheSlotsThePackagesAndTheTwoCosts) {
    StartWithFeed();
    // Planted before the window opens and checked inside the lambda, so it is the opening, not the
    // closing, that has to reset the pair to zero.
    state.CostTable[5] = {3, 77}; // a pair left without a feed
    InWindow([&](FrmKakaku* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("飼料価格"));
        Grid* g = Cost(d);
        ASSERT_EQ(g->Rows(), 21);
        ASSERT_EQ(g->Cols(), 4);
        EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("   飼 料 名"));
        EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral(" 規格"));
        EXPECT_EQ(g->TextMatrix(0, 3), QStringLiteral(" 価格"));
        EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("1"));
        EXPECT_EQ(g->TextMatrix(20, 0), QStringLiteral("20"));
        EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("配合飼料"));
        EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("1"));
        EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("40"));
        // Only slot 1 holds a feed, so the other rows show their number and nothing else, slot 5
        // with its planted pair included.
        for (int r = 2; r <= 20; ++r)
            for (int c = 1; c <= 3; ++c) EXPECT_TRUE(g->TextMatrix(r, c).isEmpty()) << r << "," << c;
        EXPECT_EQ(state.CostTable[5].PackSize, 0);
        EXPECT_EQ(state.CostTable[5].PackPrice, 0);
        // 40 yen for a package of 1 kg is 40 yen per kg; 10 kg a day makes 400.0 yen, and 400 / 10
        // gives the 40.0 of the second label.
        EXPECT_EQ(Label(d, "LblTotalCost"), QStringLiteral("１日 : 400.0円"));
        EXPECT_EQ(Label(d, "LblTanka"), QStringLiteral("１kg : 40.0円"));
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Col(), 1);
        EXPECT_FALSE(Input(d)->isVisible());
        // Sizes: rows of 240 twips, the header and ten slots in view beside a scroll bar.
        const double widths[] = {500, 3200, 700, 700};
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g->ColWidth(c), widths[c]);
        for (int r = 0; r < 21; ++r) EXPECT_EQ(g->RowHeight(r), 240);
        // Eleven rows are the header and ten slots: 11 * 240 + 8 = 2648 twips. The four columns
        // add up to 5100 twips, and the same 8 on top give the 5108 of the width.
        EXPECT_EQ(g->height(), PxY(11 * 240 + 8) + 12);
        EXPECT_EQ(g->width(), PxX(5108) + 6 + VScrollBarWidth());
        EXPECT_EQ(g->FixedAlignment(0), kAlignRight);
        EXPECT_EQ(g->ColAlignment(2), kAlignRight);
        EXPECT_EQ(g->ColAlignment(3), kAlignRight);
        EXPECT_EQ(d->width() + 6, PxX(TwX(g->width()) + 320)) << "320 twips wider than the grid, frame included";
        // The offset is measured between the two window frames, so the check holds wherever the
        // desktop puts the main window.
        EXPECT_EQ(d->frameGeometry().topLeft() - frm->frameGeometry().topLeft(), QPoint(PxX(1500), PxY(550)));
    });
    // Resetting the leftover pair of slot 5 and writing back an unchanged price of 40 / 1 must not
    // count as a change of the design.
    EXPECT_FALSE(state.SekkeiChanged) << "nothing was typed";
}

TEST_F(KakakuTest, APackageOfTwentyKgAtAThousandYenGivesFiftyYenPerKg) {
    StartWithFeed();
    InWindow([&](FrmKakaku* d) {
        // Only the size is new at this point, so the old price of 40 yen now buys 20 kg: 2 yen per
        // kg, and 20 yen for the 10 kg of the day.
        TypeOn(d, 1, 2, QStringLiteral("20"));
        Key(Input(d), Qt::Key_Return);
        EXPECT_EQ(Label(d, "LblTotalCost"), QStringLiteral("１日 : 20.0円")) << "the costs follow every stored value";
        EXPECT_EQ(Label(d, "LblTanka"), QStringLiteral("１kg : 2.0円"));
        TypeOn(d, 1, 3, QStringLiteral("1000"));
        Key(Input(d), Qt::Key_Return);
        EXPECT_EQ(Cost(d)->TextMatrix(1, 2), QStringLiteral("20"));
        EXPECT_EQ(Cost(d)->TextMatrix(1, 3), QStringLiteral("1000"));
        // 1000 yen / 20 kg is 50 yen per kg, times 10 kg a day is 500. The window works from the
        // package pair, since the price in KyuyoTable is still 40 here.
        EXPECT_EQ(Label(d, "LblTotalCost"), QStringLiteral("１日 : 500.0円"));
        EXPECT_EQ(Label(d, "LblTanka"), QStringLiteral("１kg : 50.0円"));
        EXPECT_EQ(state.KyuyoTable[1].Value[Price], 40) << "the price per kg changes on closing";
    });
    EXPECT_EQ(state.CostTable[1].PackSize, 20);
    EXPECT_EQ(state.CostTable[1].PackPrice, 1000);
    EXPECT_EQ(state.KyuyoTable[1].Value[Price], 50);
    EXPECT_TRUE(state.SekkeiChanged);
    // The main window shows the cost the window computed, without a recalculation.
    EXPECT_EQ(GridNamed(QStringLiteral("GrdResult2"))->TextMatrix(6, 1), QStringLiteral("500.0"));
}

// The price per kg is package price / package size, rounded to one decimal. 1 / 4 = 0.25 is exact
// in binary, so it is a true tie and tells rounding to even (0.2) from rounding up (0.3). A size
// of 0 must give 0 rather than a division by zero.
TEST_F(KakakuTest, OnClosingEverySlotTakesItsPricePerKgFromItsPackage) {
    StartWithFeed(4);
    state.CostTable[1] = {20, 1000}; // 50
    state.CostTable[2] = {4, 1};     // 0.25: the tie goes to 0.2
    state.CostTable[3] = {0, 99};    // no package size: 0
    state.CostTable[4] = {3, 100};   // 33.3
    state.KyuyoTable[9].Value[Price] = 12; // no feed: its pair and price become 0
    // Escape goes to the grid with no editor open. InWindow presses the button afterwards if the
    // window is still up, so the checks below run after closing in either case.
    InWindow([&](FrmKakaku* d) { Key(Cost(d), Qt::Key_Escape); });
    EXPECT_EQ(state.KyuyoTable[1].Value[Price], 50);
    EXPECT_EQ(state.KyuyoTable[2].Value[Price], 0.2f);
    EXPECT_EQ(state.KyuyoTable[3].Value[Price], 0);
    EXPECT_EQ(state.KyuyoTable[4].Value[Price], 33.3f);
    EXPECT_EQ(state.KyuyoTable[9].Value[Price], 0);
    EXPECT_EQ(state.CostTable[3].PackPrice, 99) << "kept, though it adds nothing";
}

TEST_F(KakakuTest, EmptySlotsAndTheNameColumnCannotBeEdited) {
    StartWithFeed();
    InWindow([&](FrmKakaku* d) {
        Grid* g = Cost(d);
        // Three cells of slots without a feed, one of them reachable only by scrolling, and the
        // name cell of the filled slot 1.
        const struct {
            int row, col;
        } cells[] = {{5, 2}, {5, 3}, {20, 3}, {1, 1}};
        for (const auto& c : cells) {
            SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
            // Ten slots are in view at a time, so row 20 needs row 11 on top; otherwise the mouse
            // clicks below would aim at a cell that is not shown.
            g->SetTopRow(c.row <= 10 ? 1 : 11);
            // These are keys that open the editor on a filled price cell or could start a number.
            // The cell and the focus are set again for each, so one key's effect cannot hide the
            // next one's.
            for (Qt::Key key : {Qt::Key_5, Qt::Key_Period, Qt::Key_Return, Qt::Key_Backspace}) {
                g->SetCell(c.row, c.col);
                g->setFocus();
                Key(g, key);
                EXPECT_FALSE(Input(d)->isVisible()) << key;
                EXPECT_TRUE(d->isVisible());
            }
            const QPoint at = g->CellRect(c.row, c.col).center();
            QTest::mouseClick(g, Qt::LeftButton, {}, at);
            QTest::mouseDClick(g, Qt::LeftButton, {}, at);
            // The click still selects the cell; only the editing is denied.
            EXPECT_EQ(g->Row(), c.row);
            EXPECT_FALSE(Input(d)->isVisible());
        }
        // A filled cell opens on each of these.
        g->SetTopRow(1);
        // The counterpart to the loop: without one cell that does open, the test would also pass
        // on a grid whose editor never opens.
        const QPoint at = g->CellRect(1, 3).center();
        QTest::mouseClick(g, Qt::LeftButton, {}, at);
        QTest::mouseDClick(g, Qt::LeftButton, {}, at);
        EXPECT_TRUE(Input(d)->isVisible());
        EXPECT_EQ(Input(d)->selectedText(), QStringLiteral("40"));
        Key(Input(d), Qt::Key_Escape);
        EXPECT_TRUE(g->TextMatrix(5, 2).isEmpty());
    });
    EXPECT_FALSE(state.SekkeiChanged);
}

TEST_F(KakakuTest, ADigitOpensTheEditorWithItAndEscapeLeavesTheCell) {
    StartWithFeed();
    InWindow([&](FrmKakaku* d) {
        Grid* g = Cost(d);
        TypeOn(d, 1, 3, QStringLiteral("5"));
        TextBox* in = Input(d);
        ASSERT_TRUE(in->isVisible());
        EXPECT_TRUE(in->hasFocus());
        EXPECT_EQ(in->text(), QStringLiteral("5"));
        // The caret stands behind the digit with nothing selected, so the next digit is appended
        // instead of replacing the first.
        EXPECT_EQ(in->cursorPosition(), 1);
        EXPECT_FALSE(in->hasSelectedText());
        EXPECT_TRUE(g->Highlight()) << "the edited cell is lit";
        // Over the cell, inside its grid lines.
        EXPECT_EQ(in->geometry(), QRect(g->geometry().topLeft() + g->CellRect(1, 3).topLeft(), g->CellRect(1, 3).size()));
        Key(in, Qt::Key_Escape);
        EXPECT_FALSE(in->isVisible());
        EXPECT_TRUE(g->hasFocus());
        EXPECT_FALSE(g->Highlight());
        EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("40"));

        // Enter and Backspace open it on the cell's text, all selected.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Backspace}) {
            g->setFocus();
            Key(g, key);
            ASSERT_TRUE(in->isVisible()) << key;
            EXPECT_EQ(in->selectedText(), QStringLiteral("40")) << key;
            Key(in, Qt::Key_Escape);
        }
        // A second point is refused; one typed over the selection replaces it.
        TypeOn(d, 1, 3, QStringLiteral("1.5.2"));
        EXPECT_EQ(in->text(), QStringLiteral("1.52"));
        in->selectAll();
        // With all of "1.52" selected the first point goes away with the selection, so the new one
        // is accepted; "x" and "-" are refused.
        QTest::keyClicks(in, QStringLiteral(".5x-"));
        EXPECT_EQ(in->text(), QStringLiteral(".5"));
        // ".5" already has two characters, so four of the five digits fit and the last one is
        // dropped.
        QTest::keyClicks(in, QStringLiteral("12345"));
        EXPECT_EQ(in->text(), QStringLiteral(".51234")) << "six characters at most";
        Key(in, Qt::Key_Escape);
    });
    EXPECT_EQ(state.CostTable[1].PackPrice, 40);
    EXPECT_FALSE(state.SekkeiChanged);
}

TEST_F(KakakuTest, EnterStoresOnlyAValueAboveZeroOrExactlyZero) {
    // Enter accepts a number above zero or the exact text "0". "00" and "0.0" also amount to zero
    // but are refused, as are the empty text and a lone point.
    const struct {
        const char* typed;
        bool stored;
        float value;
    } cases[] = {{"12.5", true, 12.5f}, {"0", true, 0}, {".5", true, 0.5f},   {"", false, 0},
                 {".", false, 0},       {"00", false, 0}, {"0.0", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        // A stored case leaves its value and the change flag behind, so each case starts from a
        // new state; the window of the case before was already destroyed at the end of the loop.
        state = AppState();
        StartWithFeed();
        ScriptedMsgBox boxes;
        if (!c.stored) boxes.Answer(kIdOk, QStringLiteral("不正な値を入力しました。"));
        InWindow([&](FrmKakaku* d) {
            TextBox* in = Input(d);
            Cost(d)->SetCell(1, 3);
            Cost(d)->setFocus();
            Key(Cost(d), Qt::Key_Return);
            // Enter opens the editor with "40" selected, and this key wipes it. Without it the
            // empty case would store the old 40 instead of testing an empty text.
            Key(in, Qt::Key_Backspace);
            QTest::keyClicks(in, QString::fromLatin1(c.typed));
            Key(in, Qt::Key_Return);
            EXPECT_EQ(in->isVisible(), !c.stored);
            if (c.stored) {
                EXPECT_EQ(Cost(d)->TextMatrix(1, 3), QStr(PlainSingle(c.value)));
                EXPECT_EQ(state.CostTable[1].PackPrice, c.value);
                // Leaves only the lambda; InWindow then closes the window, and the flag is still
                // checked after it.
                return;
            }
            EXPECT_EQ(boxes.Boxes().at(0).title, QStringLiteral("注意"));
            EXPECT_EQ(boxes.Boxes().at(0).style, kMbOk);
            EXPECT_EQ(Cost(d)->TextMatrix(1, 3), QStringLiteral("40"));
            EXPECT_EQ(state.CostTable[1].PackPrice, 40);
            EXPECT_TRUE(in->hasFocus());
            EXPECT_EQ(in->selectedText(), QString::fromLatin1(c.typed)) << "it starts again, all selected";
            // The refused text has to go before the window closes, since closing with the editor
            // open stores its number unchecked, as the next test shows.
            Key(in, Qt::Key_Escape);
        });
        EXPECT_EQ(state.SekkeiChanged, c.stored);
        frm.reset();
    }
}

TEST_F(KakakuTest, LeavingTheEditorAnyOtherWayStoresItsNumberUnchecked) {
    StartWithFeed(2);
    InWindow([&](FrmKakaku* d) {
        Grid* g = Cost(d);
        // A click on another cell.
        TypeOn(d, 1, 2, QStringLiteral("."));
        QTest::mouseClick(g, Qt::LeftButton, {}, g->CellRect(2, 3).center());
        EXPECT_FALSE(Input(d)->isVisible());
        EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("0")) << "a lone point is 0 here";
        EXPECT_EQ(state.CostTable[1].PackSize, 0);
        EXPECT_EQ(g->Row(), 2);
        EXPECT_EQ(g->Col(), 3);
        EXPECT_FALSE(g->Highlight());
        // A package size of 0 takes slot 1 out of the sum, which leaves 1 kg of slot 2 at 40 yen.
        EXPECT_EQ(Label(d, "LblTotalCost"), QStringLiteral("１日 : 40.0円")) << "slot 1 now adds nothing";
        // 戻る while editing.
        TypeOn(d, 2, 3, QStringLiteral("7"));
        // A real press and release, unlike the click() in InWindow, moves the focus to the button,
        // so the editor ends by losing the focus.
        QTest::mouseClick(Child<QPushButton>(d, "CmdCancel"), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(state.CostTable[2].PackPrice, 7);
    EXPECT_EQ(state.KyuyoTable[2].Value[Price], 7);
    EXPECT_TRUE(state.SekkeiChanged);

    // The close box takes no focus from the editor; its number is kept all the same.
    InWindow([&](FrmKakaku* d) {
        // Slot 2 comes in with a package of 1 kg at 7 yen from the first window. Size 2 makes it 7
        // / 2 = 3.5 yen per kg on closing.
        TypeOn(d, 2, 2, QStringLiteral("2"));
        d->close();
    });
    EXPECT_EQ(state.CostTable[2].PackSize, 2);
    EXPECT_EQ(state.KyuyoTable[2].Value[Price], 3.5f);
}

TEST_F(KakakuTest, ArrowKeysStoreAndMoveTheCurrentCell) {
    StartWithFeed(20);
    // Ten rows are in view, so top 1 shows rows 1 to 10 and top 5 rows 5 to 14. Leaving row 14
    // downwards therefore ends on row 15 with 6 on top. Moves past the first or last slot, or
    // right of the price column, store the number and stay.
    const struct {
        int row, col, top;
        Qt::Key key;
        bool home; // the caret at the start
        int toRow, toCol, toTop;
    } cases[] = {
        {3, 2, 1, Qt::Key_Up, false, 2, 2, 1},
        {3, 2, 1, Qt::Key_Down, false, 4, 2, 1},
        {1, 3, 1, Qt::Key_Up, false, 1, 3, 1},       // no row above
        {20, 3, 11, Qt::Key_Down, false, 20, 3, 11}, // no row below
        {5, 2, 5, Qt::Key_Up, false, 4, 2, 4},       // the first visible row: up by one
        {10, 2, 1, Qt::Key_Down, false, 11, 2, 2},   // the last visible row: down by one
        {14, 3, 5, Qt::Key_Down, false, 15, 3, 6},
        {4, 2, 1, Qt::Key_Left, true, 4, 1, 1},
        {4, 3, 1, Qt::Key_Left, true, 4, 2, 1},
        {4, 2, 1, Qt::Key_Right, false, 4, 3, 1},
        {4, 3, 1, Qt::Key_Right, false, 4, 3, 1},
    };
    InWindow([&](FrmKakaku* d) {
        Grid* g = Cost(d);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " key " + std::to_string(c.key));
            g->SetTopRow(c.top);
            // The text ends in a point, so the stored "9" also shows that an unfinished decimal is
            // read as a whole number.
            TypeOn(d, c.row, c.col, QStringLiteral("9."));
            // Left leaves the cell only from the start of the text. Typing puts the caret at the
            // end, where Right can leave at once.
            if (c.home) Key(Input(d), Qt::Key_Home);
            Key(Input(d), c.key);
            EXPECT_FALSE(Input(d)->isVisible()) << "the editor does not open on the new cell";
            EXPECT_TRUE(g->hasFocus());
            EXPECT_EQ(g->TextMatrix(c.row, c.col), QStringLiteral("9"));
            EXPECT_EQ(g->Row(), c.toRow);
            EXPECT_EQ(g->Col(), c.toCol);
            EXPECT_EQ(g->TopRow(), c.toTop);
        }
        // Left and right inside the text move the caret only.
        TypeOn(d, 6, 2, QStringLiteral("12"));
        Key(Input(d), Qt::Key_Left);
        Key(Input(d), Qt::Key_Right);
        EXPECT_TRUE(Input(d)->isVisible());
        Key(Input(d), Qt::Key_Escape);
    });
    EXPECT_EQ(state.CostTable[3].PackSize, 9);
    EXPECT_EQ(state.CostTable[20].PackPrice, 9);
    EXPECT_EQ(state.CostTable[6].PackSize, 1);
}

TEST_F(KakakuTest, TheGridNeverScrollsPastSlotTwenty) {
    StartWithFeed(20);
    InWindow([&](FrmKakaku* d) {
        Grid* g = Cost(d);
        // The row has to be visible and its lower edge has to lie inside the grid, so a last row
        // cut off at the bottom does not pass.
        auto lastInView = [g] {
            return g->CellVisible(20, 1) && g->CellRect(20, 1).bottom() <= g->Inside().bottom();
        };
        // With ten of the twenty slots in view the highest possible top row is 20 - 10 + 1 = 11,
        // and larger requests are held there.
        g->SetTopRow(15);
        EXPECT_EQ(g->TopRow(), 11);
        EXPECT_TRUE(lastInView());
        g->SetTopRow(1);
        g->SetCell(1, 2);
        g->setFocus();
        // Nineteen presses reach row 20 from row 1; the other six press against the end.
        for (int i = 0; i < 25; ++i) Key(g, Qt::Key_Down);
        EXPECT_EQ(g->Row(), 20);
        EXPECT_EQ(g->TopRow(), 11);
        Key(g, Qt::Key_PageDown);
        for (int i = 0; i < 5; ++i) {
            // An angle of -120 is one notch of a usual wheel, towards the bottom. Five notches at
            // the end must not push slot 20 up.
            QWheelEvent wheel(QPointF(20, 20), g->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(g, &wheel);
        }
        EXPECT_EQ(g->TopRow(), 11);
        EXPECT_TRUE(lastInView());
        EXPECT_FALSE(g->CellVisible(10, 1));
    });
}

TEST_F(KakakuTest, WithNothingFedTheCostPerKgIsZero) {
    Start();
    // A feed with an amount of 0: the cost per kg divides by the total weight, which is zero here,
    // and must come out as 0.0.
    PutFeed(state, 1, "配合飼料", kFeed, 0);
    Recalculate();
    InWindow([&](FrmKakaku* d) {
        EXPECT_EQ(Label(d, "LblTotalCost"), QStringLiteral("１日 : 0.0円"));
        EXPECT_EQ(Label(d, "LblTanka"), QStringLiteral("１kg : 0.0円"));
    });
}

TEST_F(KakakuTest, ScreenReadersReadTheGridCellsAndTheEditor) {
    StartWithFeed();
    InWindow([&](FrmKakaku* d) {
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Cost(d));
        ASSERT_NE(grid, nullptr);
        EXPECT_FALSE(grid->text(QAccessible::Name).isEmpty());
        QAccessibleTableInterface* table = grid->tableInterface();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rowCount(), 21);
        // Cells are read with their text as it stands, leading space included.
        EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral(" 規格"));
        EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("配合飼料"));
        EXPECT_EQ(table->cellAt(1, 3)->text(QAccessible::Name), QStringLiteral("40"));
        TypeOn(d, 1, 3, QStringLiteral("5"));
        // The editor is named after its column and its feed, with the padding of the header taken
        // off, so the user hears which price is being typed.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Input(d))->text(QAccessible::Name), QStringLiteral("価格 配合飼料"));
        Key(Input(d), Qt::Key_Escape);
    });
}

TEST_F(KakakuTest, NoTextIsCutOff) {
    StartWithFeed(12);
    // A price at the upper end for long labels: 99999 / 20 is about 5000 yen per kg, so the 10 kg
    // of slot 1 alone cost about 50,000 yen a day.
    state.CostTable[1] = {20, 99999};
    Recalculate();
    InWindow([&](FrmKakaku* d) {
        ExpectTextsFit(d);
        // Opens the editor so that the picture shows it in place; Escape then discards the number.
        TypeOn(d, 3, 3, QStringLiteral("1234"));
        Screenshot(d, QStringLiteral("FrmKakaku"));
        Key(Input(d), Qt::Key_Escape);
    });
}

} // namespace
