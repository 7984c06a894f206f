// SPDX-License-Identifier: MIT
// The clip window: storing rations into its slots, its views, the clipboard and clip files.
#include "files/ClipFile.h"
#include "state/Cp932.h"
#include "tests/TextFixtures.h"
#include "tests/support/ViewsTest.h"
#include "ui/toolkit/Twips.h"
#include "ui/views/ToolImage.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

using namespace zkt;
using namespace zkt::test;

namespace {

// The line break is part of the expected text, CR LF in both questions.
const QString kQuestion = QStringLiteral("給与飼料の種類が異なります。\r\n読み込ますか？");
const QString kClearAll = QStringLiteral("全部クリアします。\r\nいいですか？");

// Drives the clip window as a user would, through menu actions, buttons, images and keys, and
// reads the outcome from the two grids.
class ClipWindowTest : public ViewsTest {
protected:
    // Does what the base class does and then opens the clip window as well. edit changes the
    // settings the program starts with.
    void StartWithWorkedExample(const std::function<void(Settings&)>& edit = {}) {
        ViewsTest::StartWithWorkedExample(edit);
        OpenClip();
    }
    // A failed ASSERT leaves this helper only, not the test that called it.
    void OpenClip() {
        Action("MnuClip")->trigger();
        ASSERT_NE(Clip(), nullptr);
    }
    // Looked up anew at each call, because closing the window removes it and opening makes
    // another. A pointer kept across a close would dangle.
    QMainWindow* Clip() const { return View("FrmClip"); }
    Grid* Upper() const { return Child<Grid>(Clip(), "GrdClip"); }
    // Grid rows count from 0 while feed rows count from 1, so feed 11 stands in row 10 here. In
    // the upper grid row 0 is the milk yield and the numbers agree with the clip's table.
    Grid* Lower() const { return Child<Grid>(Clip(), "GrdClip2"); }
    QPushButton* Slot(int n) const { return Child<QPushButton>(Clip(), QStringLiteral("CmdClip(%1)").arg(n)); }
    // A whole click, press and release. The window decides at the release what to do, by the
    // modifiers held then.
    void Release(int n, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Slot(n), button, mods);
    }
    QStringList Column(const Grid* g, int col) const {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return out;
    }
    // Every cell of both grids, as shown.
    QStringList Display() const {
        // Compared before and after a step to show that nothing changed, labels included.
        QStringList out;
        for (const Grid* g : {Upper(), Lower()})
            for (int c = 0; c < g->Cols(); ++c) out << Column(g, c);
        return out;
    }
    // slot is a row of the ration, not a slot of the clip. The results are calculated again so
    // that a store that follows takes figures that fit the new amount.
    void ChangeFeed(int slot, const char* name, float amount) {
        state.KyuyoTable[slot].Name = name;
        state.KyuyoTable[slot].Value[Amount] = amount;
        Recalculate();
    }
    void Choose(const char* view) {
        auto* cbo = Child<QComboBox>(Clip(), "cboClip");
        // findText gives -1 for a text not in the list, and the box would then show no view at
        // all, so the text must match exactly.
        cbo->setCurrentIndex(cbo->findText(QString::fromUtf8(view)));
    }
    void Click(const char* image) { QTest::mouseClick(Child(Clip(), image), Qt::LeftButton); }
};

QStringList L(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

} // namespace

