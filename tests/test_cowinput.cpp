// SPDX-License-Identifier: MIT
// The cow state as the user types it: the five fields of the main window, the cow dialog
// and the calf-age estimate.
#include "calc/ResultText.h"
#include "files/SekkeiFile.h"
#include "state/Numbers.h"
#include "ui/toolkit/Twips.h"
#include "tests/support/MainWindowTest.h"
#include "ui/dialogs/FrmCowZKT.h"
#include "ui/dialogs/FrmSyureiJ.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zkt;
using namespace zkt::test;

namespace {

const CowStates kCow{500, 1, 6, 0, 0.6f}; // a first-calf cow, so every field is open

// The tests drive the window that Start puts up through real key and mouse events, then compare
// two things: the values in state.Cow and the texts on screen. Tests that loop over cases call
// frm.reset() and start again, so that one case does not leave its cow behind for the next.
class CowInputTest : public MainWindowTest {
protected:
    // The window has to be active before keys are sent, because the tests also check which widget
    // has the focus. A failed ASSERT here returns from this helper alone; the calling test goes
    // on.
    void StartWithCow() {
        Start([](Settings& s) { s.DefaultCow = kCow; });
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }
    QCheckBox* Nin() const { return Child<QCheckBox>(frm.get(), "ChkNin"); }
    QLabel* Label(int i) const { return Child<QLabel>(frm.get(), QStringLiteral("LblStates(%1)").arg(i)); }
    // The cow dialog, acted on once it is up.
    void InCowDialog(const std::function<void(FrmCowZKT*)>& act) {
        // The handler is registered before the menu command is triggered, because the dialog is
        // modal and the trigger comes back only once it has closed. Callers rely on this: they
        // read locals filled inside act right after InCowDialog returns.
        WhenModal([act](QWidget* w) {
            auto* d = qobject_cast<FrmCowZKT*>(w);
            ASSERT_NE(d, nullptr) << w->objectName().toStdString();
            act(d);
            // An act that neither confirms nor cancels leaves the dialog up. Cancelling it here
            // lets the trigger return and commits nothing.
            if (d->isVisible()) Child<QPushButton>(d, "CmdCancel")->click();
        });
        Action("MnuCowStates")->trigger();
    }
};

double FieldValue(const CowStates& c, CowField f) {
    switch (f) {
    case CowField::BW: return c.BW;
    case CowField::San: return c.San;
    case CowField::Milk: return c.Milk;
    case CowField::DG: return c.DG;
    }
    // No row of kEntries keeps a negative value, so a field without a case above fails its
    // comparison instead of passing by chance.
    return -1;
}

// Typed texts and the value each field keeps, whichever way it is committed.
struct Entry {
    const char *main, *dialog; // the box in the main window and in the cow dialog
    CowField field;
    const char* typed;
    bool accepted;
    // For an accepted text this is its number, for a refused one the value from kCow. The gain is
    // written 0.6f because the comparison is exact and the double 0.6 is a different number.
    double kept;
};
// The rows sit on both sides of the limits: 149 is refused and 150 taken, 700 taken and 701
// refused. Zero has to be typed as a plain "0"; "00" and "0.0" are refused although they have the
// same value. A change to kCow must be repeated in the refused rows.
const Entry kEntries[] = {
    {"TxtBW", "TxtBw", CowField::BW, "149", false, 500},
    {"TxtBW", "TxtBw", CowField::BW, "150", true, 150},
    {"TxtBW", "TxtBw", CowField::BW, "700", true, 700},
    {"TxtBW", "TxtBw", CowField::BW, "701", false, 500},
    {"TxtSanreki", "TxtSan", CowField::San, "0", true, 0},
    {"TxtSanreki", "TxtSan", CowField::San, "00", false, 1},
    {"TxtSanreki", "TxtSan", CowField::San, "24", true, 24},
    {"TxtSanreki", "TxtSan", CowField::San, "25", false, 1},
    {"TxtSanreki", "TxtSan", CowField::San, "", false, 1},
    {"TxtMilk", "TxtMilk", CowField::Milk, "0", true, 0},
    {"TxtMilk", "TxtMilk", CowField::Milk, "0.0", false, 6},
    {"TxtMilk", "TxtMilk", CowField::Milk, ".", false, 6},
    {"TxtMilk", "TxtMilk", CowField::Milk, "7.5", true, 7.5},
    {"TxtMilk", "TxtMilk", CowField::Milk, "15", true, 15},
    {"TxtMilk", "TxtMilk", CowField::Milk, "15.5", false, 6},
    {"TxtDG", "TxtDg", CowField::DG, "3", true, 3},
    {"TxtDG", "TxtDg", CowField::DG, "3.01", false, 0.6f},
    {"TxtDG", "TxtDg", CowField::DG, "0", true, 0},
};

std::string Trace(const Entry& e, bool enter) {
    return std::string(e.main) + " \"" + e.typed + "\" " + (enter ? "Enter" : "leaving");
}

} // namespace

