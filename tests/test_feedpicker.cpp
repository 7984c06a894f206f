// SPDX-License-Identifier: MIT
// The feed picker: its lines, picking, moving library feeds, its place kept for the run.
#include "state/FoodTable.h"
#include "tests/support/GuiTest.h"
#include "ui/dialogs/FrmKyuyo.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zkt;
using namespace zkt::test;

namespace {

// Values 1 to kFoodValues each hold their own index, so a copied value shows which one it was: the
// picking test expects 2 for CP and 11 for NDF. DM and Price must be set after the loop, which
// would otherwise overwrite them.
void PutFood(AppState& s, int code, const char* name, float dm, float price) {
    FoodRecord& f = FoodOfCode(s.FoodTable, code);
    f.FoodName = name;
    for (int i = 1; i <= kFoodValues; ++i) f.FoodValue[i] = static_cast<float>(i);
    f.FoodValue[DM] = dm;
    f.FoodValue[Price] = price;
}

// Each test gets its own state and main window. Open() puts a picker over them, the helpers below
// work on the current picker, and the results are read from the state. A test may close and
// rebuild the picker several times over the same state, which is how the kept place is tested.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.setGeometry(PxX(1500), PxY(1200), 400, 300);
        main.show();
        // The price is ten times the code, so feed 5 costs 50 and a price found in a slot tells
        // which feed it came from.
        for (int code = 1; code <= 12; ++code) PutFood(state, code, ("飼料" + std::to_string(code)).c_str(), 80, 10.0f * code);
        PutFood(state, 3, "", 0, 0); // a free position
        // PutFood has left index values in this record beside the zero DM and Price. Clearing them
        // makes the position free in its values as well as its name.
        state.FoodTable[3].FoodValue = {};
        PutFood(state, 4, "DMなし", 0, 5); // a name without DM cannot be picked either
        // The slot the picker fills: the tests read KyuyoTable[7] and CostTable[7], and the
        // caption ends in (07).
        state.KyuyoNo = 7;
    }
    void TearDown() override {
        picker.reset();
        Settle();
    }
    // A second call would build the new picker before the old one is destroyed, so tests that
    // reopen call picker.reset() first. The return type must be void, because ASSERT_TRUE leaves
    // the function without a value.
    void Open() {
        picker = std::make_unique<FrmKyuyo>(state, &main);
        picker->show(); // shown, not run: the test drives it from outside
        picker->activateWindow();
        // Qt gives the keyboard focus only inside the active window, so this wait comes before
        // setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
        List()->setFocus();
    }
    QListWidget* List() const { return Child<QListWidget>(picker.get(), "LstFood"); }
    // Codes count from 1 and rows from 0: code 5 is row 4.
    void Select(int code) { List()->setCurrentRow(code - 1); }
    // The point is in viewport coordinates, so clicks must go to List()->viewport() and not to the
    // list itself. The line has to be scrolled into sight; the tests click codes 3 to 8 with the
    // list at its top.
    QPoint LineCentre(int code) const { return List()->visualItemRect(List()->item(code - 1)).center(); }
    // Closing only hides the dialog. The object lives on in the unique_ptr, so result() can still
    // be read afterwards.
    bool Closed() const { return !picker->isVisible(); }
    // The pop-up menu runs after the press that opens it has been handled.
    void WaitClosed() { QTRY_VERIFY(Closed()); }

    AppState state;
    QWidget main;
    // Declared after main, so that it is destroyed first. A Qt parent deletes the children it
    // still has, and the dialog would then be deleted twice.
    std::unique_ptr<FrmKyuyo> picker;
};

} // namespace

TEST_F(PickerTest, ShowsEveryPositionUnderTheCaptionOfTheSlot) {
    Open();
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("給与飼料操作(07)"));
    // Free positions have lines too: the list is as long as the library, though only the first
    // dozen codes were filled.
    ASSERT_EQ(List()->count(), 300);
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral("001 飼料1"));
    EXPECT_EQ(List()->item(2)->text(), QStringLiteral("003 ")) << "a free position";
    EXPECT_EQ(List()->item(299)->text(), QStringLiteral("300 "));
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    EXPECT_EQ(List()->geometry(), picker->rect()) << "the list fills the window";
    // Where and how big it opens the first time.
    EXPECT_EQ(picker->pos(), main.frameGeometry().topLeft() + QPoint(PxX(2500), PxY(200)));
    // QWidget::size() leaves the window frame out, so the outer measures have to be turned into a
    // client size before they are compared.
    EXPECT_EQ(picker->size(), ClientSizeOfOuterTwips(3960, 5640, FrameKind::ToolWindow));
    EXPECT_FALSE(picker->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(picker->windowFlags() & Qt::Tool) << "not in the task bar";
    // One side grows and the other shrinks, so the list has to follow the window both ways.
    picker->resize(picker->width() + 40, picker->height() - 30);
    EXPECT_EQ(List()->geometry(), picker->rect());
    // A screen reader reads the lines.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("飼料一覧"));
    bool found = false;
    // The search stops at the first match. The name has to be the whole line, number included, not
    // just the feed's name.
    for (int i = 0; i < list->childCount() && !found; ++i) found = list->child(i)->text(QAccessible::Name) == QStringLiteral("010 飼料10");
    EXPECT_TRUE(found);
}