TEST_F(ClipWindowTest, CreatedWithItsControls) {
    Start();
    OpenClip();
    QMainWindow* w = Clip();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Action("MnuClip")->isChecked());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("クリップ"));
    EXPECT_EQ(w->windowType(), Qt::Dialog) << "a dialog of the main window, not a tool window";
    // A new window starts in the sufficiency view, which is why the tests below expect percentages
    // before they choose another.
    EXPECT_EQ(Child<QComboBox>(w, "cboClip")->currentText(), QStringLiteral("充足率"));
    EXPECT_EQ(Child<QCheckBox>(w, "ChkClip")->text(), QStringLiteral("給与量を上にしてコピー"));
    EXPECT_EQ(Column(Upper(), 0), L({"", "DM", "CP", "DCP", "TDN", "DE", "ME", "Ca", "P", "価格"}));
    EXPECT_EQ(Column(Lower(), 0).first(), QStringLiteral("01)"));
    EXPECT_EQ(Column(Lower(), 0).last(), QStringLiteral("20)"));
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, L({"ファイル(&F)", "編集(&E)"}));
    const struct {
        const char *name, *caption;
    } items[] = {{"MnuLoad", "開く(&O)"}, {"MnuSave", "保存(&S)"}, {"MnuClose", "閉じる(&X)"},
                 {"MnuClip", "クリップボードへ(&C)"}, {"MnuClear", "クリア(&L)"}};
    for (const auto& i : items) EXPECT_EQ(Child<QAction>(w, i.name)->text(), QString::fromUtf8(i.caption));
    // Each slot button stands over its column, 50 twips in.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(Slot(n)->text(), QString::number(n));
        // One pixel of tolerance covers the rounding from twips to pixels.
        EXPECT_NEAR(Slot(n)->x(), Upper()->x() + PxX(Upper()->ColPos(n) + 50), 1) << n;
        EXPECT_LT(Slot(n)->geometry().right(), Upper()->x() + Upper()->CellRect(0, n).right() + 1) << n;
    }
    // Nothing is cut off: every control lies inside the window.
    for (QWidget* c : w->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(w->centralWidget()->rect().contains(c->geometry())) << c->objectName().toStdString();
    for (QWidget* c : Child(w, "picMenu")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(Child(w, "picMenu")->rect().contains(c->geometry())) << c->objectName().toStdString();
    // A label or check box narrower than its size hint would show its caption cut.
    for (const char* name : {"LblShiftClear", "ChkClip"})
        EXPECT_LE(Child(w, name)->sizeHint().width(), Child(w, name)->width()) << name << " is not cut off";
}

TEST_F(ClipWindowTest, StoringTwiceWithOtherFeedsAsks) {
    StartWithWorkedExample();
    { // the first store asks nothing: the labels are bare
        // No answer is scripted: the test expects no message box while this stands.
        ScriptedMsgBox none;
        Release(1);
    }
    // In the order of the labels, milk yield first and cost last. The values between are
    // percentages.
    EXPECT_EQ(Column(Upper(), 1), L({"0.0 kg", "105.5", "118.6", "161.6", "131.0", "130.0", "127.5", "191.9", "137.5", "280.0"}));
    EXPECT_EQ(Lower()->TextMatrix(0, 0), QStringLiteral("01)乾草"));
    EXPECT_EQ(Lower()->TextMatrix(10, 0), QStringLiteral("11)配合飼料"));
    EXPECT_EQ(Lower()->TextMatrix(0, 1), QStringLiteral("6.0"));
    EXPECT_EQ(Lower()->TextMatrix(10, 1), QStringLiteral("2.0"));

    ChangeFeed(1, "稲わら", 4.5f);
    // Taken after the ration changed and before the store, so what is compared is the effect of
    // the answer No alone.
    const QStringList before = Display();
    {
        ScriptedMsgBox box;
        box.Answer(kIdNo, kQuestion);
        Release(2);
        ASSERT_EQ(box.Boxes().size(), 1u);
        EXPECT_EQ(box.Boxes()[0].style, kMbYesNo | kMbQuestion);
        EXPECT_EQ(box.Boxes()[0].title, QStringLiteral("注意"));
    }
    EXPECT_EQ(Display(), before) << "No changes nothing";
    {
        ScriptedMsgBox box;
        box.Answer(kIdYes, kQuestion);
        Release(2);
    }
    EXPECT_EQ(Lower()->TextMatrix(0, 0), QStringLiteral("01)稲わら")) << "Yes replaces the names";
    // A row has one name for all eight slots. Replacing it relabels the amounts that other slots
    // stored earlier, and this is what the question warns about.
    EXPECT_EQ(Lower()->TextMatrix(0, 1), QStringLiteral("6.0")) << "slot 1's amount now stands under the new name";
    EXPECT_EQ(Lower()->TextMatrix(0, 2), QStringLiteral("4.5"));
    EXPECT_EQ(Upper()->TextMatrix(1, 2), QStringLiteral("85.8")); // 4.5 kg of 86 % DM and 1.76 kg: 5.63 of 6.56 kg

    // A ration without a feed in a row where the clip has one asks too.
    ChangeFeed(11, "", 0);
    // With name, amount and DM gone the row holds no feed. The DM value may change after the
    // calculation because an amount of 0 adds nothing to the results.
    state.KyuyoTable[11].Value[DM] = 0;
    {
        ScriptedMsgBox box;
        box.Answer(kIdYes, kQuestion);
        Release(3);
    }
    // The name in the clip gives way to the bare number, but the amounts of the other slots stay
    // in the row, as the 2.0 of slot 2 shows.
    EXPECT_EQ(Lower()->TextMatrix(10, 0), QStringLiteral("11)"));
    EXPECT_EQ(Lower()->TextMatrix(10, 3), QString()) << "a 0 amount gives an empty cell";
    EXPECT_EQ(Lower()->TextMatrix(10, 2), QStringLiteral("2.0"));

    // Screen readers read the grids cell by cell.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Lower());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->tableInterface(), nullptr);
    // cellAt takes row and column as the grid counts them, the label column included.
    EXPECT_EQ(a->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("4.5"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Upper())->tableInterface()->cellAt(9, 1)->text(QAccessible::Name),
              QStringLiteral("280.0"));
}

// A slot is cleared when Shift is the only modifier at the release, whichever button is used; any
// other combination stores.
TEST_F(ClipWindowTest, ReleaseWithShiftAloneClears) {
    StartWithWorkedExample();
    // No question is expected in the whole loop: the ration does not change, and clearing a slot
    // leaves the names that match it.
    ScriptedMsgBox none;
    const struct {
        const char* what;
        Qt::KeyboardModifiers mods;
        Qt::MouseButton button;
        bool stored;
    } cases[] = {
        {"plain release stores", Qt::NoModifier, Qt::LeftButton, true},
        {"Shift clears", Qt::ShiftModifier, Qt::LeftButton, false},
        {"Shift and Ctrl store", Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton, true},
        {"the right button stores", Qt::NoModifier, Qt::RightButton, true},
        {"Shift with the middle button clears", Qt::ShiftModifier, Qt::MiddleButton, false},
        {"Ctrl stores", Qt::ControlModifier, Qt::LeftButton, true},
    };
    for (const auto& c : cases) {
        Release(4); // something to clear
        // A push button of Qt reacts to the left button alone, so for the right and middle button
        // the window has to handle the release itself.
        Release(4, c.mods, c.button);
        EXPECT_EQ(Upper()->TextMatrix(1, 4), c.stored ? QStringLiteral("105.5") : QString()) << c.what;
        EXPECT_EQ(Lower()->TextMatrix(0, 4), c.stored ? QStringLiteral("6.0") : QString()) << c.what;
        EXPECT_EQ(Lower()->TextMatrix(0, 0), QStringLiteral("01)乾草")) << "clearing keeps the names";
    }
}

TEST_F(ClipWindowTest, DigitKeysStoreAnywhereInTheWindowOnce) {
    StartWithWorkedExample();
    const QStringList empty = Display();
    // The characters on either side of the valid range 1 to 8, and a letter.
    for (const char* key : {"0", "9", "a"}) {
        ScriptedMsgBox none;
        QTest::keyClicks(Upper(), QString::fromLatin1(key));
        QTest::keyClicks(Child(Clip(), "cboClip"), QString::fromLatin1(key));
    }
    // Index 2 is 充足率, the view in which empty was taken. The keys went to the combo box too, so
    // the view is set again before the comparison.
    Child<QComboBox>(Clip(), "cboClip")->setCurrentIndex(2);
    EXPECT_EQ(Display(), empty) << "0, 9 and other characters do nothing";

    // With another feed in the clip each store asks once, so a key acted on twice would show.
    {
        ScriptedMsgBox none;
        // Puts the names into the clip. Without them the labels would be bare and no store would
        // ask.
        Release(8);
    }
    ChangeFeed(1, "稲わら", 3);
    const struct {
        const char* control;
        char key;
    } cases[] = {{"GrdClip", '1'}, {"GrdClip2", '2'}, {"cboClip", '3'}, {"ChkClip", '4'}, {"CmdClip(5)", '5'}, {"FrmClip", '7'}};
    // Answering No keeps the old names, so the next key meets the same difference and asks again.
    // Each round scripts one answer for one key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // Child() searches below the window, so the window itself needs its own case.
        QWidget* w = QString::fromLatin1(c.control) == QStringLiteral("FrmClip") ? Clip() : Child(Clip(), c.control);
        ScriptedMsgBox box;
        box.Answer(kIdNo, kQuestion);
        QTest::keyClick(w, c.key);
    }
    ScriptedMsgBox box;
    box.Answer(kIdYes, kQuestion);
    // Answered with Yes, so that one key is also seen to store and not just to ask.
    QTest::keyClick(Lower(), '6');
    EXPECT_EQ(Upper()->TextMatrix(1, 6), QStringLiteral("66.2")); // 2.58 + 1.76 kg of 6.56 kg
    // The 3 typed into the combo box stored a slot and did not move its choice.
    EXPECT_EQ(Child<QComboBox>(Clip(), "cboClip")->currentText(), QStringLiteral("充足率"));
}