TEST_F(CowInputTest, MainWindowFieldsKeepOnlyValuesInRange) {
    for (bool enter : {true, false}) {
        for (const Entry& e : kEntries) {
            SCOPED_TRACE(Trace(e, enter));
            // A fresh window for each row makes a refused text fall back to kCow. With a shared
            // window, "701" after "700" would fall back to 700 instead of 500.
            StartWithCow();
            TextBox* box = Box(e.main);
            Retype(box, QString::fromLatin1(e.typed));
            if (enter)
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::keyClick(box, Qt::Key_Tab);
            // The stored value is the same for both keys. They differ in what the box shows: after
            // Enter an accepted text stays as typed, after Tab it is written again from the state.
            EXPECT_EQ(FieldValue(state.Cow, e.field), e.kept);
            // Enter leaves an accepted entry as typed; otherwise the stored value shows.
            const QString shown = enter && e.accepted ? QString::fromLatin1(e.typed) : QStr(CowFieldText(state.Cow, e.field));
            EXPECT_EQ(box->text(), shown);
            EXPECT_EQ(QApplication::focusWidget() == box, enter) << "Enter keeps the focus in the field";
            EXPECT_FALSE(state.SekkeiChanged) << "the cow is not part of the design's changes";
            frm.reset();
        }
    }
}

TEST_F(CowInputTest, CowDialogFieldsKeepOnlyValuesInRange) {
    for (bool enter : {true, false}) {
        for (const Entry& e : kEntries) {
            SCOPED_TRACE(Trace(e, enter));
            StartWithCow();
            QString shown;
            InCowDialog([&](FrmCowZKT* d) {
                TextBox* box = Child<TextBox>(d, e.dialog);
                Retype(box, QString::fromLatin1(e.typed));
                // In the dialog Enter moves on to the next field, so both keys leave the box. That
                // is why one expected text serves both passes here, unlike in the main window.
                QTest::keyClick(box, enter ? Qt::Key_Return : Qt::Key_Tab);
                // The text is read while the dialog is still up and before OK, so it shows what
                // leaving the field did and not what OK did.
                shown = box->text();
                EXPECT_EQ(state.Cow.BW, kCow.BW) << "nothing is committed before OK";
                EXPECT_EQ(state.Cow.San, kCow.San);
                Child<QPushButton>(d, "CmdOk")->click();
            });
            EXPECT_EQ(FieldValue(state.Cow, e.field), e.kept);
            EXPECT_EQ(shown, QStr(CowFieldText(state.Cow, e.field))) << "the dialog shows what OK stores";
            EXPECT_EQ(Box(e.main)->text(), QStr(CowFieldText(state.Cow, e.field))) << "the main window shows it too";
            frm.reset();
        }
    }
}

