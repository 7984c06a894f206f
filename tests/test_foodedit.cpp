// SPDX-License-Identifier: MIT
// The composition editor and the composition view.
#include "state/FoodTable.h"
#include "tests/support/GuiTest.h"
#include "ui/dialogs/FrmFoodEdit.h"
#include "ui/dialogs/FrmFoodShow.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zkt;
using namespace zkt::test;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Types each character as a keyboard without a key code for it does: QTest::keyClicks
// cannot send Japanese.
void Type(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
        QApplication::sendEvent(w, &release);
    }
}

// An input method committing a whole word at once.
void Commit(QWidget* w, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

FoodRecord Feed(const char* name, std::initializer_list<float> values) {
    FoodRecord f;
    f.FoodName = name;
    int k = 1;
    for (float v : values) f.FoodValue[k++] = v;
    return f;
}

// What a screen reader says for the control.
QString Spoken(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

QString BoxName(int k) { return QStringLiteral("TxtFoodValue(%1)").arg(k); }

class FoodEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.setGeometry(120, 90, 640, 480);
        main.show();
        state.FoodTable[1] = Feed("乾草", {88, 8.5f, 4.2f, 48, 2.12f, 1.74f, 0.36f, 0.23f, 29, 36, 62, 45});
        state.FoodTable[2] = Feed("配合飼料", {87, 14, 11, 72, 3.17f, 2.6f, 0.8f, 0.6f, 6, 9, 20, 60});
    }

    // Opens the editor on `code` as the callers do: EditEntry is a copy of the position.
    FrmFoodEdit* Open(int code, QWidget* opener = nullptr) {
        state.EditCode = code;
        state.EditEntry = state.FoodTable[code];
        frm = std::make_unique<FrmFoodEdit>(state, opener ? opener : &main);
        frm->show();
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        return frm.get();
    }
    TextBox* Name() const { return Child<TextBox>(frm.get(), "TxtName"); }
    TextBox* Value(int k) const { return Child<TextBox>(frm.get(), BoxName(k)); }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(frm.get(), name); }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    void EnterIn(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

    AppState state;
    QWidget main;
    std::unique_ptr<FrmFoodEdit> frm;
};

} // namespace

TEST_F(FoodEditTest, OpensOnTheEntryAndItsCode) {
    state.FoodTable[7] = Feed("稲わら \t ", {88, 3.62f, 0, 40}); // values 5 to 12 empty, unlike 0
    Open(7);
    EXPECT_EQ(frm->windowTitle(), U("飼料成分変更"));
    EXPECT_EQ(Child<QLabel>(frm.get(), "LblCode")->text(), U("007"));
    EXPECT_EQ(Name()->text(), U("稲わら"));
    const QStringList expected = {U("88.0"), U("3.62"), U("0.0"), U("40.0"), U(""), U("")};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(Value(k)->text(), expected[k - 1]) << k;
    EXPECT_EQ(frm->pos(), main.frameGeometry().topLeft() + QPoint(PxX(2700), PxY(550)));

    // Every input is named by its caption, every button by its caption without "&".
    const char* captions[] = {"DM", "CP", "DCP", "TDN", "DE", "ME", "Ca", "P", "CF", "ADF", "NDF", "価格"};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(Spoken(Value(k)), U(captions[k - 1]));
        EXPECT_EQ(Child<QLabel>(frm.get(), QStringLiteral("Lbl(%1)").arg(k - 1))->text(), U(captions[k - 1]));
    }
    EXPECT_EQ(Spoken(Name()), U("飼料名"));
    EXPECT_TRUE(Child<QLabel>(frm.get(), "Lbl(6)")->font().underline());
    EXPECT_EQ(Child<QLabel>(frm.get(), "Lbl(12)")->text(), U("Ca,P：DM%"));
    const char* buttons[][3] = {{"CmdChange", "更新(&S)", "更新(S)"}, {"CmdDeMe", "D&E ME", "DE ME"},
                                {"CmdDelete", "削除(&D)", "削除(D)"}, {"CmdCancel", "&Cancel", "Cancel"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(Button(b[0])->text(), U(b[1]));
        EXPECT_EQ(Spoken(Button(b[0])), U(b[2]));
    }
}