// A key pressed before the last is let go comes in a new event, which may lie at the
// address of the last one: it is a new key all the same, acted on once.
TEST_F(ClipWindowTest, ANewKeyAtTheAddressOfTheLastIsANewKey) {
    StartWithWorkedExample();
    {
        ScriptedMsgBox none;
        Release(8);
    }
    ChangeFeed(1, "稲わら", 3);
    // emplace destroys the old event and builds the next one in the same storage, so both have the
    // same address. Telling events apart by their pointer would lose the second key.
    std::optional<QKeyEvent> press; // one place for both events
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        ScriptedMsgBox box;
        // No leaves 乾草 in the clip, so slot 2 asks as well. A key that was dropped would leave its
        // answer unused.
        box.Answer(kIdNo, kQuestion);
        // The digit keys of Qt follow each other, so Key_0 + 1 is Key_1. The text carries the same
        // digit.
        press.emplace(QEvent::KeyPress, Qt::Key_0 + slot, Qt::NoModifier, QString::number(slot));
        QApplication::sendEvent(Upper(), &*press);
    }
}

TEST_F(ClipWindowTest, ViewSelectorShowsTheChosenColumnOfTheResults) {
    StartWithWorkedExample();
    Release(1);
    const struct {
        const char* view;
        int clipView;
        const char *dm, *cp;
    } cases[] = {{"要求量", 1, "6.56", "522.7"}, {"給与量", 2, "6.92", "620.0"}, {"充足率", 3, "105.5", "118.6"}};
    for (const auto& c : cases) {
        Choose(c.view);
        EXPECT_EQ(Upper()->TextMatrix(1, 1), QString::fromUtf8(c.dm)) << c.view;
        EXPECT_EQ(Upper()->TextMatrix(2, 1), QString::fromUtf8(c.cp)) << c.view;
        EXPECT_EQ(Upper()->TextMatrix(0, 1), QStringLiteral("0.0 kg")) << "the same milk yield in every view";
        EXPECT_EQ(Upper()->TextMatrix(9, 1), QStringLiteral("280.0")) << "and the same cost";
    }
}

