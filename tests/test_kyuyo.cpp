// SPDX-License-Identifier: MIT
// The fed-feed grids of the main window: typing amounts in place, moving, deleting, the
// pop-up menu, and the recalculation after each change.
#include "calc/ResultText.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "ui/main/KyuyoPanel.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

using namespace zkt;
using namespace zkt::test;

namespace {

// Plays keys and clicks on the two feed grids and checks the stored slots, the cell texts, the
// focus and the questions asked. Grid 1 on the left shows slots 1 to 10 and grid 2 slots 11 to 20,
// both in rows 0 to 9, so a slot is row + 1 + 10 * (grid - 1). A test calls StartWithRation,
// brings a cell up with Focus or RightClick, and sends keys with Type to whatever has the focus.
// Menus and dialogs block their caller, so their handlers are installed before the step that opens
// them. Tests that need a new window per case destroy frm at the end of each round.
const std::initializer_list<float> kHay = {86, 5, 2.5f, 46, 2.0f, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30};

// Keys go where the user's would: to the window, and on to its focus.
void Type(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(static_cast<QWidget*>(nullptr), key, mods); }

void TypeAll(std::initializer_list<Qt::Key> keys) {
    for (Qt::Key k : keys) Type(k);
}

// Goes through the accessibility interface instead of TextMatrix, so it checks what a screen
// reader gets. Rows and columns count as in the grid, fixed ones included.
QString Spoken(Grid* g, int row, int col) {
    return QAccessible::queryAccessibleInterface(g)->tableInterface()->cellAt(row, col)->text(QAccessible::Name);
}

class KyuyoTest : public MainWindowTest {
protected:
    // The worked ration, with the hay also in slots 2 to 10 (no amount) except slot 5, and
    // in slots 12 to 20 with 1 kg each.
    void StartWithRation() {
        Start();
        const AppState w = WorkedExample();
        // Copies only the feeds and their packages. Slot 1 with 6 kg and slot 11 with 2 kg come
        // from here, and many tests below count on these amounts.
        state.KyuyoTable = w.KyuyoTable;
        state.CostTable = w.CostTable;
        // Slots with a feed but no amount let a test type on an empty amount cell. Slot 5 (row 4
        // on the left) stays without a feed for the tests on empty slots.
        for (int n = 2; n <= 10; ++n)
            if (n != 5) PutFeed(state, n, "乾草", kHay, 0);
        for (int n = 12; n <= 20; ++n) PutFeed(state, n, "ヘイキューブ", kHay, 1);
        Recalculate();
        // Qt reports a focus widget only for the active window, so the focus checks, and keys sent
        // to the focus, depend on this wait.
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }
    // The focus on a cell, as a click on it would leave it.
    void Focus(int grid, int row, int col) {
        if (!frm->isActiveWindow()) { // as after a dialog closed
            frm->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        }
        Kyuyo(grid)->setFocus();
        Kyuyo(grid)->SetCell(row, col);
        // A failed ASSERT leaves only this helper, not the test, but it marks the failure at the
        // place where the focus went wrong.
        ASSERT_EQ(QApplication::focusWidget(), Kyuyo(grid));
    }
    // The menu of the cell at (row, col): the user clicks it, then presses the right button
    // anywhere over the grid (here over a cell five rows away), and the menu acts on the cell
    // clicked, not on the one under the pointer.
    void RightClick(int grid, int row, int col) {
        // The left click makes the cell current. RightClick(2, 6, 1) then presses the right button
        // over row 1, column 2, which is slot 12, so a test that sees slot 17 knows the menu used
        // the clicked cell. The modulo keeps the second point within ten rows and three columns.
        QTest::mouseClick(Kyuyo(grid), Qt::LeftButton, {}, Kyuyo(grid)->CellRect(row, col).center());
        const QPoint elsewhere = Kyuyo(grid)->CellRect((row + 5) % 10, (col + 1) % 3).center();
        QTest::mouseClick(Kyuyo(grid), Qt::RightButton, {}, elsewhere);
    }
    TextBox* Editor() const { return Box("txtKyuyo"); }
    // Slots count from 1. Entry 0 of the table is no slot of the grids but receives the copy made
    // for the composition window.
    float AmountOf(int slot) const { return state.KyuyoTable[slot].Value[Amount]; }
};

} // namespace