TEST_F(FoodEditTest, OpenedFromADialogItIsPlacedFromTheMainWindow) {
    QDialog picker(&main);
    picker.move(main.pos() + QPoint(300, 200));
    Open(1, &picker);
    EXPECT_EQ(frm->pos(), main.frameGeometry().topLeft() + QPoint(PxX(2700), PxY(550)));
    frm.reset(); // before the picker, which would take it along
}

// A caller with no position to give (a full library) gets an editor that can only close.
TEST_F(FoodEditTest, WithoutAPositionItCannotWrite) {
    state.EditEntry = state.FoodTable[1];
    state.EditCode = 0;
    frm = std::make_unique<FrmFoodEdit>(state, &main);
    EXPECT_FALSE(Button("CmdChange")->isEnabled());
    EXPECT_FALSE(Button("CmdDelete")->isEnabled());
    EXPECT_TRUE(Button("CmdCancel")->isEnabled());
}

TEST_F(FoodEditTest, FreePositionOpensEmptyAndStoringRightAwayIsRefused) {
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, U("飼料名またはＤＭが空欄です"));
    Open(5);
    EXPECT_EQ(Child<QLabel>(frm.get(), "LblCode")->text(), U("005"));
    EXPECT_EQ(Name()->text(), QString());
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(Value(k)->text(), QString()) << k;
    Button("CmdChange")->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].style, kMbOk);
    EXPECT_EQ(boxes.Boxes()[0].title, U("注意"));
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(IsFreeCode(state.FoodTable, 5));
    EXPECT_FALSE(state.FoodChanged);
}

// The interface the feed picker and the feed selection dialog use: fill EditEntry and
// EditCode, exec(), read the position back.
TEST_F(FoodEditTest, StoringOnAFreePositionAddsAFeed) {
    state.KyuyoTable[3].Name = "乾草";
    state.KyuyoTable[3].Value[DM] = 88;
    state.EditCode = 3;
    state.EditEntry = state.FoodTable[3];
    FrmFoodEdit editor(state, &main);
    WhenModal([](QWidget* w) {
        auto* name = Child<TextBox>(w, "TxtName");
        name->setFocus();
        Type(name, U("ｽｰﾀﾞﾝ 1番草 "));
        auto* dm = Child<TextBox>(w, BoxName(DM));
        dm->setFocus();
        QTest::keyClicks(dm, QStringLiteral("22.5"));
        auto* price = Child<TextBox>(w, BoxName(Price));
        price->setFocus();
        QTest::keyClicks(price, QStringLiteral("9999"));
        Child<QPushButton>(w, "CmdChange")->click();
    });
    EXPECT_EQ(editor.exec(), QDialog::Accepted);
    const FoodRecord& stored = state.FoodTable[3];
    EXPECT_EQ(stored.FoodName, "ｽｰﾀﾞﾝ 1番草 "); // blanks kept as typed
    EXPECT_EQ(stored.FoodValue[DM], 22.5f);
    EXPECT_EQ(stored.FoodValue[Price], 9999.0f);
    for (int k = CP; k <= NDF; ++k) EXPECT_EQ(stored.FoodValue[k], 0.0f) << k; // an empty box stores 0
    EXPECT_TRUE(state.FoodChanged);
    EXPECT_EQ(state.FoodTable[1].FoodName, "乾草");
    EXPECT_EQ(state.KyuyoTable[3].Name, "乾草"); // the ration keeps its copy
}