TEST_F(ClipWindowTest, ClipboardRightAfterClearAll) {
    StartWithWorkedExample();
    Release(2);
    {
        ScriptedMsgBox box;
        // Asked once through the menu and once through the image below; both must lead to the same
        // question.
        box.Answer(kIdNo, kClearAll);
        Child<QAction>(Clip(), "MnuClear")->trigger();
        ASSERT_EQ(box.Boxes().size(), 1u);
        EXPECT_EQ(box.Boxes()[0].style, kMbYesNo | kMbQuestion);
        EXPECT_EQ(box.Boxes()[0].title, QStringLiteral("クリップ"));
    }
    EXPECT_EQ(Lower()->TextMatrix(0, 2), QStringLiteral("6.0")) << "No keeps the clip";
    {
        ScriptedMsgBox box;
        box.Answer(kIdYes, kClearAll);
        Click("imgClear");
    }
    for (int r = 0; r < 20; ++r)
        for (int c = 1; c <= 8; ++c) EXPECT_EQ(Lower()->TextMatrix(r, c), QString()) << r << "," << c;
    // Clear all also takes the names, unlike clearing one slot with Shift.
    EXPECT_EQ(Lower()->TextMatrix(0, 0), QStringLiteral("01)"));

    QString nutrients;
    for (const char* label : {"DM", "CP", "DCP", "TDN", "DE", "ME", "Ca", "P", "価格"})
        nutrients += QString::fromUtf8(label) + QString(8, QLatin1Char('\t')) + QLatin1Char('\r');
    const QString header = QString(8, QLatin1Char('\t')) + QLatin1Char('\r');
    // A known text, so that a copy that did nothing cannot pass.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    Click("imgClip");
    EXPECT_EQ(QApplication::clipboard()->text(), header + nutrients + QLatin1Char('\r'));

    auto* chk = Child<QCheckBox>(Clip(), "ChkClip");
    QTest::mouseClick(chk, Qt::LeftButton, {}, chk->rect().center());
    EXPECT_TRUE(chk->isChecked());
    // The option follows the check box at once, without the window being closed first.
    EXPECT_EQ(state.Settings.ClipOption, 1);
    Child<QAction>(Clip(), "MnuClip")->trigger();
    // The feed block is empty here, so the change of order shows only in where the empty line
    // stands.
    EXPECT_EQ(QApplication::clipboard()->text(), header + QLatin1Char('\r') + nutrients) << "feed block first";
    QTest::mouseClick(chk, Qt::LeftButton, {}, chk->rect().center());
    EXPECT_EQ(state.Settings.ClipOption, 0);
}

TEST_F(ClipWindowTest, CheckBoxStartsFromTheOption) {
    // The option is set before the program starts, so the window has to take it over when it is
    // made.
    Start([](Settings& s) { s.ClipOption = 1; });
    OpenClip();
    EXPECT_TRUE(Child<QCheckBox>(Clip(), "ChkClip")->isChecked());
}

