// SPDX-License-Identifier: MIT
// The feed selection dialog on its own, over a main window that records what it is asked.
#include "state/FoodTable.h"
#include "state/Numbers.h"
#include "tests/WorkedExample.h"
#include "tests/support/GuiTest.h"
#include "ui/dialogs/FrmFoodSelect.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace zkt;
using namespace zkt::test;

namespace {

// Drives the feed selection dialog with simulated keys and clicks and checks what reaches the
// application state, the two lists, the boxes and the buttons. The fixture fills a small library
// and opens the dialog over a plain window, with RecordingMain standing in for the main window's
// routines. Typing goes through TypeInto one character at a time, so the dialog also reacts to the
// values on the way, and several expected results depend on that. Cases in one table often share
// an open dialog and start from what the case before left. Message boxes are answered by scripts,
// and the editor by a handler set up before the click that opens it.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Nutrient k holds the number k, apart from DM and the price, so a test can tell which values a
// slot has taken from the library.
FoodRecord Feed(const char* name, float dm, float price) {
    FoodRecord f;
    f.FoodName = name;
    for (int k = 1; k <= kFoodValues; ++k) f.FoodValue[k] = static_cast<float>(k);
    f.FoodValue[DM] = dm;
    f.FoodValue[Price] = price;
    return f;
}

// The main window's routines, and what the main window would show again on each of the
// notifier's signals, each call noted with the DM supply the results held then.
class RecordingMain final : public MainRoutines {
public:
    // The notifier is built from the state before the connections are made, as members are
    // initialised before the constructor body runs. The lambdas hold a pointer to this object;
    // that is sound because the sender is its own member, and its connections end with it.
    RecordingMain(QWidget* w, AppState& s) : m_window(w), m_state(s), m_notifier(s) {
        QObject::connect(&m_notifier, &StateNotifier::CowChanged, [this] { Note("ShowCowStates"); });
        QObject::connect(&m_notifier, &StateNotifier::FeedsChanged, [this] { Note("ShowKyuyo"); });
        QObject::connect(&m_notifier, &StateNotifier::RationChanged, [this] { Note("ShowResult"); });
    }
    QWidget* Window() override { return m_window; }
    StateNotifier& Notifier() override { return m_notifier; }
    // Noted although no test expects this call, so a test that counts calls fails if the dialog
    // makes it unasked.
    void BringToFront() override { Note("BringToFront"); }
    void SetCaption(const QString&) override { Note("SetCaption"); }
    bool SaveFoodFile() override { return true; }

    struct Call {
        std::string routine;
        double dmSupply;
    };
    std::vector<Call> calls;

private:
    // The supply is copied at the moment of the call. Read later, it would show the final result
    // for both calls and could not prove which of them came before the calculation.
    void Note(const char* routine) { calls.push_back({routine, m_state.ResultTable[DM][2]}); }
    QWidget* m_window;
    const AppState& m_state;
    StateNotifier m_notifier;
};

class FoodSelectTest : public ::testing::Test {
protected:
    // Feed n gets a DM of 80 + n and a price of 10 × n, so the values in a slot tell which code
    // they came from: code 2 gives 82 and 20. Code 7 stays free as the gap in the middle that
    // several tests use.
    void SetUp() override {
        main.setGeometry(100, 80, 640, 480);
        main.show();
        state.Cow = {500, 3, 0, 0, 0};
        // Codes 1 to 20 hold feeds, except 7; the rest of the library is free.
        for (int code = 1; code <= 20; ++code)
            if (code != 7) state.FoodTable[code] = Feed(("飼料" + std::to_string(code)).c_str(), 80 + code, 10 * code);
    }
    // The dialog goes first, while the state and main window it was given still exist.
    void TearDown() override {
        frm.reset();
        Settle();
    }