TEST_F(FoodEditTest, StoreNeedsANameAndADryMatter) {
    struct Case {
        const char* what;
        const char* name;
        const char* dm;
        bool stored;
    } cases[] = {{"blank name", "   ", "20", false},
                 {"DM 0", "麦", "0", false},
                 {"DM empty", "麦", "", false},
                 {"DM a point only", "麦", ".", false},
                 {"name and DM", "麦", "0.5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.FoodChanged = false;
        MakeFree(state.FoodTable[4]);
        ScriptedMsgBox boxes;
        if (!c.stored) boxes.Answer(kIdOk, U("飼料名またはＤＭが空欄です"));
        Open(4);
        Name()->SetText(U(c.name));
        Value(DM)->SetText(U(c.dm));
        Button("CmdChange")->click();
        EXPECT_EQ(frm->isVisible(), !c.stored);
        EXPECT_EQ(IsFreeCode(state.FoodTable, 4), !c.stored);
        EXPECT_EQ(state.FoodChanged, c.stored);
    }
}

TEST_F(FoodEditTest, EditingAFeedStoresTheBoxesAtItsCode) {
    Open(2);
    Value(CP)->setFocus();
    QTest::keyClicks(Value(CP), QStringLiteral("15.25"));
    Name()->setFocus();
    QTest::keyClick(Name(), Qt::Key_End);
    Type(Name(), U("Ａ"));
    Button("CmdChange")->click();
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    FoodRecord expected = Feed("配合飼料Ａ", {87, 15.25f, 11, 72, 3.17f, 2.6f, 0.8f, 0.6f, 6, 9, 20, 60});
    EXPECT_EQ(state.FoodTable[2], expected);
    EXPECT_EQ(state.FoodTable[1].FoodName, "乾草");
}

// Leaving a box by Enter, by Tab or by a click on another box checks its value.
TEST_F(FoodEditTest, ValueCheckZeroTo110) {
    struct Case {
        int box;
        const char* text;
        bool refused;
    } cases[] = {{DM, "110", false},  {DM, "110.1", true}, {DM, "0", false},   {DM, "", false},
                 {CP, "111", true},   {Ca, "99.99", false}, {NDF, "200", true}, {Price, "9999", false},
                 {TDN, "1.2.3", false}, {ME, ".", false}};
    for (const Case& c : cases) {
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(testing::Message() << "box " << c.box << " \"" << c.text << "\" leaving by " << how);
            ScriptedMsgBox boxes;
            if (c.refused) boxes.Answer(kIdOk, U("値が不正です。"));
            Open(1);
            TextBox* box = Value(c.box);
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QString::fromLatin1(c.text));
            // Tab follows the order of the window: after the price come the buttons.
            QWidget* next = c.box < Price ? Value(c.box + 1) : how == 1 ? static_cast<QWidget*>(Button("CmdChange")) : Name();
            if (how == 0) EnterIn(box);
            else if (how == 1) QTest::keyClick(box, Qt::Key_Tab);
            else QTest::mouseClick(next, Qt::LeftButton);
            EXPECT_EQ(Focus(), c.refused ? static_cast<QWidget*>(box) : next);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
            if (c.refused) {
                ASSERT_EQ(boxes.Boxes().size(), 1u);
                EXPECT_EQ(boxes.Boxes()[0].style, kMbOk | kMbStop);
                EXPECT_EQ(boxes.Boxes()[0].title, U("注意"));
            }
        }
    }
}

// Leaving a box for a button checks it too, by the mouse or by the button's access key: the
// button does not act on a refused value, and the refusal is said once. Cancel alone closes
// past a bad value (CancelLeavesTheLibraryUnchanged).
TEST_F(FoodEditTest, LeavingForAButtonChecksTheBox) {
    enum How { Click, HeldThenReleased, AccessKey };
    const struct {
        const char* button;
        Qt::Key key;
    } buttons[] = {{"CmdDeMe", Qt::Key_E}, {"CmdDelete", Qt::Key_D}, {"CmdChange", Qt::Key_S}};
    for (const auto& b : buttons) {
        for (How how : {Click, HeldThenReleased, AccessKey}) {
            SCOPED_TRACE(testing::Message() << b.button << " by " << how);
            ScriptedMsgBox boxes; // a second box, or the delete question, fails the test
            boxes.Answer(kIdOk, U("値が不正です。"));
            const FoodTable before = state.FoodTable;
            Open(1);
            TextBox* dm = Value(DM);
            dm->setFocus();
            dm->selectAll();
            QTest::keyClicks(dm, QStringLiteral("150"));
            Value(TDN)->SetText(QStringLiteral("70"));
            QPushButton* button = Button(b.button);
            const QPoint centre = button->rect().center();
            if (how == Click) {
                QTest::mouseClick(button, Qt::LeftButton, {}, centre);
            } else if (how == HeldThenReleased) {
                QTest::mousePress(button, Qt::LeftButton, {}, centre);
                QTRY_COMPARE(boxes.Boxes().size(), 1u); // while the button is still held
                QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
            } else {
                QTest::keyClick(dm, b.key, Qt::AltModifier);
            }
            QTest::qWait(150); // an access key clicks its button after a short animation
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].style, kMbOk | kMbStop);
            EXPECT_EQ(Focus(), dm);
            EXPECT_EQ(dm->text(), QStringLiteral("150"));
            EXPECT_FALSE(button->isDown());
            EXPECT_EQ(Value(DE)->text(), QStringLiteral("2.12")) << "D E ME did not act";
            EXPECT_TRUE(frm->isVisible());
            EXPECT_EQ(state.FoodTable, before);
            EXPECT_FALSE(state.FoodChanged);
            frm.reset();
        }
    }
}