TEST_F(ClipWindowTest, SaveThenOpenGivesTheSameDisplay) {
    StartWithWorkedExample();
    Release(1);
    // Two slots with different amounts under a changed name, so the file has to carry more than
    // the ration holds at the moment.
    ChangeFeed(1, "稲わら", 2.25f);
    {
        ScriptedMsgBox box;
        box.Answer(kIdYes, kQuestion);
        Release(3);
    }
    // A view other than the starting one, so the check after the opening can tell that the view
    // was kept and not reset.
    Choose("給与量");
    const QStringList shown = Display();
    const QString path = File(QStringLiteral("比較.fwc"));
    {
        ScriptedFileDialog dialog;
        dialog.Choose(path);
        Click("imgSave");
        ASSERT_EQ(dialog.Requests().size(), 1u);
        const FileDialogOptions& o = dialog.Requests()[0];
        EXPECT_EQ(o.DialogTitle, QStringLiteral("クリップ保存"));
        EXPECT_EQ(o.Filter, QStringLiteral("Clipファイル(FWC)|*.fwc|全てのファイル|*.*|"));
        EXPECT_EQ(o.DefaultExt, QStringLiteral("FWC"));
        // The name offered before any file was chosen.
        EXPECT_EQ(o.FileName, QStringLiteral("新規.FWC"));
        EXPECT_EQ(o.Flags, 2054);
    }
    // The caption is the title, five blanks and the full path.
    EXPECT_EQ(Clip()->windowTitle(), QStringLiteral("クリップ     ") + path);
    {
        ScriptedMsgBox box;
        box.Answer(kIdYes, kClearAll);
        Child<QAction>(Clip(), "MnuClear")->trigger();
    }
    // Makes sure the clearing emptied the display; otherwise the comparison after the opening
    // would prove nothing.
    EXPECT_NE(Display(), shown);
    EXPECT_EQ(Clip()->windowTitle(), QStringLiteral("クリップ     ") + path) << "Clear all keeps the caption";
    // A save of this file killed half-way before this run: its temporary goes at the opening.
    const QString killed = path + QStringLiteral(".zkt-Kill01");
    Put(killed, "half a clip");
    // The time is set an hour back so that the file is older than this run and cannot pass for a
    // save still going on.
    std::filesystem::last_write_time(StdStr(killed), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    {
        ScriptedFileDialog dialog;
        dialog.Choose(path);
        Click("imgOpen");
        // The opening cleans up beside the chosen file, before anything is saved.
        EXPECT_FALSE(QFileInfo::exists(killed));
        const FileDialogOptions& o = dialog.Requests()[0];
        EXPECT_EQ(o.DialogTitle, QStringLiteral("クリップ読込"));
        EXPECT_EQ(o.FileName, QString());
        EXPECT_EQ(o.Flags, 6150);
    }
    // The amounts are text after the reading, yet they must look the same: 6.0 stands in the file
    // as 6 and shows as 6.0 again.
    EXPECT_EQ(Display(), shown);
    EXPECT_EQ(Child<QComboBox>(Clip(), "cboClip")->currentText(), QStringLiteral("給与量")) << "the view is kept";

    // A cancelled dialog changes nothing.
    {
        ScriptedFileDialog dialog;
        // One Cancel for each of the two dialogs opened below.
        dialog.Cancel().Cancel();
        Child<QAction>(Clip(), "MnuLoad")->trigger();
        Child<QAction>(Clip(), "MnuSave")->trigger();
    }
    EXPECT_EQ(Display(), shown);
}

TEST_F(ClipWindowTest, ShortFileShowsTheErrorThenAsksToClear) {
    StartWithWorkedExample();
    Release(1);
    std::string bytes;
    ClipState partial;
    // Every cell becomes empty text, so reading this file overwrites cells instead of leaving them
    // unset.
    ClearClipAll(partial);
    partial.Feeds[1][0] = std::string("01)ファイルの飼料");
    ASSERT_EQ(FormatClipFile(partial, bytes), FileStatus::Ok);
    const QString path = File(QStringLiteral("short.fwc"));
    Put(path, bytes.substr(0, bytes.size() - 20)); // the last ten items missing

    // No comes first: the second round reads the same short file again over what the first one
    // kept, and then clears it.
    for (int answer : {kIdNo, kIdYes}) {
        SCOPED_TRACE(answer);
        ScriptedFileDialog dialog;
        dialog.Choose(path);
        ScriptedMsgBox box;
        // The boxes come in this order, first the error and then the question whether to clear.
        box.Answer(kIdOk, QStringLiteral("ファイル読込エラー")).Answer(answer, kClearAll);
        Click("imgOpen");
        ASSERT_EQ(box.Boxes().size(), 2u);
        EXPECT_EQ(box.Boxes()[0].title, QStringLiteral("File Error"));
        EXPECT_EQ(box.Boxes()[0].style, kMbOk);
        EXPECT_EQ(Clip()->windowTitle(), QStringLiteral("クリップ")) << "the caption names no file";
        // What was read before the end is kept on No and shown as held; Yes clears it.
        EXPECT_EQ(Lower()->TextMatrix(0, 0), answer == kIdNo ? QStringLiteral("01)ファイルの飼料") : QStringLiteral("01)"));
        // The store at the start had put 6.0 here. The part of the file that was read replaced it
        // by an empty cell, so the old amount is gone after No as well.
        EXPECT_EQ(Lower()->TextMatrix(0, 1), QString());
    }
    ScriptedFileDialog dialog;
    // A file that is not there leads to the same two boxes as a short one.
    dialog.Choose(File(QStringLiteral("missing.fwc")));
    ScriptedMsgBox box;
    box.Answer(kIdOk, QStringLiteral("ファイル読込エラー")).Answer(kIdNo, kClearAll);
    Click("imgOpen");
}

TEST_F(ClipWindowTest, FailedSaveLeavesThePreviousFileIntact) {
    StartWithWorkedExample();
    // ChangeFeed puts the name into the ration, and the store below copies it into the clip. The
    // save then fails when the text is turned into bytes.
    ChangeFeed(2, "牧草😀", 1); // a name code page 932 cannot hold
    state.KyuyoTable[2].Value[DM] = 80;
    Release(1);
    const QString path = File(QStringLiteral("keep.fwc"));
    // Not clip data, so any write to the file would show in the comparison.
    Put(path, std::string("previous contents\r\n"));
    ScriptedFileDialog dialog;
    dialog.Choose(path);
    ScriptedMsgBox box;
    box.Answer(kIdOk, QStringLiteral("ファイル書込エラー"));
    Click("imgSave");
    EXPECT_EQ(box.Boxes().at(0).title, QStringLiteral("File Error"));
    EXPECT_EQ(box.Boxes().at(0).style, kMbOk);
    EXPECT_EQ(Get(path), "previous contents\r\n");
    // The caption takes the path only after a save that succeeded.
    EXPECT_EQ(Clip()->windowTitle(), QStringLiteral("クリップ"));
    EXPECT_EQ(Lower()->TextMatrix(1, 0), QStringLiteral("02)牧草😀")) << "the clip is kept";
}

TEST_F(ClipWindowTest, StateOutlivesHidingAndClosing) {
    StartWithWorkedExample([](Settings& s) {
        // The position of the window is kept in twips in the settings, so it is converted to
        // pixels before the comparison.
        s.Cl = 2000;
        s.Ct = 1500;
    });
    EXPECT_EQ(Clip()->frameGeometry().topLeft(), QPoint(PxX(2000), PxY(1500)));
    Release(5);
    // Hiding keeps the window object, its names and its view. Closing it further down removes the
    // object, and a new one is made at the next opening.
    Click("imgClose"); // hide
    EXPECT_FALSE(Clip()->isVisible());
    EXPECT_FALSE(Action("MnuClip")->isChecked());
    Action("MnuClip")->trigger();
    EXPECT_TRUE(Clip()->isVisible());
    EXPECT_EQ(Lower()->TextMatrix(0, 0), QStringLiteral("01)乾草")) << "hiding keeps everything";
    // Chosen so that the new window can be seen to start in 充足率 again instead of taking this over.
    Choose("要求量");

    // Another place than the one from the settings, so the values written at the close must come
    // from where the window was.
    Clip()->move(90, 60);
    Clip()->close(); // close box
    Settle();
    // The slots belong to the state of the program and not to the window, so they are still there
    // when the next window opens.
    EXPECT_EQ(Clip(), nullptr);
    EXPECT_FALSE(Action("MnuClip")->isChecked());
    EXPECT_EQ(state.Settings.Cl, TwX(90));
    EXPECT_EQ(state.Settings.Ct, TwY(60));

    OpenClip();
    EXPECT_EQ(Clip()->frameGeometry().topLeft(), QPoint(90, 60));
    EXPECT_EQ(Upper()->TextMatrix(1, 5), QStringLiteral("105.5")) << "the slots stay, in the sufficiency view again";
    EXPECT_EQ(Lower()->TextMatrix(0, 5), QStringLiteral("6.0"));
    // The amounts stay while the labels are bare again, so the next store takes its names without
    // asking even though the feed is another.
    EXPECT_EQ(Lower()->TextMatrix(0, 0), QStringLiteral("01)")) << "a new window drops the names";
    ScriptedMsgBox none;
    ChangeFeed(1, "稲わら", 3);
    Release(6); // so no question
    EXPECT_EQ(Lower()->TextMatrix(0, 0), QStringLiteral("01)稲わら"));
}

TEST_F(ClipWindowTest, LowerGridKeepsTenFeedRowsInView) {
    Start();
    OpenClip();
    Grid* g = Lower();
    EXPECT_TRUE(g->VerticalScrollBarShown());
    g->setFocus();
    // More presses than the 19 steps from the first row to the last, so the selection has to stop
    // at the end.
    for (int i = 0; i < 25; ++i) QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 19);
    // With 20 rows and ten in view, row 10 is the furthest top row that still fills the grid.
    EXPECT_EQ(g->TopRow(), 10);
    for (int r = 10; r <= 19; ++r) EXPECT_TRUE(g->CellVisible(r, 1)) << r;
    // Leaves rows 15 to 19 and an empty space below. The next key must bring the top row back to
    // 10 or less, even one that does not change the row.
    g->SetTopRow(15); // as far as the scroll bar would go
    QTest::keyClick(g, Qt::Key_Left);
    EXPECT_LE(g->TopRow(), 10);
    for (int r = 10; r <= 19; ++r) EXPECT_TRUE(g->CellVisible(r, 1)) << r;
    for (int i = 0; i < 25; ++i) QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->TopRow(), 0);
}