    FrmFoodSelect* Open() {
        // The new dialog is built before the assignment destroys the old one, so a second Open
        // within a test starts from what the state holds at that moment.
        frm = std::make_unique<FrmFoodSelect>(state, routines);
        frm->show();
        frm->activateWindow();
        // Focus and key events depend on the window being active, so the tests must not type
        // before this. EXPECT is used because the function returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        return frm.get();
    }
    TextBox* Code() const { return Child<TextBox>(frm.get(), "TxtCode"); }
    TextBox* Number() const { return Child<TextBox>(frm.get(), "TxtNumber"); }
    QListWidget* Foods() const { return Child<QListWidget>(frm.get(), "LstFood"); }
    QListWidget* Kyuyo() const { return Child<QListWidget>(frm.get(), "LstKyuyo"); }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(frm.get(), name); }
    static int Selected(const QListWidget* list) {
        // Gives the 0-based row, or -1 if nothing is selected. Codes and slots count from 1, so
        // row 4 is code 5.
        const auto items = list->selectedItems();
        return items.isEmpty() ? -1 : list->row(items.front());
    }
    // Types into a box as a user does: the focus there, the old text replaced.
    void TypeInto(TextBox* box, const char* text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        // Keys arrive one by one, and the dialog reacts to each: 25 is first seen as 2. An empty
        // text sends no keys, so Backspace removes the selected content instead.
        if (*text) QTest::keyClicks(box, QString::fromLatin1(text));
        else QTest::keyClick(box, Qt::Key_Backspace);
    }
    // Tab moves the focus as a user would, which is what sets off the range check of a box.
    void Leave(TextBox* box) { QTest::keyClick(box, Qt::Key_Tab); }

    // The order of the members matters: the routines refer to the window and the state declared
    // before them, and destruction runs the other way, so both outlive the routines and the
    // dialog.
    AppState state;
    QWidget main;
    RecordingMain routines{&main, state};
    std::unique_ptr<FrmFoodSelect> frm;
};

} // namespace

TEST_F(FoodSelectTest, OpensOnTheLastLineWithBothBoxesEmpty) {
    state.KyuyoTable[2].Name = "乾草";
    Open();
    EXPECT_EQ(frm->windowTitle(), U("給与飼料選択"));
    EXPECT_EQ(frm->pos(), main.frameGeometry().topLeft() + QPoint(PxX(100), PxY(550)));
    ASSERT_EQ(Foods()->count(), 300);
    ASSERT_EQ(Kyuyo()->count(), 20);
    EXPECT_EQ(Foods()->item(0)->text(), U("001 飼料1"));
    EXPECT_EQ(Foods()->item(6)->text(), U("007 ")) << "a free position shows its code and the blank";
    EXPECT_EQ(Foods()->item(299)->text(), U("300 "));
    EXPECT_EQ(Kyuyo()->item(0)->text(), U("01 "));
    EXPECT_EQ(Kyuyo()->item(1)->text(), U("02 乾草"));

    // The line is selected without filling the code box, so the buttons that need a code stay
    // disabled although a feed is marked.
    EXPECT_EQ(Selected(Foods()), 0) << "the first opening selects code 001";
    EXPECT_EQ(Selected(Kyuyo()), -1);
    EXPECT_EQ(Code()->text(), QString());
    EXPECT_EQ(Number()->text(), QString());
    for (const char* b : {"CmdEdit", "CmdSelect", "CmdDelete"}) EXPECT_FALSE(Button(b)->isEnabled()) << b;
    EXPECT_TRUE(Button("CmdAllDelete")->isEnabled());

    // The library line selected at the close comes back at the next opening, boxes empty.
    Foods()->setFocus();
    // Four steps down from row 0 reach row 4, and moving through the list, unlike opening the
    // dialog, writes code 5 into the box.
    for (int i = 0; i < 4; ++i) QTest::keyClick(Foods(), Qt::Key_Down);
    EXPECT_EQ(Code()->text(), QStringLiteral("5"));
    frm->reject();
    // The state keeps the 0-based row, not the code: 4 stands for code 5.
    EXPECT_EQ(state.FoodListIndex, 4);
    Open();
    EXPECT_EQ(Selected(Foods()), 4);
    EXPECT_EQ(Code()->text(), QString());
    EXPECT_FALSE(Button("CmdEdit")->isEnabled());
}