TEST_F(CowInputTest, ParityDecidesTheDailyGain) {
    StartWithCow();
    TextBox* san = Box("TxtSanreki");
    TextBox* dg = Box("TxtDG");
    // The cow starts at parity 1 with a gain of 0.6. Parity 2 sets that gain to 0 in both the box
    // and the state, and closes the box.
    Retype(san, QStringLiteral("2"));
    QTest::keyClick(san, Qt::Key_Return);
    EXPECT_EQ(dg->text(), QStringLiteral("0"));
    EXPECT_EQ(state.Cow.DG, 0);
    EXPECT_FALSE(dg->isEnabled());
    // Refused parities change nothing.
    Retype(san, QStringLiteral("25"));
    QTest::keyClick(san, Qt::Key_Return);
    EXPECT_FALSE(dg->isEnabled());
    // Parities 1 and 0 both open the gain. The 0.6 from the start must not come back: once
    // cleared, the gain is 0 until a new one is typed.
    for (const char* young : {"1", "0"}) {
        Retype(san, QString::fromLatin1(young));
        QTest::keyClick(san, Qt::Key_Return);
        EXPECT_TRUE(dg->isEnabled()) << young;
        EXPECT_EQ(dg->text(), QStringLiteral("0")) << "it keeps the gain it shows";
    }
    Retype(dg, QStringLiteral("0.8"));
    QTest::keyClick(dg, Qt::Key_Return);
    EXPECT_EQ(state.Cow.DG, 0.8f);
    // Leaving the field takes the same way.
    Retype(san, QStringLiteral("07"));
    // 7 is a valid parity, so Enter stores it, closes the gain and drops the 0.8 entered above.
    // The text "07" stays until Tab leaves the field and rewrites it as "7".
    QTest::keyClick(san, Qt::Key_Return);
    EXPECT_EQ(san->text(), QStringLiteral("07")) << "Enter leaves the text as typed";
    EXPECT_FALSE(dg->isEnabled());
    QTest::keyClick(san, Qt::Key_Tab);
    EXPECT_EQ(san->text(), QStringLiteral("7"));
    EXPECT_EQ(state.Cow.San, 7);
    EXPECT_EQ(state.Cow.DG, 0);
}

TEST_F(CowInputTest, FiltersAndLimitsOfTheBoxes) {
    StartWithCow();
    // Unwanted characters are dropped one by one while the rest is kept: weight and parity take
    // digits, milk and gain also the point. The length is limited too, to three characters for the
    // weight and four for the milk, so "1.2.3" stops at "1.2." and "1234" at "123".
    const struct {
        const char* box;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"TxtBW", "4a5.0-", "450"}, {"TxtMilk", "1.2.3", "1.2."}, {"TxtDG", "0,6+e", "06"},
        {"TxtBW", "1234", "123"},   {"TxtMilk", "12345", "1234"}, {"TxtSanreki", "1.2", "12"},
    };
    for (const auto& c : cases) {
        TextBox* box = Box(c.box);
        Retype(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.kept)) << c.box << " " << c.typed;
    }
    // A full-width digit from an input method is refused as well.
    TextBox* bw = Box("TxtBW");
    // The box is emptied first, so that anything the input method manages to insert would show.
    Retype(bw, QString());
    QInputMethodEvent im;
    // The string mixes two full-width digits with a plain 0. The box must stay empty, so the
    // commit is refused as a whole and not filtered down to "0". It arrives as an input method
    // event and not as key presses, so a filter on keys alone would miss it.
    im.setCommitString(QStringLiteral("４５0"));
    QApplication::sendEvent(bw, &im);
    EXPECT_EQ(bw->text(), QString());
    // More than one point may be typed; the value ends before the second one.
    TextBox* milk = Box("TxtMilk");
    Retype(milk, QStringLiteral("1.2."));
    QTest::keyClick(milk, Qt::Key_Return);
    EXPECT_EQ(state.Cow.Milk, 1.2);
}

TEST_F(CowInputTest, EveryCommitRecalculatesAndTheGridSaysSo) {
    Start(); // the default cow of case A
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    // The results are read through the accessibility interface, which is what a screen reader
    // gets. The interface is fetched once and asked again after each change, so it must follow the
    // recalculated grid.
    QAccessibleTableInterface* result = QAccessible::queryAccessibleInterface(GridNamed(QStringLiteral("GrdResult")))->tableInterface();
    EXPECT_EQ(result->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("6.56kg"));
    TextBox* milk = Box("TxtMilk");
    Retype(milk, QStringLiteral("6"));
    QTest::keyClick(milk, Qt::Key_Return);
    EXPECT_EQ(result->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("9.56kg"));
    // Late pregnancy at once on the click.
    const QString before = result->cellAt(4, 1)->text(QAccessible::Name);
    QTest::mouseClick(Nin(), Qt::LeftButton);
    EXPECT_EQ(state.Cow.Nin, 1);
    EXPECT_NE(result->cellAt(4, 1)->text(QAccessible::Name), before);
    QTest::mouseClick(Nin(), Qt::LeftButton);
    EXPECT_EQ(state.Cow.Nin, 0);
    EXPECT_EQ(result->cellAt(4, 1)->text(QAccessible::Name), before);
}