// The road of one typical edit: 2.5 typed on slot 3.
TEST_F(KyuyoTest, TypingAnAmountStoresItAndShowsTheNewSupply) {
    StartWithRation();
    // Cleared after the setup, so that a true flag further down can come only from this edit.
    state.SekkeiChanged = false;
    const QString before = GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 2);
    // Row 2 of the left grid is slot 3, which has hay but no amount, so the editor holds nothing
    // but what is typed.
    Focus(1, 2, 2);
    Type(Qt::Key_2);
    ASSERT_TRUE(Editor()->isVisible()) << "the digit opens the editor";
    EXPECT_EQ(QApplication::focusWidget(), Editor());
    EXPECT_EQ(Editor()->text(), QStringLiteral("2"));
    EXPECT_EQ(Editor()->geometry(), QRect(Kyuyo(1)->geometry().topLeft() + Kyuyo(1)->CellRect(2, 2).topLeft(),
                                          Kyuyo(1)->CellRect(2, 2).size()))
        << "over the amount cell";
    TypeAll({Qt::Key_Period, Qt::Key_5});
    EXPECT_EQ(Editor()->text(), QStringLiteral("2.5"));
    Type(Qt::Key_Return);

    EXPECT_FLOAT_EQ(AmountOf(3), 2.5f);
    EXPECT_TRUE(state.SekkeiChanged);
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Kyuyo(1));
    EXPECT_EQ(Kyuyo(1)->TextMatrix(2, 2), QStringLiteral("2.5"));
    EXPECT_EQ(Kyuyo(1)->Row(), 2);
    EXPECT_EQ(Kyuyo(1)->Col(), 2);

    // The supply is that of the ration with 2.5 kg more hay, read as a screen reader would.
    AppState expected = state;
    // The expected figures are calculated apart from the window, on a copy that already holds the
    // new amount. A window that stored the 2.5 without recalculating would still show the old
    // texts and fail.
    CalcRation(expected);
    for (int r = 1; r <= kNutrients; ++r) {
        SCOPED_TRACE(r);
        for (int c = 2; c <= 4; ++c) {
            EXPECT_EQ(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(r, c), QStr(ResultCellText(expected, r, c)));
            EXPECT_EQ(Spoken(GridNamed(QStringLiteral("GrdResult")), r, c), QStr(ResultCellText(expected, r, c)));
        }
    }
    // Makes sure the amount really moves this figure; otherwise the comparison above could pass on
    // a cell that was not refreshed.
    EXPECT_NE(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 2), before);
    EXPECT_EQ(Spoken(GridNamed(QStringLiteral("GrdResult2")), 6, 1), QStr(Result2CellText(expected, 6)));
    EXPECT_EQ(Spoken(Kyuyo(1), 2, 2), QStringLiteral("2.5"));
}

// A window torn down while an amount or a cow field is being typed stores nothing: the box
// losing the focus as it goes must not reach a window half destroyed.
TEST_F(KyuyoTest, ClosingMidEditStoresNothing) {
    for (bool amount : {true, false}) {
        SCOPED_TRACE(amount ? "amount" : "cow field");
        StartWithRation();
        // The snapshot is taken before any key, and after the window is gone the amount, the cow
        // field and the results are all compared with it.
        const AppState before = state;
        if (amount) {
            Focus(1, 2, 2);
            TypeAll({Qt::Key_2, Qt::Key_5});
            ASSERT_EQ(QApplication::focusWidget(), Editor());
        } else {
            Box("TxtBW")->setFocus();
            // End puts the caret behind the present text, so the 1 is added to it and the field
            // would hold a different number if it were stored.
            TypeAll({Qt::Key_End, Qt::Key_1});
            ASSERT_EQ(QApplication::focusWidget(), Box("TxtBW"));
        }
        // Destroys the window while the box still has the focus and an unfinished text, which is
        // the moment the test is about.
        frm.reset();
        Settle();
        EXPECT_EQ(state.KyuyoTable[3].Value, before.KyuyoTable[3].Value);
        EXPECT_EQ(state.Cow.BW, before.Cow.BW);
        EXPECT_EQ(state.ResultTable, before.ResultTable) << "nothing was calculated";
    }
}