TEST_F(PickerTest, PickingPutsTheFeedIntoTheSlot) {
    enum How { ByDoubleClick, ByEnter, ByMenuItem };
    for (How how : {ByDoubleClick, ByEnter, ByMenuItem}) {
        SCOPED_TRACE(how);
        state.KyuyoTable[7] = {};
        // The old amount of 4 and the old pack of 20 at 900 must not survive the pick: below, the
        // amount is 0 and the pack is 1 at 50.
        state.KyuyoTable[7].Value[Amount] = 4;
        state.CostTable[7] = {20, 900};
        // Cleared in each pass, so that the flag found afterwards was set by this way of picking
        // and not by the one before.
        state.SekkeiChanged = false;
        Open();
        if (how == ByDoubleClick) {
            DoubleClick(List()->viewport(), LineCentre(5));
        } else {
            // Enter and the menu item act on the selected line, so it is selected first. The
            // double click names its line by its position.
            Select(5);
            if (how == ByEnter) {
                QTest::keyClick(List(), Qt::Key_Return);
            } else {
                // The handler must be in place before the right click. The menu opens while
                // WaitClosed() processes events, when the test body cannot reach it.
                WhenPopup([](QMenu* menu) {
                    EXPECT_EQ(menu->objectName(), QStringLiteral("MnuRight"));
                    EXPECT_TRUE(Child<QAction>(menu, "MnuSelect")->isEnabled());
                    Choose(menu, "MnuSelect");
                });
                QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, LineCentre(5));
                WaitClosed();
            }
        }
        EXPECT_TRUE(Closed());
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        const KyuyoSlot& k = state.KyuyoTable[7];
        EXPECT_EQ(k.Name, "飼料5");
        EXPECT_FLOAT_EQ(k.Value[DM], 80);
        EXPECT_FLOAT_EQ(k.Value[CP], 2);
        EXPECT_FLOAT_EQ(k.Value[NDF], 11);
        EXPECT_FLOAT_EQ(k.Value[Price], 50);
        EXPECT_FLOAT_EQ(k.Value[Amount], 0);
        EXPECT_FLOAT_EQ(state.CostTable[7].PackSize, 1);
        EXPECT_FLOAT_EQ(state.CostTable[7].PackPrice, 50);
        EXPECT_TRUE(state.SekkeiChanged);
        // The closed picker is destroyed here, so that Open() never builds one while another is
        // alive.
        picker.reset();
    }
}

TEST_F(PickerTest, FreePositionsAndNoSelectionPickNothing) {
    Open();
    // A copy, not a reference: it is compared with the slot after all the attempts.
    const KyuyoSlot before = state.KyuyoTable[7];
    // The list may have a current line without a selected one, so this key shows that picking goes
    // by the selection.
    QTest::keyClick(List(), Qt::Key_Return); // no line selected
    for (int code : {3, 4}) {
        SCOPED_TRACE(code);
        DoubleClick(List()->viewport(), LineCentre(code));
        Select(code);
        QTest::keyClick(List(), Qt::Key_Return);
        // The menu item is disabled on such a line.
        bool enabled = true;
        // A menu that never opened would leave `enabled` at its starting value, true, and `shown`
        // false, so neither check below can pass by accident.
        bool shown = false;
        WhenPopup([&](QMenu* menu) {
            enabled = Child<QAction>(menu, "MnuSelect")->isEnabled();
            shown = true;
            menu->close();
        });
        QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, LineCentre(code));
        // The click returns before the menu has run, so `enabled` means nothing until `shown` is
        // true.
        QTRY_VERIFY(shown);
        EXPECT_FALSE(enabled);
    }
    // One check after both codes is enough: an attempt that had picked something would have closed
    // the picker, and nothing here opens it again.
    EXPECT_FALSE(Closed());
    EXPECT_EQ(state.KyuyoTable[7].Name, before.Name);
    EXPECT_EQ(state.KyuyoTable[7].Value, before.Value);
    EXPECT_FALSE(state.SekkeiChanged);
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(picker->result(), QDialog::Rejected);
}