TEST_F(CowInputTest, DoubleClickOnALabelShowsTheRange) {
    StartWithCow();
    // The index i picks both the label LblStates(i) and the row here, so the rows must stay in
    // label order: weight, parity, milk, late pregnancy, gain.
    const struct {
        const char *text, *title;
    } ranges[] = {{"150-700 kg", "体重(kg)"},
                  {"0-24 産", "産歴"},
                  {"0-15 kg", "乳量(kg)"},
                  {"妊娠末期２ヶ月", "妊娠末期"},
                  {"0-3 kg/day", "増体量(kg/day)"}};
    const CowStates before = state.Cow;
    for (int i = 0; i < 5; ++i) {
        ScriptedMsgBox boxes;
        // The answer is set up before the double click, which opens the message box. A new
        // ScriptedMsgBox for each label keeps the count below at one.
        boxes.Answer(kIdOk, QString::fromUtf8(ranges[i].text));
        QTest::mouseDClick(Label(i), Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].style, kMbInformation);
        EXPECT_EQ(boxes.Boxes()[0].title, QString::fromUtf8(ranges[i].title));
    }
    EXPECT_EQ(state.Cow.BW, before.BW);
    EXPECT_EQ(state.Cow.DG, before.DG);
}

TEST_F(CowInputTest, CowDialogOpensOnTheStateAndPlacesItself) {
    Start(); // parity 3
    InCowDialog([&](FrmCowZKT* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("うし"));
        // The offset is taken from the corner of the window's frame, title bar included, and is
        // converted to pixels for each axis.
        EXPECT_EQ(d->pos(), frm->frameGeometry().topLeft() + QPoint(PxX(1500), PxY(550)));
        EXPECT_FALSE(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The fields are filled from the state. At parity 3 the gain shows 0 and is closed, as in
        // the main window.
        EXPECT_EQ(Child<TextBox>(d, "TxtBw")->text(), QStringLiteral("500"));
        EXPECT_EQ(Child<TextBox>(d, "TxtSan")->text(), QStringLiteral("3"));
        TextBox* dg = Child<TextBox>(d, "TxtDg");
        EXPECT_EQ(dg->text(), QStringLiteral("0"));
        EXPECT_FALSE(dg->isEnabled());
        // The focused field's label is bold at 9 points, the others regular at 10.
        TextBox* bw = Child<TextBox>(d, "TxtBw");
        EXPECT_EQ(QApplication::focusWidget(), bw);
        EXPECT_EQ(bw->selectedText(), QStringLiteral("500")) << "the text is selected on entry";
        QLabel* lbl0 = Child<QLabel>(d, "Lbl(0)");
        EXPECT_TRUE(lbl0->font().bold());
        EXPECT_EQ(lbl0->font().pointSizeF(), 9);
        // The underline marks the label that opens the calf-age dialog on a double click.
        EXPECT_TRUE(Child<QLabel>(d, "Lbl(3)")->font().underline());

        // Enter runs round the ring, past the disabled gain.
        const char* ring[] = {"TxtSan", "ChkNin", "TxtMilk", "TxtBw"};
        for (const char* next : ring) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
        }
        EXPECT_FALSE(lbl0->font().bold() && QApplication::focusWidget() != bw);
        EXPECT_FALSE(Child<QCheckBox>(d, "ChkNin")->isChecked()) << "Enter does not toggle the box";

        // Parity 1 opens the gain again, showing 0, and the ring then passes through it.
        TextBox* san = Child<TextBox>(d, "TxtSan");
        Retype(san, QStringLiteral("1"));
        // Leaving the parity is enough to open the gain inside the dialog; OK is not needed for
        // that.
        QTest::keyClick(san, Qt::Key_Tab);
        EXPECT_TRUE(dg->isEnabled());
        EXPECT_EQ(dg->text(), QStringLiteral("0"));
        // The focus is put on the milk directly, just before the gain, so two presses of Enter
        // show the gain's place in the ring and the way back to the weight.
        Child<TextBox>(d, "TxtMilk")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dg);
        QTest::keyClick(dg, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), bw);
    });
}