TEST_F(KyuyoTest, EditorKeys) {
    // Each case types its keys on one amount cell of the left grid and names everything that must
    // hold afterwards. Up and Down store and move by one row, or stay at the edge; Left leaves
    // from the start of the text and Right from its end; Escape drops the text.
    const struct {
        const char* name;
        int row;            // in the left grid, with a feed
        float amount;       // before
        std::vector<Qt::Key> keys;
        // "1", "2" and three times Left stores 12: two presses bring the caret to the start and
        // the third leaves for the name. After one press the editor is still open, so nothing is
        // stored and 0 is expected.
        float stored;       // after
        const char* cell;   // the amount cell after
        // The flag goes with storing an amount above zero, not with a difference: leaving a
        // selected 3 by Left stores 3 again and sets it, while clearing a 3 to 0 leaves it false.
        bool changed;       // SekkeiChanged
        int endRow, endCol; // the current cell after
        // While the editor is open it has the focus and the cell below is not final, so the cell
        // text and the focus are checked only when this is false.
        bool editing;       // the editor still open
    } cases[] = {
        {"Escape keeps the amount", 2, 3, {Qt::Key_Return, Qt::Key_7, Qt::Key_Escape}, 3, "3.0", false, 2, 2, false},
        {"Up on row 0 stores and stays", 0, 6, {Qt::Key_4, Qt::Key_Up}, 4, "4.0", true, 0, 2, false},
        {"Up moves to the row above", 6, 0, {Qt::Key_1, Qt::Key_Up}, 1, "1.0", true, 5, 2, false},
        {"Down on row 9 stores and stays", 9, 0, {Qt::Key_1, Qt::Key_Down}, 1, "1.0", true, 9, 2, false},
        {"Down moves to the row below", 3, 0, {Qt::Key_8, Qt::Key_Down}, 8, "8.0", true, 4, 2, false},
        {"Left inside the text moves the caret", 2, 0, {Qt::Key_1, Qt::Key_2, Qt::Key_Left}, 0, "", false, 2, 2, true},
        {"Left at position 0 leaves for the name", 2, 0, {Qt::Key_1, Qt::Key_2, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left},
         12, "12.0", true, 2, 1, false},
        {"Left on a selected amount leaves", 2, 3, {Qt::Key_Return, Qt::Key_Left}, 3, "3.0", true, 2, 1, false},
        {"Right at the end stores and stays", 2, 0, {Qt::Key_5, Qt::Key_Right}, 5, "5.0", true, 2, 2, false},
        {"a second point is refused", 2, 0, {Qt::Key_1, Qt::Key_Period, Qt::Key_5, Qt::Key_Period, Qt::Key_2, Qt::Key_Return},
         1.52f, "1.52", true, 2, 2, false},
        {"a seventh character is refused",
         2,
         0,
         {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Period, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_Return},
         123.45f,
         "123.45",
         true,
         2,
         2,
         false},
        {"letters are refused", 2, 0, {Qt::Key_2, Qt::Key_A, Qt::Key_Minus, Qt::Key_Return}, 2, "2.0", true, 2, 2, false},
        {"0 empties the cell", 2, 3, {Qt::Key_Return, Qt::Key_0, Qt::Key_Return}, 0, "", false, 2, 2, false},
        {"a point alone stores 0", 2, 0, {Qt::Key_Period, Qt::Key_Return}, 0, "", false, 2, 2, false},
        {"a point replaces a selected amount", 2, 3, {Qt::Key_Return, Qt::Key_Period, Qt::Key_5, Qt::Key_Return}, 0.5f,
         "0.5", true, 2, 2, false},
        {"Backspace opens an empty editor", 2, 3, {Qt::Key_Backspace, Qt::Key_4, Qt::Key_Return}, 4, "4.0", true, 2, 2, false},
        {"Enter on an empty editor clears", 2, 3, {Qt::Key_Backspace, Qt::Key_Return}, 0, "", false, 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithRation();
        const int slot = c.row + 1;
        // Writes past the window, so ShowKyuyo has to bring the grid up to date before the keys
        // are played. The flag is cleared last, after the whole setup.
        state.KyuyoTable[slot].Value[Amount] = c.amount;
        frm->ShowKyuyo();
        state.SekkeiChanged = false;
        Focus(1, c.row, 2);
        for (Qt::Key k : c.keys) Type(k);
        EXPECT_FLOAT_EQ(AmountOf(slot), c.stored);
        EXPECT_EQ(state.SekkeiChanged, c.changed);
        EXPECT_EQ(Editor()->isVisible(), c.editing);
        if (!c.editing) {
            EXPECT_EQ(Kyuyo(1)->TextMatrix(c.row, 2), QString::fromUtf8(c.cell));
            EXPECT_EQ(QApplication::focusWidget(), Kyuyo(1));
        }
        EXPECT_EQ(Kyuyo(1)->Row(), c.endRow);
        EXPECT_EQ(Kyuyo(1)->Col(), c.endCol);
        // One case arrives here with its editor still open. The old window has to be gone before
        // StartWithRation sets up the next one.
        frm.reset();
        Settle();
    }
}

TEST_F(KyuyoTest, EnterAndDoubleClickOpenTheAmountWithItSelected) {
    StartWithRation();
    Focus(1, 0, 2);
    Type(Qt::Key_Return);
    ASSERT_TRUE(Editor()->isVisible());
    // The editor shows the bare number where the cell shows "6.0", and it is selected so that
    // typing replaces it.
    EXPECT_EQ(Editor()->text(), QStringLiteral("6"));
    EXPECT_EQ(Editor()->selectedText(), QStringLiteral("6"));
    Type(Qt::Key_Escape);
    EXPECT_FALSE(Kyuyo(1)->Highlight()) << "the editor opens without highlighting";

    // Row 0 of the right grid is slot 11. Both grids use the same editor, so it has to move over
    // to this one.
    DoubleClick(Kyuyo(2), Kyuyo(2)->CellRect(0, 2).center());
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->text(), QStringLiteral("2"));
    EXPECT_EQ(Editor()->geometry().topLeft(), Kyuyo(2)->geometry().topLeft() + Kyuyo(2)->CellRect(0, 2).topLeft());
    // A click elsewhere ends the edit and stores what was typed.
    Type(Qt::Key_9);
    // The click lands on the other grid, on the name of the empty slot 5. The edit must be stored
    // on slot 11, where it began, and not on the cell that becomes current.
    QTest::mouseClick(Kyuyo(1), Qt::LeftButton, {}, Kyuyo(1)->CellRect(4, 1).center());
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_FLOAT_EQ(AmountOf(11), 9);
    EXPECT_EQ(Kyuyo(2)->TextMatrix(0, 2), QStringLiteral("9.0"));
    EXPECT_EQ(Kyuyo(1)->Row(), 4);
    EXPECT_EQ(Kyuyo(1)->Col(), 1);
}