// Two boxes out of range (from a file made by other means): the refusal of one must not
// set off the check of the other, back and forth.
TEST_F(FoodEditTest, RefusedBoxTakesTheFocusBackWithoutCheckingTheNext) {
    state.FoodTable[1].FoodValue[DM] = 120;
    state.FoodTable[1].FoodValue[CP] = 130;
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, U("値が不正です。"));
    Open(1);
    Value(DM)->setFocus();
    EnterIn(Value(DM));
    EXPECT_EQ(Focus(), Value(DM));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// "更新" checks every box itself, wherever the focus is.
TEST_F(FoodEditTest, StoreRefusesAValueOutOfRange) {
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, U("値が不正です。"));
    const FoodTable before = state.FoodTable;
    Open(1);
    Value(ADF)->SetText(QStringLiteral("110.1"));
    Button("CmdChange")->click();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(Focus(), Value(ADF));
    EXPECT_EQ(state.FoodTable, before);
    EXPECT_FALSE(state.FoodChanged);
}

TEST_F(FoodEditTest, ValueBoxesTakeDigitsAndPointsUpToFiveCharacters) {
    Open(1);
    TextBox* box = Value(TDN);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Delete); // the whole text is selected on taking the focus
    QTest::keyClicks(box, QStringLiteral("-1a2.+3 e"));
    Type(box, U("５"));
    EXPECT_EQ(box->text(), QStringLiteral("12.3"));
    QTest::keyClicks(box, QStringLiteral("..9"));
    EXPECT_EQ(box->text(), QStringLiteral("12.3."));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12.3"));
}