TEST_F(PickerTest, ShiftWithUpOrDownMovesALibraryFeed) {
    // A move swaps two records and the selection goes with the feed: Shift+Down on 10 swaps 10 and
    // 11 and selects 11. At either end nothing is swapped and the selection stays. With Ctrl
    // added, the key only moves the selection.
    const struct {
        const char* name;
        int code;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int other;    // the position exchanged with; 0 none
        int selected; // the position selected after
    } cases[] = {
        {"Shift+Down on 10", 10, Qt::Key_Down, Qt::ShiftModifier, 11, 11},
        {"Shift+Up on 10", 10, Qt::Key_Up, Qt::ShiftModifier, 9, 9},
        {"Shift+Up on 1", 1, Qt::Key_Up, Qt::ShiftModifier, 0, 1},
        {"Shift+Down on 300", 300, Qt::Key_Down, Qt::ShiftModifier, 0, 300},
        {"Down alone", 10, Qt::Key_Down, Qt::NoModifier, 0, 11},
        {"Ctrl+Shift+Down", 10, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier, 0, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FoodTable before = state.FoodTable;
        state.FoodChanged = false;
        Open();
        Select(c.code);
        QTest::keyClick(List(), c.key, c.mods);
        FoodTable expected = before;
        // `expected` starts as the old library, so with `other` at 0 the comparison below demands
        // that no record changed at all.
        if (c.other) std::swap(expected[c.code], expected[c.other]);
        EXPECT_TRUE(state.FoodTable == expected);
        EXPECT_EQ(state.FoodChanged, c.other != 0);
        ASSERT_EQ(List()->selectedItems().size(), 1);
        EXPECT_EQ(List()->row(List()->selectedItems()[0]) + 1, c.selected);
        // Both lines of a swap must show their new feeds. Without a swap the same line is simply
        // checked twice.
        for (int code : {c.code, c.other ? c.other : c.code})
            EXPECT_EQ(List()->item(code - 1)->text(),
                      QStringLiteral("%1 ").arg(code, 3, 10, QLatin1Char('0')) + QString::fromStdString(expected[code].FoodName));
        picker.reset();
        // The swap is undone once the picker is gone, so each case starts from the same library.
        state.FoodTable = before;
    }
}

TEST_F(PickerTest, PlaceSizeAndScrollAreKeptForTheRun) {
    Open();
    picker->move(PxX(3000), PxY(2000));
    picker->resize(300, 260);
    List()->scrollToItem(List()->item(99), QAbstractItemView::PositionAtTop);
    QTest::keyClick(List(), Qt::Key_Escape);
    // Read after closing but before the picker is destroyed. It holds where the window really
    // stood, which a window manager may have made different from the place asked for in move().
    const QRect closedAt = picker->frameGeometry();
    picker.reset();
    const PickerPlace kept = state.KyuyoPlace;
    EXPECT_EQ(kept.ListTop, 99);
    EXPECT_GT(kept.Width, 0);

    Open();
    EXPECT_EQ(picker->frameGeometry().topLeft(), closedAt.topLeft());
    EXPECT_EQ(picker->size(), QSize(300, 260));
    EXPECT_EQ(List()->indexAt(QPoint(1, 1)).row(), 99) << "line 100 first";
    EXPECT_TRUE(List()->selectedItems().isEmpty());
}

// With no line selected, the first key moves from what the list shows, not from line 001
// that the list keeps current out of sight; after it, the list's own moves go on from there.
TEST_F(PickerTest, FirstKeyWithoutASelectionMovesFromTheVisibleLines) {
    // The first Down or Up selects the top visible line itself: with row 99 on top, both give
    // position 100. A following Up then goes to 99. Home and End go to the ends of the list
    // wherever it is scrolled.
    const struct {
        const char* name;
        int top; // first visible line, from 0
        std::vector<Qt::Key> keys;
        int selected; // position
    } cases[] = {
        {"Down at the top", 0, {Qt::Key_Down}, 1},
        {"Down, Down", 0, {Qt::Key_Down, Qt::Key_Down}, 2},
        {"Home", 0, {Qt::Key_Home}, 1},
        {"Home scrolled", 150, {Qt::Key_Home}, 1},
        {"End", 0, {Qt::Key_End}, 300},
        {"Down scrolled", 99, {Qt::Key_Down}, 100},
        {"Up scrolled", 99, {Qt::Key_Up}, 100},
        {"Down, Up scrolled", 99, {Qt::Key_Down, Qt::Key_Up}, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // The scroll position is kept from one picker to the next, so each case sets its own
        // instead of relying on a list that opens at the top.
        List()->scrollToItem(List()->item(c.top), QAbstractItemView::PositionAtTop);
        ASSERT_EQ(List()->indexAt(QPoint(1, 1)).row(), c.top);
        for (Qt::Key k : c.keys) QTest::keyClick(List(), k);
        ASSERT_EQ(List()->selectedItems().size(), 1);
        EXPECT_EQ(List()->row(List()->selectedItems()[0]) + 1, c.selected);
        picker.reset();
    }
    // Reopened at the kept scroll position, with no line selected.
    Open();
    List()->scrollToItem(List()->item(120), QAbstractItemView::PositionAtTop);
    QTest::keyClick(List(), Qt::Key_Escape);
    picker.reset();
    Open();
    ASSERT_TRUE(List()->selectedItems().isEmpty());
    QTest::keyClick(List(), Qt::Key_Down);
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->row(List()->selectedItems()[0]), 120);
    EXPECT_EQ(List()->indexAt(QPoint(1, 1)).row(), 120) << "the list did not jump";
}

// The pop-up menu acts on the selected line, wherever the right button is pressed.
TEST_F(PickerTest, RightButtonLeavesTheSelectionWhereItIs) {
    const struct {
        const char* name;
        int selected, pointed; // positions
        bool pickable;
    } cases[] = {
        {"a feed selected, pressed on a free line", 5, 3, true},
        {"a free line selected, pressed on a feed", 3, 8, false},
        {"nothing selected, pressed on a feed", 0, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.KyuyoTable[7] = {};
        Open();
        if (c.selected) Select(c.selected);
        // Starts at the opposite of the expected answer, so a menu that never ran cannot pass.
        bool enabled = !c.pickable;
        // A value the handler cannot produce: it writes 0 for no selection and a position from 1
        // otherwise.
        int selectedInMenu = -2;
        WhenPopup([&](QMenu* menu) {
            enabled = Child<QAction>(menu, "MnuSelect")->isEnabled();
            const QList<QListWidgetItem*> items = List()->selectedItems();
            selectedInMenu = items.isEmpty() ? 0 : List()->row(items[0]) + 1;
            if (enabled) Choose(menu, "MnuSelect");
            else menu->close();
        });
        QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, LineCentre(c.pointed));
        QTRY_VERIFY(selectedInMenu != -2);
        EXPECT_EQ(selectedInMenu, c.selected);
        EXPECT_EQ(enabled, c.pickable);
        if (c.pickable) {
            WaitClosed();
            EXPECT_EQ(state.KyuyoTable[7].Name, "飼料" + std::to_string(c.selected));
        } else {
            EXPECT_FALSE(Closed());
            // The slot was cleared at the start of the case, so an empty name means that nothing
            // was put into it.
            EXPECT_TRUE(state.KyuyoTable[7].Name.empty());
        }
        picker.reset();
    }
}

TEST_F(PickerTest, ShiftClickAndTheMenuOpenTheEditor) {
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        Open();
        Select(6);
        QString opened;
        // A modal dialog runs its own event loop, so the handler must be set before the click and
        // must close the editor itself. Rejecting it leaves EditCode and EditEntry to be checked
        // below.
        WhenModal([&](QWidget* w) {
            opened = w->objectName();
            qobject_cast<QDialog*>(w)->reject();
        });
        if (how == 0) {
            QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ShiftModifier, LineCentre(6));
        } else {
            WhenPopup([](QMenu* menu) { Choose(menu, "MnuSeibun"); });
            QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, LineCentre(6));
        }
        // By way of the menu, the editor opens only after mouseClick has returned, so the name has
        // to be waited for.
        QTRY_COMPARE(opened, QStringLiteral("FrmFoodEdit"));
        EXPECT_EQ(state.EditCode, 6);
        EXPECT_EQ(state.EditEntry, FoodOfCode(state.FoodTable, 6));
        ASSERT_EQ(List()->selectedItems().size(), 1);
        // Row 5 is code 6: the Shift+click did not take the selection away.
        EXPECT_EQ(List()->row(List()->selectedItems()[0]), 5);
        picker.reset();
    }
}

// A pop-up menu nobody planned for fails the test at once instead of waiting for a click.
TEST(PopupGuard, UnplannedMenuFailsAndCloses) {
    // Passes only if the block gives exactly one non-fatal failure whose text contains StrayMenu.
    // exec() must also return nullptr, or the inner check would add a second failure. The menu is
    // made inside the block because the macro's statement cannot use local variables of the test.
    EXPECT_NONFATAL_FAILURE(
        {
            QMenu menu;
            menu.setObjectName(QStringLiteral("StrayMenu"));
            menu.addAction(QStringLiteral("項目"));
            EXPECT_EQ(menu.exec(QPoint(10, 10)), nullptr);
        },
        "StrayMenu");
}