// The amount cell is 600 twips wide: what the editor's 6 characters can hold up to 9999.9
// shows whole there, and a larger amount is refused rather than shown as "0000.0".
TEST_F(KyuyoTest, AnAmountTooLargeToShowIsRefused) {
    const QString refusal = QStringLiteral("給与量は 10000 kg 未満で入力してください。");
    // The limit is the value, not the length: 10000 has only five characters and is refused, while
    // 9999.9 uses all six and is taken. Enter, the arrows and a click have to apply the same
    // limit.
    const struct {
        const char* name;
        std::vector<Qt::Key> keys; // typed on the amount of slot 3 (no amount yet)
        Qt::Key leave;             // the key that ends the edit; Key_unknown: a click elsewhere
        bool refused;
        const char* cell;
    } cases[] = {
        {"100000 and Enter", {Qt::Key_1, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_0}, Qt::Key_Return, true, ""},
        {"10000 and Down", {Qt::Key_1, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_0}, Qt::Key_Down, true, ""},
        {"99999. and Up", {Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_Period}, Qt::Key_Up, true, ""},
        {"100000 and a click", {Qt::Key_1, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_0}, Qt::Key_unknown, true, ""},
        {"9999.9 is shown whole", {Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_Period, Qt::Key_9}, Qt::Key_Return,
         false, "9999.9"},
        {"999.99 likewise", {Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_Period, Qt::Key_9, Qt::Key_9}, Qt::Key_Return, false,
         "999.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithRation();
        state.SekkeiChanged = false;
        ScriptedMsgBox boxes;
        // The answer is lined up before the keys are played, because the box comes up while the
        // edit is being ended.
        if (c.refused) boxes.Answer(kIdOk, refusal);
        Focus(1, 2, 2);
        for (Qt::Key k : c.keys) Type(k);
        ASSERT_TRUE(Editor()->isVisible());
        if (c.leave == Qt::Key_unknown) QTest::mouseClick(Kyuyo(1), Qt::LeftButton, {}, Kyuyo(1)->CellRect(6, 1).center());
        else Type(c.leave);
        // Waits for the message, which need not be there as soon as the key or click returns.
        // Where no box is expected the count is already 0 and the comparison passes at once.
        QTRY_COMPARE(boxes.Boxes().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(boxes.Boxes()[0].style, kMbOk | kMbExclamation);
            EXPECT_FLOAT_EQ(AmountOf(3), 0) << "the amount is not taken";
            EXPECT_FALSE(state.SekkeiChanged);
            // Refused by a key, the editor keeps the text selected for mending; by a click
            // elsewhere, the edit is over.
            EXPECT_EQ(Editor()->isVisible(), c.leave != Qt::Key_unknown);
            if (Editor()->isVisible()) {
                EXPECT_EQ(QApplication::focusWidget(), Editor());
                EXPECT_EQ(Editor()->selectedText(), Editor()->text());
                // Ends the edit without storing, so that the checks below find a closed editor and
                // an empty cell in the refused cases as well.
                Type(Qt::Key_Escape);
            }
        }
        EXPECT_FALSE(Editor()->isVisible());
        EXPECT_EQ(Kyuyo(1)->TextMatrix(2, 2), QString::fromLatin1(c.cell));
        frm.reset();
        Settle();
    }
}

// Amounts that come from elsewhere (a design file, the optimiser) never show with digits
// missing: decimals go first, and what cannot show whole shows no digits at all.
TEST_F(KyuyoTest, EveryAmountCellTextFitsItsCell) {
    // As many decimals are kept as fit: 1234.56 turns into 1234.6 and 12345 has none. For ten
    // million, where no text is given, the cell must not show a single digit, since part of a
    // number would read as a smaller amount.
    const struct {
        float amount;
        const char* cell;
    } cases[] = {{2.25f, "2.25"}, {9999.9f, "9999.9"}, {1234.56f, "1234.6"}, {12345, "12345"},
                 {100000, "100000"}, {1e7f, nullptr}};
    StartWithRation();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Slots 3 and 13 are both row 2, one in each grid: (13 - 1) % 10 = 2. The amounts are
        // written to the state directly, so no limit of the editor applies.
        for (int slot : {3, 13}) {
            state.KyuyoTable[slot].Value[Amount] = c.amount;
            Recalculate();
            Grid* g = Kyuyo(slot <= 10 ? 1 : 2);
            const int row = (slot - 1) % 10;
            const QString text = g->TextMatrix(row, 2);
            // The width is measured in the grid's own font, and 4 pixels are taken off the cell
            // for its margins.
            EXPECT_LE(QFontMetricsF(g->font()).horizontalAdvance(text), g->CellRect(row, 2).width() - 4)
                << text.toStdString() << " fits inside the cell's margins";
            if (c.cell) EXPECT_EQ(text, QString::fromLatin1(c.cell));
            else EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9]")))) << text.toStdString();
        }
    }
}