TEST_F(FoodEditTest, NameHoldsAtMost34BytesOfCodePage932) {
    struct Case {
        const char* what;
        QString start, typed, kept;
    } cases[] = {
        {"34 half-width bytes, a 35th refused", QString(34, 'a'), U("b"), QString(34, 'a')},
        {"33 bytes and a half-width character", QString(33, 'a'), U("ｱ"), QString(33, 'a') + U("ｱ")},
        {"33 bytes and a double-byte character", QString(33, 'a'), U("表"), QString(33, 'a')},
        {"ending on a double-byte character at byte 34", U("表ソ能").repeated(5) + U("十"), U("表ソ"),
         U("表ソ能").repeated(5) + U("十表")},
        {"double-byte characters that code page 932 holds", U(""), U("～①髙∑"), U("～①髙∑")},
        {"what code page 932 cannot hold", U("草"), U("😀한€"), U("草")},
        {"a double quote", U("草"), U("\"x\""), U("草x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.FoodTable[1].FoodName = StdStr(c.start);
        Open(1);
        Name()->setFocus();
        QTest::keyClick(Name(), Qt::Key_End);
        Type(Name(), c.typed);
        EXPECT_EQ(Name()->text(), c.kept);
    }
}

TEST_F(FoodEditTest, InputMethodCommitsAreHeldToTheSameLimit) {
    state.FoodTable[1].FoodName = StdStr(U("牧草").repeated(8)); // 32 bytes
    Open(1);
    Name()->setFocus();
    QTest::keyClick(Name(), Qt::Key_End);
    Commit(Name(), U("乾草"));
    EXPECT_EQ(Name()->text(), U("牧草").repeated(8));
    Commit(Name(), U("乾"));
    EXPECT_EQ(Name()->text(), U("牧草").repeated(8) + U("乾"));
    Commit(Name(), U("🌾"));
    EXPECT_EQ(Name()->text(), U("牧草").repeated(8) + U("乾"));
}

TEST_F(FoodEditTest, EnterWalksTheRingOfFields) {
    Open(1);
    Name()->setFocus();
    EnterIn(Name());
    EXPECT_EQ(Focus(), Value(1));
    EXPECT_EQ(Value(1)->selectedText(), U("88.0"));
    for (int k = 2; k <= 12; ++k) {
        EnterIn(Focus());
        EXPECT_EQ(Focus(), Value(k)) << k;
    }
    EnterIn(Focus());
    EXPECT_EQ(Focus(), Name());
    EnterIn(Focus());
    EXPECT_EQ(Focus(), Value(1));
    EXPECT_TRUE(frm->isVisible()); // Enter never stores
    EXPECT_FALSE(state.FoodChanged);
}

TEST_F(FoodEditTest, NameSelectsUpToItsTrailingBlanks) {
    Open(1);
    Name()->setFocus();
    QTest::keyClick(Name(), Qt::Key_End);
    QTest::keyClicks(Name(), QStringLiteral("  "));
    EnterIn(Name());
    Value(Price)->setFocus(Qt::MouseFocusReason);
    EnterIn(Value(Price));
    EXPECT_EQ(Focus(), Name());
    EXPECT_EQ(Name()->text(), U("乾草  "));
    EXPECT_EQ(Name()->selectedText(), U("乾草"));
}

TEST_F(FoodEditTest, DeMeFromTdn) {
    struct Case {
        const char* tdn;
        const char* de;
        const char* me;
    } cases[] = {{"70", "3.09", "2.53"},   // 308.7 and 253.134
                 {"0", "0.00", "0.00"},    {"", "0.00", "0.00"},
                 {"50", "2.20", "1.81"},   // 220.5: the tie goes to the even hundredth
                 {"110", "4.85", "3.98"},  {"72.5", "3.20", "2.62"}};
    const FoodTable before = state.FoodTable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tdn);
        Open(1);
        Value(TDN)->SetText(QString::fromLatin1(c.tdn));
        Button("CmdDeMe")->click();
        EXPECT_EQ(Value(DE)->text(), QString::fromLatin1(c.de));
        EXPECT_EQ(Value(ME)->text(), QString::fromLatin1(c.me));
        EXPECT_TRUE(frm->isVisible());
    }
    EXPECT_EQ(state.FoodTable, before); // nothing is stored until "更新"
    EXPECT_FALSE(state.FoodChanged);
}

TEST_F(FoodEditTest, DeMeRefusesATdnOutOfRange) {
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, U("値が不正です。"));
    Open(1);
    Value(TDN)->SetText(QStringLiteral("111"));
    Button("CmdDeMe")->click();
    EXPECT_EQ(Value(DE)->text(), U("2.12"));
    EXPECT_EQ(Value(ME)->text(), U("1.74"));
    EXPECT_EQ(Focus(), Value(TDN));
}

TEST_F(FoodEditTest, DeleteAsksFirst) {
    for (int answer : {kIdOk, kIdCancel}) {
        SCOPED_TRACE(answer);
        state.FoodTable[2] = Feed("配合飼料", {87, 14});
        state.FoodChanged = false;
        ScriptedMsgBox boxes;
        boxes.Answer(answer, U("削除していいんですね?"));
        Open(2);
        Button("CmdDelete")->click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].style, 49);
        EXPECT_EQ(boxes.Boxes()[0].title, U("飼料削除"));
        const bool deleted = answer == kIdOk;
        EXPECT_EQ(state.FoodTable[2] == FoodRecord{}, deleted); // empty name, twelve empty values
        EXPECT_EQ(state.FoodChanged, deleted);
        EXPECT_EQ(frm->isVisible(), !deleted);
        EXPECT_EQ(state.FoodTable[1].FoodName, "乾草");
    }
}