TEST_F(FoodSelectTest, ControlsAreNamedForScreenReaders) {
    Open();
    const auto spoken = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(spoken(Foods()), U("飼料リスト"));
    EXPECT_EQ(spoken(Kyuyo()), U("給与飼料"));
    EXPECT_EQ(spoken(Code()), U("飼料番号"));
    EXPECT_EQ(spoken(Number()), U("給与番号"));
    EXPECT_EQ(spoken(Button("CmdMove(0)")), U("上へ移動"));
    EXPECT_EQ(spoken(Button("CmdSelect")), U("選択(S)"));
    EXPECT_EQ(Child<QLabel>(frm.get(), "LblFoodname")->text(), U("飼料リスト"));
    EXPECT_EQ(Child<QLabel>(frm.get(), "LblSisou")->text(), U("給与飼料"));
    EXPECT_EQ(Button("CmdAllDelete")->text(), U("ｸﾘｱ(&C)"));
    EXPECT_EQ(Button("CmdCancel")->text(), U("戻る"));
    // Each line of a list is read out as its own item.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Foods());
    // Ends the test if the list has no children, as the next line uses the first one.
    ASSERT_GE(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), U("001 飼料1"));

    // Tab walks from the library over its box and buttons to the slot's, then the fed feeds;
    // the disabled buttons are passed over.
    const char* ring[] = {"TxtCode", "CmdMove(0)", "CmdMove(1)", "TxtNumber", "CmdAllDelete", "LstKyuyo", "CmdCancel", "LstFood"};
    Foods()->setFocus(Qt::TabFocusReason);
    for (const char* name : ring) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
}

// What the code box holds decides the library line and the two buttons; the list writes
// the box back without leading zeros.
TEST_F(FoodSelectTest, CodeBoxAndLibraryListStayInStep) {
    Open();
    // With a valid slot in place from the start, whether CmdSelect is enabled depends on the code
    // alone in the cases below.
    TypeInto(Number(), "3");
    // The cases share one dialog, so their order counts. 999 passes through 9 and 99, which select
    // rows 8 and 98, and the third digit then finds no line and leaves row 98. The 0 after it
    // selects nothing either, so it too ends on 98.
    const struct {
        const char* typed;
        int line; // selected line afterwards, 0-based
        bool edit, select;
    } cases[] = {
        {"5", 4, true, true},     // a feed, a slot: both
        {"7", 6, true, false},    // a free position: the editor may add a feed there
        {"300", 299, true, false},
        {"999", 98, false, false}, // beyond the library: the line stays where "99" put it
        {"0", 98, false, false},
        {"12", 11, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeInto(Code(), c.typed);
        EXPECT_EQ(Code()->text(), QString::fromLatin1(c.typed)) << "the box keeps what was typed";
        EXPECT_EQ(Selected(Foods()), c.line);
        EXPECT_EQ(Button("CmdEdit")->isEnabled(), c.edit);
        EXPECT_EQ(Button("CmdSelect")->isEnabled(), c.select);
    }
    // A code typed with a leading zero selects its line and is left as typed.
    TypeInto(Code(), "05");
    // The first 0 matches no line and the 5 completes code 5. Selecting the row must not write the
    // box back, or the typed 05 would turn into 5 under the user's hands.
    EXPECT_EQ(Selected(Foods()), 4);
    EXPECT_EQ(Code()->text(), QStringLiteral("05"));

    Foods()->setFocus();
    QTest::keyClick(Foods(), Qt::Key_Down);
    EXPECT_EQ(Code()->text(), QStringLiteral("6"));
}

TEST_F(FoodSelectTest, LeavingABoxBeyondItsListIsRefused) {
    Open();
    // Only a value above the upper end is held back. 0 and an empty box can be left without a
    // message, although the buttons treat them as no code or slot.
    const struct {
        const char* box;
        const char* typed;
        const char* message; // nullptr: no message
    } cases[] = {
        {"TxtCode", "999", "1-300 の値を入力して下さい。"},
        {"TxtCode", "301", "1-300 の値を入力して下さい。"},
        {"TxtCode", "300", nullptr},
        {"TxtCode", "0", nullptr},
        {"TxtCode", "", nullptr},
        {"TxtNumber", "21", "1-20 の値を入力して下さい。"},
        {"TxtNumber", "20", nullptr},
        {"TxtNumber", "0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        TextBox* box = Child<TextBox>(frm.get(), c.box);
        TypeInto(box, c.typed);
        ScriptedMsgBox boxes;
        // An answer is queued only where a message is expected.
        if (c.message) boxes.Answer(kIdOk, U(c.message));
        Leave(box);
        if (c.message) {
            // Stops the test before the first box is read if no message came.
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].title, U("注意!"));
            EXPECT_EQ(boxes.Boxes()[0].style, kMbOk);
            EXPECT_EQ(QApplication::focusWidget(), box) << "the focus goes back to the box";
        } else {
            EXPECT_NE(QApplication::focusWidget(), box);
        }
    }
    // "戻る" closes whatever the box holds.
    TypeInto(Code(), "999");
    // The move to CmdCancel must succeed with 999 still in the box. If the range check ran here as
    // well, the user would be sent back and could not leave the dialog.
    Button("CmdCancel")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), Button("CmdCancel"));
}