TEST_F(KyuyoTest, KeysOnEmptySlotsAndNamesOpenNothing) {
    StartWithRation();
    // Slot 5 holds no feed: a digit on its amount is dropped, not kept for the next editor.
    Focus(1, 4, 2);
    // The check for the dropped digit comes later: if this 5 were kept, it would turn up in the
    // next editor that opens, on slot 4.
    Type(Qt::Key_5);
    EXPECT_FALSE(Editor()->isVisible());
    Type(Qt::Key_Return);
    EXPECT_FALSE(Editor()->isVisible());
    DoubleClick(Kyuyo(1), Kyuyo(1)->CellRect(4, 1).center());
    DoubleClick(Kyuyo(1), Kyuyo(1)->CellRect(4, 2).center());
    // Slot 4 has a feed without an amount, so its editor opens and should be empty.
    Focus(1, 3, 2);
    Type(Qt::Key_Return);
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->text(), QString()) << "slot 4 has no amount, and the 5 was dropped";
    Type(Qt::Key_Escape);
    // A digit on a name cell does nothing.
    Focus(1, 0, 1);
    Type(Qt::Key_3);
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_FLOAT_EQ(AmountOf(1), 6);
}

TEST_F(KyuyoTest, ArrowKeysCrossBetweenTheGrids) {
    StartWithRation();
    Focus(1, 3, 2);
    // Right in the last column of the left grid goes to column 0 of the right grid and keeps the
    // row.
    Type(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Kyuyo(2));
    EXPECT_EQ(Kyuyo(2)->Row(), 3);
    EXPECT_EQ(Kyuyo(2)->Col(), 0);
    Type(Qt::Key_Right);
    EXPECT_EQ(Kyuyo(2)->Col(), 1) << "inside the grid as usual";
    // The first Left goes from column 1 to column 0, the second crosses back and lands on the last
    // column of the left grid, again in the same row.
    Type(Qt::Key_Left);
    Type(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), Kyuyo(1));
    EXPECT_EQ(Kyuyo(1)->Row(), 3);
    EXPECT_EQ(Kyuyo(1)->Col(), 2);
    Type(Qt::Key_Left);
    EXPECT_EQ(Kyuyo(1)->Col(), 1);
    // The left edge of the left grid and the right edge of the right one stay.
    Focus(1, 0, 0);
    // There is no grid further left, so the key has nowhere to go and must not wrap round to the
    // other one.
    Type(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), Kyuyo(1));
    Focus(2, 0, 2);
    Type(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Kyuyo(2));
    EXPECT_EQ(Kyuyo(2)->Col(), 2);
}