TEST_F(ClipWindowTest, ToolImagesShowTheirTipsAndPressedPictures) {
    Start();
    OpenClip();
    auto* tip = Child<QLabel>(Clip(), "lblChip");
    const struct {
        const char *name, *tip;
    } images[] = {{"imgOpen", "開く"}, {"imgSave", "保存"}, {"imgClip", "クリップ"}, {"imgClear", "消去"}, {"imgClose", "閉じる"}};
    for (const auto& i : images) {
        auto* img = Child<ToolImage>(Clip(), i.name);
        // The events are sent directly, so the result does not depend on where the real mouse
        // pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), img->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(img, &enter);
        EXPECT_EQ(tip->text(), QString::fromUtf8(i.tip));
        EXPECT_EQ(img->accessibleName(), QString::fromUtf8(i.tip));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(img, &leave);
        // The tip goes as soon as the pointer leaves, so the label never describes an image no
        // longer under it.
        EXPECT_EQ(tip->text(), QString());
        const QImage normal = img->Shown().toImage();
        img->setDown(true);
        EXPECT_NE(img->Shown().toImage(), normal) << "pressed picture";
        // Back to the normal picture, compared pixel by pixel with the one taken before.
        img->setDown(false);
        EXPECT_EQ(img->Shown().toImage(), normal);
    }
}