TEST_F(FoodSelectTest, SlotBoxAndFedFeedListStayInStep) {
    Open();
    // The steps build on one another. In the first 25, the 2 selects row 1 and the full number,
    // beyond the 20 slots, changes no line but disables delete. Select stays as the last valid
    // pair left it: off the first time, when the code was 7, a free position, and on the second
    // time, after code 4.
    const struct {
        const char* box;
        const char* typed;
        int line; // selected fed-feed line afterwards, 0-based
        bool del, select;
    } steps[] = {
        {"TxtNumber", "03", 2, true, false}, // no code yet
        {"TxtCode", "7", 2, true, false},    // a free position
        {"TxtNumber", "25", 1, false, false}, // "2" on the way selected line 02
        {"TxtNumber", "20", 19, true, false},
        {"TxtCode", "4", 19, true, true},
        {"TxtNumber", "25", 1, false, true}, // a slot beyond the list leaves "選択" as it was
        {"TxtNumber", "2", 1, true, true},
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        TextBox* box = Child<TextBox>(frm.get(), c.box);
        TypeInto(box, c.typed);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << "the box keeps what was typed";
        EXPECT_EQ(Selected(Kyuyo()), c.line);
        EXPECT_EQ(Button("CmdDelete")->isEnabled(), c.del);
        EXPECT_EQ(Button("CmdSelect")->isEnabled(), c.select);
    }
    Kyuyo()->setFocus();
    // From row 1, where the last step left the list, one step up gives slot 1, written into the
    // box without a leading zero.
    QTest::keyClick(Kyuyo(), Qt::Key_Up);
    EXPECT_EQ(Number()->text(), QStringLiteral("1"));
}