TEST_F(KyuyoTest, DeleteKey) {
    // Delete on an amount clears it without asking; on a number or a name it asks first and then
    // empties the whole slot.
    const struct {
        const char* name;
        int grid, row, col;
        int answer; // 0: no question
        bool emptied, amountCleared;
    } cases[] = {
        {"on an amount: no question", 1, 0, 2, 0, false, true},
        {"on a name, OK", 1, 6, 1, kIdOk, true, true},
        {"on a name, Cancel", 1, 6, 1, kIdCancel, false, false},
        {"on a number, OK", 2, 6, 0, kIdOk, true, true},
        {"on an empty slot", 1, 4, 1, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithRation();
        // Row 6 of the right grid gives 6 + 1 + 10 = slot 17.
        const int slot = c.row + 1 + 10 * (c.grid - 1);
        // The spaces show how the name is used: the title of the question trims it, while the grid
        // shows it as it is. Slot 5 gets a name and an amount too, and as no question is expected
        // there, these alone do not make a feed.
        state.KyuyoTable[slot].Name = "  乾草 ";
        state.KyuyoTable[slot].Value[Amount] = 1.5f;
        frm->ShowKyuyo();
        state.SekkeiChanged = false;
        const KyuyoSlot before = state.KyuyoTable[slot];
        // A text no calculation produces. It vanishes when the results are written again, so a
        // recalculation shows even where the figures come out the same.
        GridNamed(QStringLiteral("GrdResult"))->SetTextMatrix(1, 2, QStringLiteral("stale"));
        Focus(c.grid, c.row, c.col);
        std::vector<zkt::test::Box> boxes;
        bool litWhileAsking = false;
        // A handler of its own, because the test has to look at the grid while the question is up:
        // the cell is lit only during that time.
        const MsgBoxHandler previous = SetMsgBoxHandler([&](const QString& text, int style, const QString& title) {
            boxes.push_back({text, style, title});
            litWhileAsking = Kyuyo(c.grid)->Highlight();
            return c.answer;
        });
        Type(Qt::Key_Delete);
        // Put back before the checks, since the handler refers to variables that end with this
        // round.
        SetMsgBoxHandler(previous);

        const KyuyoSlot& after = state.KyuyoTable[slot];
        if (c.answer) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QStringLiteral("削除していいですか?"));
            EXPECT_EQ(boxes[0].style, kMbOkCancel | kMbQuestion);
            // The slot is padded to two digits and followed by two spaces: slot 7 reads "(07)".
            EXPECT_EQ(boxes[0].title, QStringLiteral("(%1)  乾草").arg(slot, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(litWhileAsking);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_FALSE(Kyuyo(c.grid)->Highlight());
        EXPECT_EQ(after.Name.empty(), c.emptied);
        EXPECT_EQ(after.HasFeed(), before.HasFeed() && !c.emptied);
        EXPECT_EQ(after.Value[Amount] == 0, c.amountCleared);
        if (!c.emptied && !c.amountCleared) {
            EXPECT_EQ(after.Value, before.Value);
        }
        // Deleting does not set the flag, whether a feed, an amount or nothing was removed.
        EXPECT_FALSE(state.SekkeiChanged);
        if (c.col == 2 || c.answer) {
            EXPECT_NE(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 2), QStringLiteral("stale"))
                << "recalculated, also after a cancelled question";
        }
        EXPECT_EQ(Kyuyo(c.grid)->TextMatrix(c.row, 1), after.HasFeed() ? QStringLiteral("  乾草 ") : QString());
        EXPECT_EQ(Kyuyo(c.grid)->Row(), c.row);
        EXPECT_EQ(Kyuyo(c.grid)->Col(), c.col);
        frm.reset();
        Settle();
    }
}

TEST_F(KyuyoTest, PopUpMenuEnablesItsItemsByTheSlot) {
    StartWithRation();
    // The keys join row and item name, so "4mnuDelete" is the delete item on row 4, and one
    // comparison at the end covers both menus.
    std::map<std::string, bool> enabled;
    // Row 0 holds a feed and row 4 does not. Without one there is nothing to view or delete, but a
    // feed can still be chosen, and the two clearing items work on more than the slot.
    for (int row : {0, 4}) {
        WhenPopup([&](QMenu* menu) {
            EXPECT_EQ(menu->objectName(), QStringLiteral("R_menu"));
            EXPECT_TRUE(Kyuyo(1)->Highlight()) << "the cell stands out while the menu is up";
            for (const char* item : {"mnuSelect", "mnuViewFood", "mnuClear", "mnuDelete", "mnuAllClear"})
                enabled[std::to_string(row) + item] = Action(item)->isEnabled();
            // The menu holds up the right click until it is closed, so the checks after RightClick
            // run only because of this.
            menu->close();
        });
        RightClick(1, row, 1);
        // The pointer was five rows away, over row 5 or row 9, so a slot taken from the pointer
        // would be 6 or 10.
        EXPECT_EQ(state.KyuyoNo, row + 1) << "the slot of the current cell, not of the one pointed at";
        EXPECT_FALSE(Kyuyo(1)->Highlight());
        EXPECT_EQ(Kyuyo(1)->Row(), row);
        EXPECT_EQ(Kyuyo(1)->Col(), 1);
    }
    EXPECT_EQ(enabled, (std::map<std::string, bool>{{"0mnuSelect", true}, {"0mnuViewFood", true}, {"0mnuClear", true},
                                                    {"0mnuDelete", true}, {"0mnuAllClear", true}, {"4mnuSelect", true},
                                                    {"4mnuViewFood", false}, {"4mnuClear", true}, {"4mnuDelete", false},
                                                    {"4mnuAllClear", true}}));
}

TEST_F(KyuyoTest, ClearAmountsOfOneGrid) {
    const struct {
        int grid, answer;
        const char* question;
        int clearedFrom; // 0: nothing cleared
    } cases[] = {
        {2, kIdOk, "右の表の給与量を全部０にします。", 11},
        {1, kIdOk, "左の表の給与量を全部０にします。", 1},
        {2, kIdCancel, "右の表の給与量を全部０にします。", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        StartWithRation();
        // Kept to show that the other grid, and everything but the amounts in the cleared one,
        // stays as it was.
        const KyuyoTable before = state.KyuyoTable;
        ScriptedMsgBox boxes;
        boxes.Answer(c.answer, QString::fromUtf8(c.question));
        WhenPopup([](QMenu* menu) { Choose(menu, "mnuClear"); });
        RightClick(c.grid, 5, 1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].style, 33);
        EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("給与量クリア(L)"));
        for (int n = 1; n <= kSlots; ++n) {
            SCOPED_TRACE(n);
            // With 11 as the start, slots 11 to 20 are cleared and 1 to 10 keep their amounts; 0
            // means the user cancelled and no slot is touched.
            const bool cleared = c.clearedFrom && n >= c.clearedFrom && n < c.clearedFrom + 10;
            EXPECT_FLOAT_EQ(AmountOf(n), cleared ? 0 : before[n].Value[Amount]);
            EXPECT_EQ(state.KyuyoTable[n].Name, before[n].Name) << "names and compositions stay";
            EXPECT_EQ(state.KyuyoTable[n].Value[DM], before[n].Value[DM]);
        }
        EXPECT_EQ(Kyuyo(c.grid)->TextMatrix(0, 2), c.clearedFrom ? QString() : QString::fromLatin1(c.grid == 1 ? "6.0" : "2.0"));
        // The current cell stays where the user clicked, although the grid was written again.
        EXPECT_EQ(Kyuyo(c.grid)->Row(), 5);
        frm.reset();
        Settle();
    }
}