TEST_F(CowInputTest, CowDialogRefusedEntryReturnsToTheCommittedValue) {
    StartWithCow();
    InCowDialog([&](FrmCowZKT* d) {
        TextBox* bw = Child<TextBox>(d, "TxtBw");
        Retype(bw, QStringLiteral("450"));
        QTest::keyClick(bw, Qt::Key_Tab);
        EXPECT_EQ(bw->text(), QStringLiteral("450"));
        // 450 was accepted by the dialog but not stored, as OK has not been pressed. The refused
        // 900 therefore falls back to the 500 in the state.
        Retype(bw, QStringLiteral("900"));
        QTest::keyClick(bw, Qt::Key_Tab);
        EXPECT_EQ(bw->text(), QStringLiteral("500")) << "the committed weight, not the last one shown";
        // 800 and OK: the weight stays, the rest is committed.
        Retype(bw, QStringLiteral("800"));
        // No key leaves this box before OK, and click() does not move the focus. OK itself must
        // take the text that is still being edited.
        Retype(Child<TextBox>(d, "TxtMilk"), QStringLiteral("9.5"));
        Child<QCheckBox>(d, "ChkNin")->setChecked(true);
        Child<QPushButton>(d, "CmdOk")->click();
    });
    EXPECT_EQ(state.Cow.BW, 500);
    EXPECT_EQ(state.Cow.Milk, 9.5);
    EXPECT_EQ(state.Cow.Nin, 1);
    EXPECT_TRUE(Nin()->isChecked());
}

TEST_F(CowInputTest, CowDialogCancelChangesNothingButTheWindowIsRefreshed) {
    StartWithCow();
    // A state the fields and grids do not show yet: only the refresh after the dialog shows it.
    state.Cow.BW = 480;
    // Both passes use the same window and state, so the second also shows that the first cancel
    // left nothing behind.
    for (bool escape : {false, true}) {
        InCowDialog([&](FrmCowZKT* d) {
            Retype(Child<TextBox>(d, "TxtBw"), QStringLiteral("600"));
            Child<QCheckBox>(d, "ChkNin")->setChecked(true);
            if (escape)
                QTest::keyClick(Child<TextBox>(d, "TxtBw"), Qt::Key_Escape);
            else
                Child<QPushButton>(d, "CmdCancel")->click();
            // Checked inside the handler, because InCowDialog would otherwise cancel a dialog that
            // Escape had failed to close and hide the failure.
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(state.Cow.BW, 480);
        EXPECT_EQ(state.Cow.Nin, 0);
        EXPECT_EQ(Box("TxtBW")->text(), QStringLiteral("480"));
        // The expected cell comes from a fresh calculation on a copy. The grid is compared with a
        // weight of 480, and the window's own state is not touched.
        AppState expected = state;
        CalcRation(expected);
        EXPECT_EQ(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 1), QStr(ResultCellText(expected, 1, 1)));
    }
}

TEST_F(CowInputTest, CalfAgeEstimatesTheMilk) {
    // Both ends of the range, 0 and 40, are accepted, while 40.5 and 41 are refused. "0.0" is
    // refused although "0" is taken, as with the milk field.
    const struct {
        const char* weeks;
        const char* milk; // empty: refused with the message
    } cases[] = {{"0", "7.6"}, {"4", "7"}, {"10", "5.9"}, {"40", "0.8"}, {"40.5", ""}, {"", ""}, {"0.0", ""}, {"41", ""}};
    // A plain widget is enough as the owner, since the test needs just its position. Moving it
    // away from the screen corner makes a placement relative to the owner visible.
    QWidget cowDialog;
    cowDialog.move(200, 100);
    cowDialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weeks);
        FrmSyureiJ syurei(&cowDialog);
        EXPECT_EQ(syurei.windowTitle(), QStringLiteral("子牛週齢"));
        EXPECT_FALSE(syurei.windowFlags() & Qt::WindowCloseButtonHint) << "no control box";
        ScriptedMsgBox boxes;
        const bool refused = *c.milk == '\0';
        if (refused) boxes.Answer(kIdOk, QStringLiteral("0-40 週齢の範囲で入力してください"));
        bool stillOpen = false;
        WhenModal([&](QWidget* w) {
            EXPECT_EQ(w->pos(), cowDialog.frameGeometry().topLeft() + QPoint(PxX(1100), PxY(1300)));
            TextBox* weeks = Child<TextBox>(w, "TxtWeeks");
            EXPECT_EQ(weeks->text(), QString()) << "empty on opening";
            QTest::keyClicks(weeks, QString::fromLatin1(c.weeks));
            QTest::keyClick(weeks, Qt::Key_Return); // Enter anywhere is OK
            // A refused entry shows its message and leaves the dialog open; an accepted one closes
            // it. The flag is noted before the cancel below, which is needed for exec() to return
            // after a refusal.
            stillOpen = w->isVisible();
            if (stillOpen) {
                EXPECT_EQ(weeks->text(), QString::fromLatin1(c.weeks)) << "the entry is kept";
                Child<QPushButton>(w, "CmdCancel")->click();
            }
        });
        const int result = syurei.exec();
        EXPECT_EQ(stillOpen, refused);
        EXPECT_EQ(result == QDialog::Accepted, !refused);
        if (!refused) {
            // The estimate is compared as text, so rounding in the single-precision value does not
            // matter: 10 weeks must read "5.9".
            EXPECT_EQ(QStr(PlainSingle(syurei.SyureiMilk())), QString::fromLatin1(c.milk));
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].style, kMbOk);
            EXPECT_EQ(boxes.Boxes()[0].title, kAppTitle);
        }
    }
}