// No text of the clip is shown cut: every cell of both grids shows its whole text inside the
// grid, with the longest values the inputs allow, and the window holds the grids.
TEST_F(ClipWindowTest, EveryTextFitsItsCell) {
    // Goes through all three views, since their texts differ in length and a column wide enough
    // for one may cut another.
    auto expectAllFit = [this](const char* what) {
        SCOPED_TRACE(what);
        for (const char* view : {"要求量", "給与量", "充足率"}) {
            Choose(view);
            for (const Grid* g : {Upper(), Lower()}) {
                for (int r = 0; r < g->Rows(); ++r)
                    for (int c = 0; c < g->Cols(); ++c) {
                        EXPECT_TRUE(g->TextFits(r, c)) << view << " " << g->objectName().toStdString() << " " << r
                                                       << "," << c << ": \"" << g->TextMatrix(r, c).toStdString() << "\"";
                    }
                // The window has to grow with its grids, or a widened column would lie outside it.
                EXPECT_TRUE(Clip()->centralWidget()->rect().contains(g->geometry()));
            }
            for (int n = 1; n <= 8; ++n)
                EXPECT_LT(Slot(n)->geometry().right(), Upper()->x() + Upper()->CellRect(0, n).right() + 1) << n;
        }
    };
    StartWithWorkedExample();
    // Taken before any long text was stored, to be compared at the very end.
    const QSize given = Clip()->size();
    state.Cow.Milk = 12.5;
    Recalculate();
    // Stands until the end of the test. The stores that do expect a question script their answer
    // in a block of their own.
    ScriptedMsgBox none;
    Release(1);
    EXPECT_EQ(Upper()->TextMatrix(0, 1), QStringLiteral("12.5 kg"));
    expectAllFit("a milk yield of 12.5 kg");

    // The most each input holds: 15 kg of milk; in every row a feed whose name takes its 34
    // bytes, its values the most the editor takes, six digits of amount, six of price.
    state.Cow.Milk = 15;
    for (int r = 1; r <= 20; ++r) {
        KyuyoSlot& k = state.KyuyoTable[r];
        // Seventeen characters of full width at two bytes each in code page 932: 17 * 2 = 34.
        k.Name = "飼料飼料飼料飼料飼料飼料飼料飼料Ｍ";
        for (int v = DM; v <= Price; ++v) k.Value[v] = 110;
        k.Value[Amount] = 999999;
        state.CostTable[r] = {0.01f, 999999};
    }
    Recalculate();
    {
        ScriptedMsgBox box;
        // Asked once, for slot 2: the clip still has the names of the worked example. After Yes
        // the names match, so slots 3 to 8 store without a question.
        box.Answer(kIdYes, kQuestion);
        Release(2);
    }
    for (int n = 3; n <= 8; ++n) Release(n);
    EXPECT_EQ(Lower()->TextMatrix(0, 0), QStringLiteral("01)飼料飼料飼料飼料飼料飼料飼料飼料Ｍ"));
    // The decimal that every amount shows adds two characters to the six digits, so the column
    // must be wider than the input.
    EXPECT_EQ(Lower()->TextMatrix(0, 8), QStringLiteral("999999.0"));
    expectAllFit("the longest values");
    Screenshot(Clip(), QStringLiteral("clip-longest-values"));

    // Once the long texts are gone the window is as it was given.
    {
        ScriptedMsgBox box;
        box.Answer(kIdYes, kClearAll);
        Click("imgClear");
    }
    expectAllFit("cleared");
    // The columns and the window that grew for the long texts must shrink back once these are
    // cleared.
    EXPECT_EQ(Clip()->size(), given);
}