TEST_F(KyuyoTest, DeleteFeedAndDeleteAllFromTheMenu) {
    StartWithRation();
    {
        // Each box script lives in a block of its own, so one has ended before the next is
        // installed.
        ScriptedMsgBox boxes;
        boxes.Answer(kIdCancel, QStringLiteral("削除していいですか?"));
        WhenPopup([](QMenu* menu) { Choose(menu, "mnuDelete"); });
        // Row 6 of the right grid is slot 17, as in the title of the question. Cancelled here, the
        // same deletion is confirmed in the next block.
        RightClick(2, 6, 1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("(17)  ヘイキューブ"));
        EXPECT_TRUE(state.KyuyoTable[17].HasFeed());
    }
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, QStringLiteral("削除していいですか?"));
        WhenPopup([](QMenu* menu) { Choose(menu, "mnuDelete"); });
        RightClick(2, 6, 1);
        EXPECT_FALSE(state.KyuyoTable[17].HasFeed());
        EXPECT_TRUE(state.KyuyoTable[17].Name.empty());
        EXPECT_EQ(Kyuyo(2)->TextMatrix(6, 1), QString());
        EXPECT_EQ(Kyuyo(2)->TextMatrix(6, 2), QString());
        EXPECT_FLOAT_EQ(state.CostTable[17].PackSize, 1) << "the price entries stay";
    }
    // Taken after slot 17 was emptied, so a cancelled deletion of all feeds has to leave exactly
    // this.
    const KyuyoTable before = state.KyuyoTable;
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdCancel, QStringLiteral("給与飼料を全部削除します。"));
        WhenPopup([](QMenu* menu) { Choose(menu, "mnuAllClear"); });
        RightClick(1, 3, 2);
        EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("全削除"));
        EXPECT_EQ(boxes.Boxes()[0].style, 33);
        for (int n = 1; n <= kSlots; ++n) EXPECT_EQ(state.KyuyoTable[n].Value, before[n].Value) << n;
    }
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, QStringLiteral("給与飼料を全部削除します。"));
        WhenPopup([](QMenu* menu) { Choose(menu, "mnuAllClear"); });
        RightClick(1, 3, 2);
        // One confirmation empties both grids, although the menu was opened on the left one.
        for (int n = 1; n <= kSlots; ++n) {
            EXPECT_FALSE(state.KyuyoTable[n].HasFeed()) << n;
            EXPECT_TRUE(state.KyuyoTable[n].Name.empty()) << n;
        }
        EXPECT_EQ(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 2), QStringLiteral("0.00kg"));
        EXPECT_EQ(Kyuyo(1)->TextMatrix(0, 1), QString());
    }
}