// The slot takes the feed whole, without an amount and bought by the kilogram.
TEST_F(FoodSelectTest, SelectReplacesWhatTheSlotHeld) {
    PutFeed(state, 3, "乾草", {86, 5, 2.5f, 46, 2.0f, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    // A pack of 20 for 500, which selecting a feed must replace: the new entry is one unit at the
    // library price of 20.
    state.CostTable[3] = {20, 500};
    Open();
    TypeInto(Code(), "2");
    TypeInto(Number(), "3");
    ASSERT_TRUE(Button("CmdSelect")->isEnabled());
    Button("CmdSelect")->click();

    const KyuyoSlot& k = state.KyuyoTable[3];
    EXPECT_EQ(k.Name, "飼料2");
    // 80 + 2, the DM that SetUp gave code 2, in place of the 86 the slot held.
    EXPECT_EQ(k.Value[DM], 82);
    for (int i = CP; i < Price; ++i) EXPECT_EQ(k.Value[i], static_cast<float>(i)) << i;
    EXPECT_EQ(k.Value[Price], 20);
    // The amount of 6 belonged to the old feed and must not pass to the new one.
    EXPECT_EQ(k.Value[Amount], 0);
    EXPECT_EQ(state.CostTable[3].PackSize, 1);
    EXPECT_EQ(state.CostTable[3].PackPrice, 20);
    EXPECT_TRUE(state.SekkeiChanged);
    EXPECT_EQ(Kyuyo()->item(2)->text(), U("03 飼料2"));
    EXPECT_EQ(Code()->text(), QStringLiteral("2")) << "the boxes stay for the next slot";
    EXPECT_EQ(Number()->text(), QStringLiteral("3"));
}

// Enter anywhere, like a double-click on the fed-feed list, selects only a feed into a slot.
TEST_F(FoodSelectTest, EnterActsAsADoubleClickOnTheFedFeeds) {
    Open();
    // The slot is typed before the code, and Enter is then pressed in the control named by focus.
    // A free position, an empty slot box and a code beyond the library must each leave the slots
    // empty.
    const struct {
        const char* slot;
        const char* code;
        const char* focus;
        bool selects;
    } cases[] = {
        {"3", "7", "TxtCode", false}, // a free position
        {"", "8", "TxtCode", false},  // no slot
        {"3", "8", "TxtNumber", true},
        {"4", "9", "LstFood", true},
        {"5", "10", "CmdCancel", true}, // Enter on a button does not press it
        {"3", "999", "TxtCode", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " into " + c.slot);
        // Empties the slots so that the count below sees only what this case's Enter has done.
        for (KyuyoSlot& k : state.KyuyoTable) k = {};
        TypeInto(Number(), c.slot);
        TypeInto(Code(), c.code);
        QWidget* focus = Child(frm.get(), c.focus);
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, Qt::Key_Return);
        int filled = 0;
        // HasFeed adds 0 or 1. Counting the filled slots catches a feed put into a wrong slot as
        // well as one put into two.
        for (const KyuyoSlot& k : state.KyuyoTable) filled += k.HasFeed();
        EXPECT_EQ(filled, c.selects ? 1 : 0);
        if (c.selects) {
            EXPECT_TRUE(state.KyuyoTable[std::atoi(c.slot)].HasFeed());
        }
        // Holds for CmdCancel too: if Enter pressed the focused button, the dialog would have
        // closed.
        EXPECT_TRUE(frm->isVisible());
    }
    TypeInto(Code(), "11");
    TypeInto(Number(), "6");
    // A double-click on another line than the slot box's: its first click takes that slot.
    const QPoint line7 = Kyuyo()->visualItemRect(Kyuyo()->item(6)).center();
    QTest::mouseClick(Kyuyo()->viewport(), Qt::LeftButton, {}, line7);
    QTest::mouseDClick(Kyuyo()->viewport(), Qt::LeftButton, {}, line7);
    EXPECT_EQ(Number()->text(), QStringLiteral("7"));
    EXPECT_EQ(state.KyuyoTable[7].Name, "飼料11");
    EXPECT_FALSE(state.KyuyoTable[6].HasFeed());
}

TEST_F(FoodSelectTest, DeleteAsksWithTheSlotAsTyped) {
    PutFeed(state, 3, "乾草", {86, 5, 2.5f, 46, 2.0f, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    Open();
    TypeInto(Number(), "03");
    {
        // The block limits the script to this one click; the second click below gets a script of
        // its own with another answer.
        ScriptedMsgBox boxes;
        boxes.Answer(kIdCancel);
        Button("CmdDelete")->click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The text repeats 03 as it stands in the box, not the number 3 formatted anew.
        EXPECT_EQ(boxes.Boxes()[0].text, U("03 番の給与飼料を削除します。"));
        EXPECT_EQ(boxes.Boxes()[0].title, U("削　除"));
        EXPECT_EQ(boxes.Boxes()[0].style, kMbOkCancel | kMbQuestion);
    }
    EXPECT_EQ(state.KyuyoNo, 3) << "the current slot moves even when the delete is cancelled";
    EXPECT_TRUE(state.KyuyoTable[3].HasFeed());
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk);
        Button("CmdDelete")->click();
    }
    const KyuyoSlot& k = state.KyuyoTable[3];
    EXPECT_EQ(k.Name, "");
    for (int i = 1; i <= Amount; ++i) EXPECT_EQ(k.Value[i], 0) << i;
    EXPECT_EQ(state.CostTable[3].PackSize, 0);
    EXPECT_EQ(state.CostTable[3].PackPrice, 0);
    // After a delete the line is the two-digit number alone, without the blank that follows it
    // when the dialog opens on an empty slot.
    EXPECT_EQ(Kyuyo()->item(2)->text(), QStringLiteral("03"));
    // Emptying a slot does not mark the ration as changed, whereas selecting a feed into one does.
    EXPECT_FALSE(state.SekkeiChanged);
}

TEST_F(FoodSelectTest, ClearEmptiesEverySlotAndSelectsTheFirst) {
    // Assigns over the existing object, so the routines' reference to the state stays valid. The
    // library from SetUp is replaced as well, which is why a feed is put at code 1 next.
    state = WorkedExample();
    state.FoodTable[1] = Feed("乾草", 86, 30);
    Open();
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdCancel, U("給与飼料を全部削除します。"));
        Button("CmdAllDelete")->click();
        EXPECT_EQ(boxes.Boxes()[0].title, U("全削除"));
        EXPECT_EQ(boxes.Boxes()[0].style, kMbOkCancel | kMbQuestion);
    }
    // Slot 11 still holds its feed, so the cancelled question has cleared nothing.
    EXPECT_TRUE(state.KyuyoTable[11].HasFeed());
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk);
        Button("CmdAllDelete")->click();
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        EXPECT_EQ(state.KyuyoTable[slot].Name, "") << slot;
        EXPECT_EQ(state.KyuyoTable[slot].Value[Amount], 0) << slot;
        EXPECT_EQ(state.CostTable[slot].PackSize, 0) << slot;
        EXPECT_EQ(Kyuyo()->item(slot - 1)->text(), QStr(FormatNumber(slot, "00")));
    }
    EXPECT_EQ(Selected(Kyuyo()), 0);
    // Clearing also moves the slot box to 1, and that makes the delete button available although
    // the slot is now empty.
    EXPECT_EQ(Number()->text(), QStringLiteral("1"));
    EXPECT_TRUE(Button("CmdDelete")->isEnabled());
    EXPECT_FALSE(state.SekkeiChanged);
}