// A clip file saved by an editor in each encoding shows its texts as they were written and
// says once in which encoding it was read; saving over it writes code page 932 and keeps the
// original. Binary bytes are a file that cannot be read.
TEST_F(ClipWindowTest, ClipFileSavedByAnEditorInAnyEncoding) {
    StartWithWorkedExample();
    auto written = std::make_unique<ClipState>();
    ResetClipLabels(*written);
    // The same text in every view, so the check of the display does not depend on the one chosen.
    for (int v = 1; v <= kClipViews; ++v) written->Table[0][1][v] = std::string("搾乳 20kg");
    written->Feeds[1][0] = std::string("01)配合飼料");
    std::string cp932;
    ASSERT_EQ(FormatClipFile(*written, cp932), FileStatus::Ok);
    // Decoded again so that SavedBytes can write the same text in each encoding.
    const std::string text = *DecodeCp932(cp932);
    const QString path = File(QStringLiteral("比較 表.fwc"));
    const QString bak = path + QStringLiteral(".bak");
    for (const SavedAs& e : EverySaving()) {
        SCOPED_TRACE(e.name);
        // The backup of the round before would otherwise make the check for a new one pass or fail
        // wrongly.
        QFile::remove(bak);
        const std::string original = SavedBytes(e.as, text);
        Put(path, original);
        // Three outcomes: binary bytes give the error, code page 932 is read without a word, and
        // any other encoding brings the notice and a backup.
        const bool binary = e.as == Saved::Binary, other = !binary && e.as != Saved::Cp932;
        {
            ScriptedMsgBox box;
            ScriptedFileDialog dialog;
            dialog.Choose(path);
            if (binary) {
                box.Answer(kIdOk, QStringLiteral("ファイル読込エラー")).Answer(kIdNo, kClearAll);
            } else if (other) {
                const QString name = QString::fromUtf8(e.told);
                // arg() fills both %1 with the name of the encoding. It applies to this literal
                // alone, so the paths joined before and after it stay as they are. The lines are
                // parted by CR alone.
                box.Answer(kIdOk, QStringLiteral("クリップファイルを読み込みました。\r") + path +
                                      QStringLiteral("\r・このファイルは %1 で書かれているため、%1 として読み込みました。"
                                                     "保存するとシフト JIS (CP932) で書き込みます。\r\r"
                                                     "このファイルに保存するときは、元のファイルを次の名前で残します。\r")
                                          .arg(name) +
                                      bak);
            }
            Click("imgOpen");
        }
        if (binary) {
            // A file that could not be read must keep its bytes. The round ends here, since there
            // is nothing to save over it.
            EXPECT_EQ(Get(path), original);
            continue;
        }
        const QString shown = Display().join(QLatin1Char('|'));
        EXPECT_TRUE(shown.contains(QStringLiteral("配合飼料"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("搾乳 20kg"))) << shown.toStdString();
        {
            ScriptedFileDialog dialog;
            dialog.Choose(path);
            // Saved to the path it was read from, the case in which the original would be lost
            // without a backup.
            Click("imgSave");
        }
        std::string again;
        ASSERT_EQ(ReadWholeFile(StdStr(path), again, 1 << 20), FileStatus::Ok);
        EXPECT_EQ(DecodeTextFile(again).Encoding, TextEncoding::Cp932);
        // Looks for the bytes of the quoted label, so the text must be right and not just the
        // detected encoding.
        EXPECT_NE(again.find(*EncodeCp932("\"01)配合飼料\"")), std::string::npos);
        // A file that was in code page 932 already is replaced without a backup.
        EXPECT_EQ(QFileInfo::exists(bak), other);
        if (other) {
            // The backup holds the bytes as the editor left them, not a converted copy.
            EXPECT_EQ(Get(bak), original);
        }
    }
}