// The calf's age reaches the milk field of the cow dialog through the underlined label.
TEST_F(CowInputTest, CalfAgeFromTheCowDialog) {
    StartWithCow();
    for (bool ok : {true, false}) {
        InCowDialog([&](FrmCowZKT* d) {
            // The cow dialog is itself modal at this point. Passing it as d goes with waiting for
            // a second dialog on top of it, and the name check confirms that the calf-age dialog
            // is the one handled.
            WhenModal(
                [ok](QWidget* w) {
                    ASSERT_EQ(w->objectName(), QStringLiteral("FrmSyureiJ"));
                    QTest::keyClicks(Child<TextBox>(w, "TxtWeeks"), QStringLiteral("10"));
                    Child<QPushButton>(w, ok ? "CmdOk" : "CmdCancel")->click();
                },
                d);
            TextBox* milk = Child<TextBox>(d, "TxtMilk");
            // 12 differs from the estimate of 5.9, so the field tells whether the calf-age dialog
            // wrote to it. It is typed again on each pass because the first one stores 5.9.
            Retype(milk, QStringLiteral("12"));
            QTest::mouseDClick(Child<QLabel>(d, "Lbl(3)"), Qt::LeftButton);
            EXPECT_EQ(milk->text(), ok ? QStringLiteral("5.9") : QStringLiteral("12"));
            // The other labels open nothing.
            QTest::mouseDClick(Child<QLabel>(d, "Lbl(0)"), Qt::LeftButton);
            Child<QPushButton>(d, "CmdOk")->click();
        });
        // The exact comparison with the double 5.9 holds because the milk is read back from the
        // field's text. A single-precision 5.9 handed over directly would not be equal.
        EXPECT_EQ(state.Cow.Milk, ok ? 5.9 : 12) << "OK of the cow dialog stores what the field shows";
    }
}

namespace {

// Presses a button's mnemonic and waits for it to close the window: the button is clicked
// a moment after the key. A window the key did not close is closed, so nothing hangs.
void PressMnemonic(QWidget* window, Qt::Key key) {
    // EXPECT is used here and below instead of ASSERT, so that a failure still reaches the closing
    // step at the end.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 10000));
    QTest::keyClick(window, key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, 5000)) << "the mnemonic closes the window";
    if (auto* d = qobject_cast<QDialog*>(window); d && d->isVisible()) d->reject();
}

} // namespace