TEST_F(FoodSelectTest, MovesSwapNeighboursAndKeepTheFeedSelected) {
    // Puts a feed at the last code, so that moving down from 300 would have something to lose if
    // it ran past the end.
    state.FoodTable[300] = Feed("最後", 80, 1);
    const struct {
        const char* name;
        int from;       // code selected first
        bool button;    // a move button, or Shift and an arrow in the list
        int step;
        int selectedAt; // code selected afterwards
    } cases[] = {
        {"up on 001", 1, true, -1, 1},
        {"down on 300", 300, true, +1, 300},
        {"down on 010", 10, true, +1, 11},
        {"up on 005", 5, true, -1, 4},
        {"shift+down on 003", 3, false, +1, 4},
        {"shift+up on 012", 12, false, -1, 11},
        {"shift+up on 001", 1, false, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The library as it was before the move. It supplies the expected records and is put back
        // after the case, so each case starts from the same order.
        const FoodTable before = state.FoodTable;
        state.FoodChanged = false;
        // Opening restores this row, so the case begins with its feed selected and nothing typed.
        state.FoodListIndex = c.from - 1;
        Open();
        if (c.button) {
            Button(c.step < 0 ? "CmdMove(0)" : "CmdMove(1)")->click();
        } else {
            Foods()->setFocus();
            QTest::keyClick(Foods(), c.step < 0 ? Qt::Key_Up : Qt::Key_Down, Qt::ShiftModifier);
        }
        // The moves up from 001 and down from 300 have no neighbour to swap with; they must leave
        // the table, the flag and the selection alone.
        const bool moved = c.selectedAt != c.from;
        EXPECT_EQ(state.FoodChanged, moved);
        EXPECT_EQ(Selected(Foods()), c.selectedAt - 1);
        if (moved) {
            // The two neighbours change places: moving 10 down puts its record at 11 and the old
            // 11 at 10. The codes belong to the positions, so the line text joins the new code
            // with the old name.
            EXPECT_EQ(state.FoodTable[c.selectedAt], before[c.from]);
            EXPECT_EQ(state.FoodTable[c.from], before[c.selectedAt]);
            EXPECT_EQ(Foods()->item(c.selectedAt - 1)->text(),
                      QStr(FormatNumber(c.selectedAt, "000")) + QLatin1Char(' ') + QStr(before[c.from].FoodName));
            EXPECT_EQ(Code()->text(), QString::number(c.selectedAt));
        } else {
            EXPECT_EQ(state.FoodTable, before);
        }
        frm->reject();
        state.FoodTable = before;
    }
}

// "成分" on a free code is how a new feed enters the library; the line and "選択" follow.
TEST_F(FoodSelectTest, CompositionStoredAtAFreeCodeEnablesSelect) {
    Open();
    TypeInto(Number(), "3");
    TypeInto(Code(), "7");
    EXPECT_FALSE(Button("CmdSelect")->isEnabled());
    // The handler has to be in place before the click, as the click does not return until the
    // editor has closed.
    WhenModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("FrmFoodEdit"));
        QTest::keyClicks(Child<TextBox>(w, "TxtName"), QStringLiteral("Mix A"));
        // Value 1 is the DM.
        Child<TextBox>(w, "TxtFoodValue(1)")->SetText(QStringLiteral("88"));
        Child<QPushButton>(w, "CmdChange")->click();
    });
    Button("CmdEdit")->click();
    EXPECT_EQ(state.FoodTable[7].FoodName, "Mix A");
    EXPECT_TRUE(state.FoodChanged);
    EXPECT_EQ(Foods()->item(6)->text(), QStringLiteral("007 Mix A"));
    // The line is rewritten in place and stays selected, so the new feed can go straight into slot
    // 3.
    EXPECT_EQ(Selected(Foods()), 6);
    EXPECT_TRUE(Button("CmdSelect")->isEnabled());

    // The editor freeing a position is read back the same way.
    WhenModal([](QWidget* w) {
        // Made inside the handler because the editor asks before it deletes, while the outer click
        // is still waiting.
        ScriptedMsgBox ok;
        ok.Answer(kIdOk);
        Child<QPushButton>(w, "CmdDelete")->click();
    });
    Button("CmdEdit")->click();
    EXPECT_EQ(Foods()->item(6)->text(), QStringLiteral("007 "));
    EXPECT_FALSE(Button("CmdSelect")->isEnabled());
}