TEST_F(KyuyoTest, NumberCellAndMenuOpenThePickerForTheSlot) {
    StartWithRation();
    state.SekkeiChanged = false;
    QString caption;
    bool lit = false;
    // Caption and highlight are noted while the dialog is up, as the highlight is gone once it
    // closes; reject() leaves the slot as it was.
    WhenModal([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("FrmKyuyo"));
        caption = w->windowTitle();
        lit = Kyuyo(1)->Highlight();
        qobject_cast<QDialog*>(w)->reject();
    });
    // Row 4 is slot 5, which holds no feed: the picker has to open there too, as this is how an
    // empty slot is filled.
    DoubleClick(Kyuyo(1), Kyuyo(1)->CellRect(4, 0).center());
    EXPECT_EQ(caption, QStringLiteral("給与飼料操作(05)"));
    EXPECT_TRUE(lit);
    EXPECT_FALSE(Kyuyo(1)->Highlight());
    EXPECT_EQ(Kyuyo(1)->Row(), 4);
    EXPECT_EQ(Kyuyo(1)->Col(), 0);
    EXPECT_FALSE(state.SekkeiChanged);

    // Enter on a number cell, and the menu item, which opens it only after the menu closed.
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        caption.clear();
        WhenModal([&](QWidget* w) {
            caption = w->windowTitle();
            // A menu still on the screen at this moment would compete with the dialog for input,
            // so the choice has to wait until the menu has gone.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            qobject_cast<QDialog*>(w)->reject();
        });
        if (how == 0) {
            Focus(2, 7, 0);
            Type(Qt::Key_Return);
        } else {
            WhenPopup([](QMenu* menu) { Choose(menu, "mnuSelect"); });
            RightClick(2, 7, 1);
            // The menu's wish to open the picker must be used up once the picker has been shown.
            EXPECT_FALSE(frm->Kyuyo().SelectRequested);
        }
        EXPECT_EQ(caption, QStringLiteral("給与飼料操作(18)"));
    }
}

TEST_F(KyuyoTest, NameCellAndMenuShowTheCompositionOfTheSlot) {
    StartWithRation();
    // Gives the slot a price of its own, so the comparison of all values also covers one set after
    // the ration was built.
    state.KyuyoTable[13].Value[Price] = 45;
    for (int how = 0; how < 2; ++how) {
        // Emptied in each round, so that entry 0 can match slot 13 only if this round copied it
        // and not because the copy of the last round is still there.
        state.KyuyoTable[0] = {};
        QString shown;
        WhenModal([&](QWidget* w) {
            shown = w->objectName();
            qobject_cast<QDialog*>(w)->reject();
        });
        if (how == 0) {
            // Row 2 of the right grid is slot 13. The menu in the other round is opened from the
            // amount cell and has to reach the same slot.
            DoubleClick(Kyuyo(2), Kyuyo(2)->CellRect(2, 1).center());
        } else {
            WhenPopup([](QMenu* menu) { Choose(menu, "mnuViewFood"); });
            RightClick(2, 2, 2);
        }
        EXPECT_EQ(shown, QStringLiteral("FrmFoodShow"));
        EXPECT_EQ(state.KyuyoTable[0].Name, state.KyuyoTable[13].Name);
        EXPECT_EQ(state.KyuyoTable[0].Value, state.KyuyoTable[13].Value);
    }
}

// The menu keys reach their items with the focus in the amount editor too.
TEST_F(KyuyoTest, MenuShortcutsWinOverTheAmountEditor) {
    StartWithRation();
    const char* items[] = {"MnuSekkei", "MnuChangeSekkeiFile", "MnuQuite", "MnuCowStates", "MnuFoodGive",
                           "MnuCost", "MnuHojo", "MnuGraph", "MnuClip", "MnuNR"};
    std::map<std::string, int> fired;
    for (const char* name : items) {
        QAction* a = Action(name);
        // With the handlers gone a shortcut only raises a counter; otherwise it would open a
        // dialog or end the program in the middle of the loop.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr); // the window's own handlers
        QObject::connect(a, &QAction::triggered, [&fired, name] { ++fired[name]; });
    }
    Focus(1, 0, 2);
    // Puts the focus in the editor, which could otherwise take the key itself before the menu sees
    // it.
    Type(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), Editor());
    for (const char* name : items) {
        // The sequence is read from the action, so the test follows a changed shortcut. A count of
        // exactly 1 also rules out two actions sharing one, as the later key would raise the
        // earlier counter without its own.
        QTest::keySequence(Editor(), Action(name)->shortcut());
        EXPECT_EQ(fired[name], 1) << name;
    }
    // None of the shortcuts may end the edit that was under way.
    EXPECT_EQ(QApplication::focusWidget(), Editor());
}