// However a mature cow comes in with a gain, lowering her parity to 1 opens the gain field
// at the 0 it shows, and that 0 is the gain the results use.
TEST_F(CowInputTest, TheGainShownIsTheGainUsed) {
    // Each way ends at parity 3 with a gain that could linger unseen: from the settings at start,
    // from a design read from the book, or from a parity typed and confirmed without leaving its
    // field. The step runs once the window is up.
    const struct {
        const char* way;
        CowStates defaults;
        std::function<void()> step;
    } ways[] = {
        {"a settings file with San=3 and DG=0.5", {500, 3, 0, 0, 0.5f}, [] {}},
        {"a free design read from the book (its gain is 3.0)",
         {500, 3, 0, 0, 0},
         [this] {
             // The design file has to exist before Ctrl+O opens the book.
             ASSERT_EQ(MakeSekkeiFile(state.CurrentSekkeiFile), FileStatus::Ok);
             WhenModal([](QWidget* book) {
                 Retype(Child<TextBox>(book, "TxtNumber"), QStringLiteral("10"));
                 PressMnemonic(book, Qt::Key_R);
             });
             QTest::keyClick(Box("TxtBW"), Qt::Key_O, Qt::ControlModifier);
         }},
        {"Alt+O in the cow dialog right after typing the parity",
         {500, 1, 0, 0, 0.5f},
         [this] {
             InCowDialog([](FrmCowZKT* d) {
                 // The parity is typed without Tab, so the gain of 0.5 is still in place when the
                 // mnemonic presses OK. OK must apply the new parity and clear the gain with it.
                 Retype(Child<TextBox>(d, "TxtSan"), QStringLiteral("3"));
                 PressMnemonic(d, Qt::Key_O);
             });
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        Start([&](Settings& s) { s.DefaultCow = w.defaults; });
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        w.step();
        // The step may have opened a dialog that took the activation, so the window is made active
        // again before more keys are sent.
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        TextBox* dg = Box("TxtDG");
        ASSERT_EQ(state.Cow.San, 3);
        EXPECT_FALSE(dg->isEnabled());
        EXPECT_EQ(dg->text(), QStringLiteral("0"));
        EXPECT_EQ(state.Cow.DG, 0) << "no gain is kept out of sight";

        Retype(Box("TxtSanreki"), QStringLiteral("1"));
        QTest::keyClick(Box("TxtSanreki"), Qt::Key_Tab);
        EXPECT_TRUE(dg->isEnabled());
        EXPECT_EQ(dg->text(), QStringLiteral("0"));
        EXPECT_EQ(state.Cow.DG, 0);
        AppState shown = state;
        // The gain is set to 0 on the copy instead of being taken from the state. A leftover 0.5
        // used in the calculation would then show up as a different result.
        shown.Cow.DG = 0;
        CalcRation(shown);
        EXPECT_EQ(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 1), QStr(ResultCellText(shown, 1, 1)));
        frm.reset();
    }
}

// A menu command starts from the cow as the line shows it: a weight typed without Enter
// or Tab is taken, as leaving the field would take it, before the dialog opens.
TEST_F(CowInputTest, OpeningADialogTakesTheTypedValue) {
    const struct {
        const char* typed;
        Qt::Key key; // with Ctrl
        const char* dialog;
        double kept;
    } cases[] = {
        {"600", Qt::Key_J, "FrmCowZKT", 600},
        {"900", Qt::Key_J, "FrmCowZKT", 500}, // refused, as on leaving
        {"600", Qt::Key_O, "FrmSekkei", 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.typed);
        Start();
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        ASSERT_EQ(MakeSekkeiFile(state.CurrentSekkeiFile), FileStatus::Ok);
        TextBox* bw = Box("TxtBW");
        Retype(bw, QString::fromLatin1(c.typed));
        // No case keeps 0, so a handler that never ran would be noticed below.
        double seen = 0;
        QString shownInDialog;
        WhenModal([&](QWidget* d) {
            EXPECT_EQ(d->objectName(), QString::fromLatin1(c.dialog));
            // The state is read while the dialog is up, which shows that the weight was stored
            // before it opened and not when it closed.
            seen = state.Cow.BW;
            // findChild is used because the box belongs to the cow dialog; for the other dialog a
            // missing box is no failure and the text is not compared.
            if (auto* box = d->findChild<TextBox*>(QStringLiteral("TxtBw"))) shownInDialog = box->text();
            QTest::keyClick(d, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            if (auto* dialog = qobject_cast<QDialog*>(d); dialog && dialog->isVisible()) dialog->reject();
        });
        QTest::keyClick(bw, c.key, Qt::ControlModifier);
        EXPECT_EQ(seen, c.kept) << "taken before the dialog opened";
        if (QByteArray(c.dialog) == "FrmCowZKT") {
            EXPECT_EQ(shownInDialog, QStr(PlainDouble(c.kept)));
        }
        // Escape discards what was changed in the dialog, not the weight that was taken before it
        // opened.
        EXPECT_EQ(state.Cow.BW, c.kept);
        EXPECT_EQ(bw->text(), QStr(PlainDouble(c.kept)));
        AppState expected = state;
        CalcRation(expected);
        EXPECT_EQ(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 1), QStr(ResultCellText(expected, 1, 1)));
        frm.reset();
    }
}

// Tab visits the fields as they stand on screen, as the Enter ring does, then the buttons.
TEST_F(CowInputTest, CowDialogTabFollowsTheScreen) {
    // The lists hold the field reached after each Tab, starting from the weight and ending on it
    // again. With parity 3 the closed gain is passed over.
    const struct {
        double san;
        std::vector<const char*> order;
    } cases[] = {
        {1, {"TxtSan", "ChkNin", "TxtMilk", "TxtDg", "CmdOk", "CmdCancel", "TxtBw"}},
        {3, {"TxtSan", "ChkNin", "TxtMilk", "CmdOk", "CmdCancel", "TxtBw"}}, // past the closed gain
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.san);
        Start([&](Settings& s) { s.DefaultCow = {500, c.san, 0, 0, 0}; });
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        InCowDialog([&](FrmCowZKT* d) {
            ASSERT_EQ(QApplication::focusWidget(), Child<TextBox>(d, "TxtBw"));
            for (const char* next : c.order) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
            }
            // The focus is now on the last entry, TxtBw, so the way back starts one before it, at
            // CmdCancel, and ends at TxtSan.
            for (auto it = c.order.rbegin() + 1; it != c.order.rend(); ++it) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), *it) << "back";
            }
        });
        frm.reset();
    }
}