TEST_F(FoodSelectTest, TheHeaderOfTheFocusedListLightsUp) {
    Open();
    auto* food = Child<QLabel>(frm.get(), "LblFoodname");
    auto* sisou = Child<QLabel>(frm.get(), "LblSisou");
    // The colour of a header whose list has no focus, taken as the reference. The label must
    // return to exactly this colour when the focus moves on.
    const QColor plain = food->palette().color(QPalette::WindowText);
    EXPECT_FALSE(food->font().bold());
    Foods()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(food->font().bold());
    EXPECT_NE(food->palette().color(QPalette::WindowText), plain);
    EXPECT_FALSE(sisou->font().bold());
    Kyuyo()->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(food->font().bold());
    EXPECT_EQ(food->palette().color(QPalette::WindowText), plain);
    EXPECT_TRUE(sisou->font().bold());
    Code()->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(sisou->font().bold());
}

// Whichever way it closes, the main window redraws the fed feeds from the new ration before
// the calculation, and the results after it.
TEST_F(FoodSelectTest, ClosingRedrawsFedFeedsThenCalculatesThenShowsResults) {
    const char* ways[] = {"戻る", "Escape", "close box"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // Clears the results of the previous round; otherwise its supply would still stand there
        // and the check for 0 would fail.
        state.ResultTable = {};
        // A DM of 86 percent and an amount of 6 give a supply of 0.86 × 6 = 5.16, the figure
        // expected once the calculation has run.
        PutFeed(state, 1, "乾草", {86, 5, 2.5f, 46, 2.0f, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
        routines.calls.clear();
        Open();
        // Wrapped in a std::string because comparing two char pointers with == would compare
        // addresses, not text.
        if (std::string(way) == "戻る") Button("CmdCancel")->click();
        else if (std::string(way) == "Escape") QTest::keyClick(Code(), Qt::Key_Escape);
        else frm->close();
        EXPECT_FALSE(frm->isVisible());
        // Exactly two calls: closing must neither redraw twice nor signal a change of the cow.
        ASSERT_EQ(routines.calls.size(), 2u);
        EXPECT_EQ(routines.calls[0].routine, "ShowKyuyo");
        EXPECT_EQ(routines.calls[0].dmSupply, 0) << "not yet calculated";
        EXPECT_EQ(routines.calls[1].routine, "ShowResult");
        EXPECT_NEAR(routines.calls[1].dmSupply, 5.16, 1e-5);
    }
}