// However it is left, the library stays as it was, and no box on its way out asks anything.
TEST_F(FoodEditTest, CancelLeavesTheLibraryUnchanged) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        const FoodTable before = state.FoodTable;
        Open(1);
        Name()->setFocus();
        Type(Name(), U("別の名前"));
        TextBox* dm = Value(DM);
        dm->setFocus();
        QTest::keyClicks(dm, QStringLiteral("500")); // out of range, the focus still in it
        if (how == 0) QTest::mouseClick(Button("CmdCancel"), Qt::LeftButton);
        else if (how == 1) QTest::keyClick(dm, Qt::Key_Escape);
        else QTest::keyClick(dm, Qt::Key_C, Qt::AltModifier); // the button's access key
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frm->isVisible(); }, 2000));
        EXPECT_EQ(frm->result(), QDialog::Rejected);
        EXPECT_EQ(state.FoodTable, before);
        EXPECT_FALSE(state.FoodChanged);
    }
}

namespace {

class FoodShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.setGeometry(100, 80, 640, 480);
        main.show();
    }
    AppState state;
    QWidget main;
};

} // namespace

TEST_F(FoodShowTest, ShowsScratchSlotZeroInItsPattern) {
    KyuyoSlot& shown = state.KyuyoTable[0];
    shown.Name = "ビートパルプ（輸入・ペレット）";
    const float values[] = {88.5f, 0.36f, 2100, 45, 0, 1.126f, 0.7f, 12.05f, 100, 3, 10, 45};
    const char* texts[] = {" 88.5", " 0.36", " 2100.0", " 45.0", " 0.0", " 1.13",
                           " 0.7", " 12.05", " 100.0", " 3.0", " 10.0", " 45.0"};
    for (int k = 1; k <= 12; ++k) shown.Value[k] = values[k - 1];
    state.KyuyoTable[1].Name = "乾草";
    state.KyuyoTable[1].Value[DM] = 1;
    FrmFoodShow frm(state, &main);
    EXPECT_EQ(frm.windowTitle(), U("飼料成分値"));
    EXPECT_TRUE(frm.windowFlags().testFlag(Qt::Tool));
    auto* name = Child<QLabel>(&frm, "LblValue(0)");
    EXPECT_EQ(name->text(), U("ビートパルプ（輸入・ペレット）"));
    EXPECT_TRUE(name->wordWrap());
    const char* captions[] = {"D M", "C P", "DCP", "TDN", "D E", "M E", "Ca", "P", "C F", "ADF", "NDF", "価格"};
    for (int k = 1; k <= 12; ++k) {
        auto* value = Child<QLabel>(&frm, QStringLiteral("LblValue(%1)").arg(k));
        EXPECT_EQ(value->text(), QString::fromLatin1(texts[k - 1])) << k;
        // Read with its caption: "D M 88.5".
        EXPECT_EQ(Spoken(value), U(captions[k - 1]) + QLatin1Char(' ') + QString::fromLatin1(texts[k - 1]).trimmed());
        EXPECT_EQ(Child<QLabel>(&frm, QStringLiteral("Lbl(%1)").arg(k - 1))->text(), U(captions[k - 1]));
    }
    EXPECT_EQ(Child<QPushButton>(&frm, "CmdOk")->text(), U("&OK"));
    EXPECT_EQ(Spoken(Child<QPushButton>(&frm, "CmdOk")), U("OK"));
    EXPECT_EQ(Spoken(name), U("ビートパルプ（輸入・ペレット）")) << "the name is read, not what it is";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Description), U("飼料名"));
    frm.show();
    EXPECT_EQ(frm.pos(), main.frameGeometry().topLeft() + QPoint(PxX(3000), PxY(800)));
}