// Entering a box of the cow dialog by any means selects its whole text, so typing replaces it.
TEST_F(CowInputTest, CowDialogClickSelectsTheText) {
    StartWithCow();
    InCowDialog([&](FrmCowZKT* d) {
        // The weight has the focus on opening, so it comes last and every click enters a box that
        // did not have the focus. The cow has parity 1, so the gain can be clicked too.
        for (const char* name : {"TxtMilk", "TxtSan", "TxtDg", "TxtBw"}) {
            TextBox* box = Child<TextBox>(d, name);
            // A click normally sets the caret and drops the selection, so the selection made on
            // entry has to survive the mouse press.
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            EXPECT_EQ(QApplication::focusWidget(), box) << name;
            EXPECT_EQ(box->selectedText().toStdString(), box->text().toStdString()) << name;
        }
        TextBox* bw = Child<TextBox>(d, "TxtBw");
        // Clicking the milk first takes the focus off the weight, so the next click enters it
        // anew.
        QTest::mouseClick(Child<TextBox>(d, "TxtMilk"), Qt::LeftButton);
        QTest::mouseClick(bw, Qt::LeftButton, {}, bw->rect().center());
        QTest::keyClicks(bw, QStringLiteral("450"));
        EXPECT_EQ(bw->text(), QStringLiteral("450")) << "typing replaces the selected text";
    });
}

// A refused parity returns to the one in the state, and the gain opens or closes with it,
// so the dialog never shows an open gain beside a parity that takes none.
TEST_F(CowInputTest, CowDialogGainFollowsTheParityItFallsBackTo) {
    Start(); // parity 3
    InCowDialog([&](FrmCowZKT* d) {
        TextBox* san = Child<TextBox>(d, "TxtSan");
        TextBox* dg = Child<TextBox>(d, "TxtDg");
        Retype(san, QStringLiteral("1"));
        QTest::keyClick(san, Qt::Key_Tab);
        ASSERT_TRUE(dg->isEnabled());
        // The dialog had accepted parity 1 and opened the gain, but the state still holds 3.
        // Refusing 25 goes back to 3 and not to 1, so the gain has to close again.
        Retype(san, QStringLiteral("25"));
        QTest::keyClick(san, Qt::Key_Tab);
        EXPECT_EQ(san->text(), QStringLiteral("3"));
        EXPECT_FALSE(dg->isEnabled());
        EXPECT_EQ(dg->text(), QStringLiteral("0"));
    });
}