TEST_F(FoodShowTest, OkEnterOrEscapeCloseItAndNothingChanges) {
    state.KyuyoTable[0].Name = "乾草";
    state.KyuyoTable[0].Value[DM] = 88;
    const KyuyoTable before = state.KyuyoTable;
    for (int how = 0; how < 4; ++how) {
        SCOPED_TRACE(how);
        FrmFoodShow frm(state, &main);
        WhenModal([how](QWidget* w) {
            auto* ok = Child<QPushButton>(w, "CmdOk");
            if (how == 0) ok->click();
            else if (how == 1) QTest::keyClick(ok, Qt::Key_Return);
            else if (how == 2) QTest::keyClick(ok, Qt::Key_Escape);
            else QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier);
        });
        frm.exec();
        EXPECT_FALSE(frm.isVisible());
    }
    for (int n = 0; n <= kSlots; ++n) EXPECT_EQ(state.KyuyoTable[n].Name, before[n].Name);
    EXPECT_EQ(state.KyuyoTable[0].Value, before[0].Value);
    EXPECT_FALSE(state.SekkeiChanged);
}

namespace {

// Pixels of text: darker than the middle grey.
int Ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// The ink of `text` on one line with room to spare: what the name label must show all of.
int InkUnclipped(const QString& text, const QFont& font) {
    QImage image(4000, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(10, 100), text);
    p.end();
    return Ink(image);
}

} // namespace

// The name gets its two lines whatever it is made of; one without a blank is broken where
// the line is full instead of being cut at the edge.
TEST_F(FoodShowTest, LongNameIsShownWhole) {
    const char* names[] = {
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", // 34 bytes, no break point
        "ｱﾙﾌｧﾙﾌｧﾍｲｷｭｰﾌﾞﾍﾟﾚｯﾄﾕﾆｭｳﾋﾝｺｸｻﾝｺｳﾀﾝｽ", // 34 half-width kana
        "ビートパルプ（輸入・ペレット）乾燥", // 34 bytes of full width
        "Alfalfa hay cube imported grade AA",
    };
    for (const char* n : names) {
        SCOPED_TRACE(n);
        state.KyuyoTable[0].Name = n;
        FrmFoodShow frm(state, &main);
        auto* name = Child<QLabel>(&frm, "LblValue(0)");
        const int shown = Ink(name->grab().toImage());
        const int whole = InkUnclipped(U(n), name->font());
        ASSERT_GT(whole, 0);
        EXPECT_GE(shown, whole * 97 / 100) << shown << " of " << whole << " pixels of text shown";
        EXPECT_EQ(Spoken(name), U(n));
    }
}

// A name read from a design with a line break or an escape shows its control characters
// as "?", as the grids and the lists do, and is read so.
TEST_F(FoodShowTest, ControlCharactersInTheNameShowAsQuestionMarks) {
    state.KyuyoTable[0].Name = "稲\r\nわら\x1b[0m";
    FrmFoodShow frm(state, &main);
    auto* name = Child<QLabel>(&frm, "LblValue(0)");
    EXPECT_EQ(name->text(), U("稲??わら?[0m"));
    EXPECT_EQ(Spoken(name), U("稲??わら?[0m"));
}


// The name box takes no control character: pasted or from an input method, a tab, a line
// break, U+0001, ESC, DEL or a C1 character inside refuses the text; at its ends it is dropped.
TEST_F(FoodEditTest, NameTakesNoControlCharacters) {
    Open(1);
    const struct {
        QString in, name;
    } cases[] = {{U("稲\tわら"), U("乾草")},      {U("稲\r\nわら"), U("乾草")}, {U("稲\u0001わら"), U("乾草")},
                 {U("稲\u001bわら"), U("乾草")}, {U("稲\u007fわら"), U("乾草")}, {U("稲\u0085わら"), U("乾草")},
                 {U("稲わら\r\n"), U("稲わら")}, {U("\t稲わら"), U("稲わら")}};
    for (bool paste : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE((paste ? "paste " : "input method ") + c.in.toStdString());
            Name()->SetText(U("乾草"));
            Name()->setFocus();
            Name()->selectAll();
            if (paste) {
                QGuiApplication::clipboard()->setText(c.in);
                QTest::keyClick(Name(), Qt::Key_V, Qt::ControlModifier);
            } else {
                Commit(Name(), c.in);
            }
            EXPECT_EQ(Name()->text(), c.name);
        }
}
