// SPDX-License-Identifier: MIT
// The settings dialog, the help document and the about box, opened from the main window.
#include "files/FoodFile.h"
#include "state/Cp932.h"
#include "state/Numbers.h"
#include "tests/support/MainWindowTest.h"
#include "ui/toolkit/Help.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zkt;
using namespace zkt::test;

namespace {

// Runs the tests against a real main window, with known defaults for the cow held both in memory
// and in the settings file. Tests reach the dialog through InIni and then compare the boxes,
// state.Settings and the file on disk.
class SettingsDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // BW 480, San 1, Milk 5, Nin 0 and DG 0.4. Many expectations below rest on these numbers,
        // as a refused entry falls back to them.
        Start([](Settings& s) { s.DefaultCow = {480, 1, 5, 0, 0.4f}; });
        // Memory and disk must agree at the start; otherwise a test could not tell what the dialog
        // wrote from what was there before.
        ASSERT_EQ(WriteSettings(StdStr(Dir()), state.Settings), FileStatus::Ok);
        frm->activateWindow();
        // The focus tests need this, since QApplication::focusWidget() reports a widget only while
        // one of the application's windows is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }
    // The settings dialog, acted on once it is up; closed with Cancel if the act leaves it open.
    void InIni(const std::function<void(QDialog*)>& act) {
        // This is arranged before the menu is triggered, because the dialog opens within the
        // trigger and the tests check its outcome as soon as InIni returns. That order also lets
        // an act refer to local variables of the test.
        WhenModal([act](QWidget* w) {
            ASSERT_EQ(w->objectName(), QStringLiteral("FrmIni"));
            auto* d = qobject_cast<QDialog*>(w);
            act(d);
            if (d->isVisible()) Child<QPushButton>(d, "CmdCancel")->click();
        });
        Action("MnuIni")->trigger();
    }
    // The raw bytes, so that a comparison covers the whole file and not just the fields a test
    // names.
    std::string SettingsBytes() const { return Get(StdStr(Dir()) + "/zkt_win.ini"); }
};

} // namespace

TEST_F(SettingsDialogTest, OpensOnTheSettings) {
    // Every one of the five values differs from the defaults, so a box filled from the wrong cow
    // would show.
    state.Cow = {600, 0, 0, 1, 0}; // the cow being worked on is not what the dialog edits
    InIni([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("初期設定"));
        // The offset is in twips from the corner of the main window's frame, title bar included;
        // PxX and PxY turn it into pixels.
        EXPECT_EQ(d->pos(), frm->frameGeometry().topLeft() + QPoint(PxX(3000), PxY(550)));
        EXPECT_EQ(Child<TextBox>(d, "TxtUserName")->text(), QStringLiteral("ユーザー"));
        EXPECT_EQ(Child<TextBox>(d, "TxtBw")->text(), QStringLiteral("480"));
        EXPECT_EQ(Child<TextBox>(d, "TxtSan")->text(), QStringLiteral("1"));
        EXPECT_EQ(Child<TextBox>(d, "TxtMilk")->text(), QStringLiteral("5"));
        // 0.4f is 0.4000000059604645 as a double, so the text has to be made at single precision
        // to read 0.4.
        EXPECT_EQ(Child<TextBox>(d, "TxtDg")->text(), QStringLiteral("0.4"));
        EXPECT_TRUE(Child<TextBox>(d, "TxtDg")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(d, "ChkNin")->isChecked());
        EXPECT_EQ(Child<TextBox>(d, "TxtFood")->text(), QStr(state.Settings.FoodFile));
        EXPECT_EQ(Child<TextBox>(d, "TxtSekkei")->text(), QStr(state.Settings.SekkeiFile));
        EXPECT_EQ(Child<QCheckBox>(d, "chkFoodSave")->text(), QStringLiteral("自動的に飼料成分ファイルを保存しない。"));
        EXPECT_EQ(Child<QCheckBox>(d, "chkClip")->text(), QStringLiteral("給与量を上にしてクリップする。"));
    });
}

// Each field as it is left and then stored by OK.
TEST_F(SettingsDialogTest, FieldsFallBackToTheStoredDefaults) {
    const struct {
        const char* box;
        const char* typed;
        const char* shown; // after leaving the field
        double stored;
    } cases[] = {
        {"TxtBw", "150", "150", 150}, {"TxtBw", "149", "480", 480}, {"TxtBw", "701", "480", 480},
        {"TxtSan", "0", "0", 0},      {"TxtSan", "00", "1", 1},     {"TxtMilk", "16", "5", 5},
        {"TxtMilk", "7.5", "7.5", 7.5}, {"TxtDg", "3", "3", 3},     {"TxtDg", "3.5", "0.4", 0.4f},
    };
    // Weight accepts 150 but not 149 or 701, milk accepts 7.5 but not 16, gain accepts 3 but not
    // 3.5. Parity takes 0 but not 00, so the text itself counts and not just its value. A refused
    // entry shows the stored default again, and OK then stores that.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        InIni([&](QDialog* d) {
            TextBox* box = Child<TextBox>(d, c.box);
            Retype(box, QString::fromLatin1(c.typed));
            // Tab takes the focus away, and leaving the box is what checks the entry.
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
            Child<QPushButton>(d, "CmdOk")->click();
        });
        const CowStates& cow = state.Settings.DefaultCow;
        // The QByteArray makes this a comparison of text, not of pointers. DG is a float, which is
        // why its refused row expects 0.4f and not 0.4.
        const double stored = QByteArray(c.box) == "TxtBw" ? cow.BW : QByteArray(c.box) == "TxtSan" ? cow.San
                            : QByteArray(c.box) == "TxtMilk" ? cow.Milk : cow.DG;
        EXPECT_EQ(stored, c.stored);
        Settings onDisk;
        ASSERT_EQ(ReadSettings(StdStr(Dir()), onDisk), SettingsRead::Read);
        EXPECT_EQ(onDisk.DefaultCow.BW, cow.BW) << "written at once";
        EXPECT_EQ(onDisk.DefaultCow.San, cow.San);
        // The dialog takes its fallback values from here. Without the reset, the 150 stored by the
        // first row would replace the 480 that the second row expects.
        state.Settings.DefaultCow = {480, 1, 5, 0, 0.4f};
    }
}

TEST_F(SettingsDialogTest, ParityOpensAndClosesTheGain) {
    InIni([&](QDialog* d) {
        TextBox* san = Child<TextBox>(d, "TxtSan");
        TextBox* dg = Child<TextBox>(d, "TxtDg");
        Retype(san, QStringLiteral("2"));
        QTest::keyClick(san, Qt::Key_Tab);
        EXPECT_FALSE(dg->isEnabled());
        // Closing the gain also sets it to 0, so the 0.4 from the start cannot be stored with
        // parity 2.
        EXPECT_EQ(dg->text(), QStringLiteral("0"));
        // The Enter ring passes the closed gain: milk, pregnancy, weight.
        Child<TextBox>(d, "TxtMilk")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ChkNin"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("TxtBw"));
        Child<QPushButton>(d, "CmdOk")->click();
    });
    EXPECT_EQ(state.Settings.DefaultCow.San, 2);
    EXPECT_EQ(state.Settings.DefaultCow.DG, 0);
    // On a second opening the gain is closed from the stored parity alone, before anything is
    // typed.
    InIni([&](QDialog* d) {
        TextBox* dg = Child<TextBox>(d, "TxtDg");
        EXPECT_FALSE(dg->isEnabled());
        TextBox* san = Child<TextBox>(d, "TxtSan");
        Retype(san, QStringLiteral("0"));
        QTest::keyClick(san, Qt::Key_Return); // on to the milk: the parity is left, and checked
        EXPECT_TRUE(dg->isEnabled());
        const char* ring[] = {"TxtMilk", "ChkNin", "TxtDg", "TxtBw", "TxtSan"};
        // The parity box was left by Enter, so the ring starts at the milk. With the gain open it
        // has five stops, gain included, and ends on the parity box.
        for (const char* next : ring) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_FALSE(Child<QCheckBox>(d, "ChkNin")->isChecked()) << "Enter moves on without ticking";
        Child<QPushButton>(d, "CmdOk")->click();
    });
    EXPECT_EQ(state.Settings.DefaultCow.San, 0);
}

TEST_F(SettingsDialogTest, OkPutsTheFilesIntoUseAndReloadsTheLibrary) {
    // A change in memory, not saved: OK drops it by reloading the file, as it is meant to.
    state.FoodTable[1].FoodName = "未保存の飼料";
    state.FoodChanged = true;
    // File only builds a path in the test folder. No such design file exists, and OK still takes
    // its name.
    const QString other = File(QStringLiteral("Other.zkp"));
    InIni([&](QDialog* d) {
        Retype(Child<TextBox>(d, "TxtUserName"), QStringLiteral("Sato"));
        Child<TextBox>(d, "TxtSekkei")->SetText(other);
        Child<QCheckBox>(d, "chkFoodSave")->setChecked(true);
        Child<QCheckBox>(d, "chkClip")->setChecked(true);
        Child<QPushButton>(d, "CmdOk")->click();
    });
    EXPECT_EQ(state.CurUserName, "Sato");
    // The names in use change together with the stored settings, so no restart is needed.
    EXPECT_EQ(state.CurrentSekkeiFile, StdStr(other));
    EXPECT_FALSE(state.FoodChanged);
    EXPECT_EQ(state.FoodTable[1].FoodName, "") << "reloaded from the (empty) file";
    Settings onDisk;
    ASSERT_EQ(ReadSettings(StdStr(Dir()), onDisk), SettingsRead::Read);
    EXPECT_EQ(onDisk.UserName, "Sato");
    EXPECT_EQ(onDisk.SekkeiFile, StdStr(other));
    EXPECT_EQ(onDisk.FoodFileSave, 1);
    EXPECT_EQ(onDisk.ClipOption, 1);
    EXPECT_EQ(state.Cow.BW, 480) << "the cow being worked on is left alone";
}

// OK takes the feed file by its name even when it cannot be read: the library in memory
// stays, and the exit saves it there; but an empty library never replaces a file that is
// there and could not be read.
TEST_F(SettingsDialogTest, UnreadableFeedFileIsTakenByName) {
    // The explicit length keeps the NUL inside the text; it is what makes the file unreadable as a
    // feed file.
    const std::string broken("\"a\",1,2\0,3\r\n", 12);
    const struct {
        const char* file;
        bool library; // a feed in memory, not yet saved
        const char* message;
        const char* why; // the line the message adds after the path
    } cases[] = {
        {"missing.zkf", true, "飼料成分ファイルが見つかりません。\r", ""},
        {"broken.zkf", false, "飼料成分ファイルを読み込めません。\r",
         "\r1 行目に文字でないバイト (NUL) があります。テキストのファイルではありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each row needs a fresh window, because the row before has ended its own through the exit
        // menu.
        frm.reset();
        Start([](Settings& s) { s.DefaultCow = {480, 1, 5, 0, 0.4f}; });
        Put(File(QStringLiteral("broken.zkf")), broken);
        const QString path = File(QString::fromLatin1(c.file));
        if (c.library) {
            state.FoodTable[1].FoodName = "大事な飼料";
            // A feed with DM of 0 or less is dropped on saving, so without this value the exit
            // would have nothing to write for it.
            state.FoodTable[1].FoodValue[DM] = 88;
            state.FoodChanged = true;
        }
        {
            ScriptedMsgBox boxes;
            // The expected text is the message for the failure, the path, the reason if there is
            // one, and the closing line that the old feeds stay in use. The lines are parted by
            // CR.
            boxes.Answer(kIdOk, QString::fromUtf8(c.message) + path + QString::fromUtf8(c.why) +
                                    QStringLiteral("\r今までの飼料成分をそのまま使います。"));
            InIni([&](QDialog* d) {
                Child<TextBox>(d, "TxtFood")->SetText(path);
                Child<QPushButton>(d, "CmdOk")->click();
            });
        }
        EXPECT_EQ(state.Settings.FoodFile, StdStr(path));
        EXPECT_EQ(state.CurrentFoodFile, StdStr(path)) << "the file in use is the one the settings name";
        EXPECT_EQ(state.FoodTable[1].FoodName, c.library ? "大事な飼料" : "") << "the library in memory stays";

        // The exit saves to the file now in use. In the first row that creates missing.zkf from
        // the unsaved feed; in the second nothing was changed in memory and the broken file must
        // keep its bytes.
        Action("MnuQuite")->trigger();
        ASSERT_TRUE(frm->Ended());
        if (c.library) {
            FoodTable saved;
            ASSERT_EQ(ReadFoodFile(StdStr(path), saved), FileStatus::Ok) << "saved under the new name at exit";
            EXPECT_EQ(saved[1].FoodName, "大事な飼料");
        } else {
            EXPECT_EQ(Get(path), broken) << "an empty library is not written over a file that was not read";
        }
    }
}

// OK reads the file it names: what that file holds that the library cannot is told then,
// once, as after any reading, and the file is kept before the exit replaces it.
TEST_F(SettingsDialogTest, FeedFileReadNotWholeIsToldOnOk) {
    const QString path = File(QStringLiteral("分析値.zkf"));
    // The first feed has a DM of -50 and cannot be kept; the second is valid. That gives the
    // counts in the message: two feeds in the file, one of them saved.
    const std::string original = *EncodeCp932("\"稲わら\",-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50\r\n"
                                              "\"乾草\",86,7,4,50,2,1.8,.4,.2,30,35,60,40\r\n");
    Put(path, original);
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("飼料成分ファイルを読み込みましたが、次のものはファイルのとおりには残りません。\r") + path +
                            QStringLiteral("\r・DM が 0 以下の飼料 1 件（1 行目）は、保存すると残りません。\r"
                                           "ファイルにある飼料 2 件のうち、保存されるのは 1 件です。\r\r"
                                           "初めて保存するときに、元のファイルを次の名前で残します。\r") +
                            path + QStringLiteral(".bak"));
    InIni([&](QDialog* d) {
        Child<TextBox>(d, "TxtFood")->SetText(path);
        Child<QPushButton>(d, "CmdOk")->click();
    });
    // The valid feed keeps the place it has in the file, the second, although the one before it
    // will not be saved.
    EXPECT_EQ(state.FoodTable[2].FoodName, "乾草");
    boxes.Answer(kIdYes); // the exit's question: two feeds in the file, one saved
    Action("MnuQuite")->trigger();
    ASSERT_TRUE(frm->Ended());
    // The backup has to equal the original byte for byte, since it is the last place where the
    // dropped feed survives.
    EXPECT_EQ(Get(path + QStringLiteral(".bak")), original);
    // The kept feed is written exactly as it stood, down to .4 and .2 without a leading zero.
    EXPECT_EQ(Get(path), *EncodeCp932("\"乾草\",86,7,4,50,2,1.8,.4,.2,30,35,60,40\r\n"));
}

TEST_F(SettingsDialogTest, CancelStoresNothing) {
    const std::string before = SettingsBytes();
    const Settings settings = state.Settings;
    // Both ways out are tried, the button and the Escape key. Every kind of input is changed
    // first: typed boxes, check boxes and a file chosen through the dialog.
    for (bool escape : {false, true}) {
        ScriptedFileDialog files;
        files.Choose(File(QStringLiteral("x.zkf")));
        InIni([&](QDialog* d) {
            Retype(Child<TextBox>(d, "TxtUserName"), QStringLiteral("Someone"));
            Retype(Child<TextBox>(d, "TxtBw"), QStringLiteral("600"));
            Retype(Child<TextBox>(d, "TxtSan"), QStringLiteral("4"));
            Retype(Child<TextBox>(d, "TxtMilk"), QStringLiteral("9"));
            Child<QCheckBox>(d, "ChkNin")->setChecked(true);
            Child<QPushButton>(d, "CmdFood")->click();
            // Choosing a file fills the box and nothing more; the setting changes with OK.
            EXPECT_EQ(Child<TextBox>(d, "TxtFood")->text(), File(QStringLiteral("x.zkf")));
            Child<QCheckBox>(d, "chkFoodSave")->setChecked(true);
            Child<QCheckBox>(d, "chkClip")->setChecked(true);
            if (escape)
                QTest::keyClick(Child<TextBox>(d, "TxtMilk"), Qt::Key_Escape);
            else
                Child<QPushButton>(d, "CmdCancel")->click();
            // Checked inside the act, because InIni presses Cancel on a dialog still open and
            // would hide an Escape that did nothing.
            EXPECT_FALSE(d->isVisible());
        });
        // Comparing the whole file also covers the fields that the checks below do not name.
        EXPECT_EQ(SettingsBytes(), before);
        EXPECT_EQ(state.Settings.UserName, settings.UserName);
        EXPECT_EQ(state.Settings.DefaultCow.BW, settings.DefaultCow.BW);
        EXPECT_EQ(state.Settings.FoodFile, settings.FoodFile);
    }
}

TEST_F(SettingsDialogTest, FileButtonsAskFromTheSetting) {
    const struct {
        const char *button, *box, *title, *filter, *ext;
    } buttons[] = {
        {"CmdFood", "TxtFood", "飼料成分ファイル読込", "飼料成分ファイル(ZKF)|*.zkf|全てのファイル|*.*|", "ZKF"},
        {"CmdSekkei", "TxtSekkei", "設計ファイル読込", "設計ファイル(ZKP)|*.zkp|全てのファイル|*.*|", "ZKP"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        ScriptedFileDialog files;
        // The answers are used in order: the first press of the button is cancelled, the second
        // returns the file.
        files.Cancel().Choose(File(QStringLiteral("chosen")));
        InIni([&](QDialog* d) {
            TextBox* box = Child<TextBox>(d, b.box);
            const QString setting = box->text();
            // The typed text makes the box differ from the setting, so the request below shows
            // which of the two the file dialog started from.
            box->SetText(QStringLiteral("typed"));
            Child<QPushButton>(d, b.button)->click();
            EXPECT_EQ(box->text(), QStringLiteral("typed")) << "a cancel leaves the box";
            Child<QPushButton>(d, b.button)->click();
            EXPECT_EQ(box->text(), File(QStringLiteral("chosen")));
            // ASSERT rather than EXPECT, as the next line indexes into the requests.
            ASSERT_EQ(files.Requests().size(), 2u);
            const FileDialogOptions& o = files.Requests()[0];
            EXPECT_EQ(o.DialogTitle, QString::fromUtf8(b.title));
            EXPECT_EQ(o.Filter, QString::fromUtf8(b.filter));
            EXPECT_EQ(o.DefaultExt, QString::fromLatin1(b.ext));
            EXPECT_EQ(o.FileName, setting) << "from the setting, not the box";
            EXPECT_EQ(o.Flags, 4102);
        });
    }
}

TEST_F(SettingsDialogTest, HelpOpensTheDocumentBesideTheProgram) {
    Put(File(QStringLiteral("zkw.html")), "<html></html>");
    std::vector<QUrl> opened;
    // The replacement records the address instead of starting a browser, and returns true to
    // report that it was opened.
    const UrlOpener previous = SetUrlOpener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    Action("MnuHelp")->trigger();
    // Restored before the checks: a failing ASSERT leaves the test at once, and the opener would
    // then keep a reference to the vector that is gone.
    SetUrlOpener(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(File(QStringLiteral("zkw.html"))));
}

TEST_F(SettingsDialogTest, AboutBox) {
    // Three ways to close the box: a click on the picture, Enter and Escape. Each needs a newly
    // opened box.
    for (int how = 0; how < 3; ++how) {
        WhenModal([&](QWidget* d) {
            ASSERT_EQ(d->objectName(), QStringLiteral("FrmAboutZKT"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("About ZKT WIN32"));
            const QRect m = frm->frameGeometry();
            // The box is centred over the main window's frame: half of the width and height left
            // over on each side, for a box of 5550 by 1905 twips.
            EXPECT_EQ(d->pos(), QPoint(m.left() + (m.width() - PxX(5550)) / 2, m.top() + (m.height() - PxY(1905)) / 2));
            auto* lbl0 = Child<QLabel>(d, "Lbl(0)");
            EXPECT_EQ(lbl0->text(), QStringLiteral("ZKT WIN32"));
            EXPECT_EQ(lbl0->font().pointSizeF(), 12);
            EXPECT_TRUE(lbl0->font().bold());
            EXPECT_EQ(Child<QLabel>(d, "Lbl(1)")->text(), QStringLiteral("Version 1.62a"));
            EXPECT_EQ(Child<QLabel>(d, "Lbl(3)")->text(), QStringLiteral("Press Mouse"));
            auto* ok = Child<QAbstractButton>(d, "ImgOk");
            EXPECT_EQ(ok->size(), QSize(PxX(480), PxY(480)));
            // Pressed, it shows a border; released off it, nothing happens.
            const QImage up = ok->grab().toImage();
            QTest::mousePress(ok, Qt::LeftButton);
            EXPECT_TRUE(ok->isDown());
            EXPECT_NE(ok->grab().toImage(), up);
            // The point (-5, -5) lies outside the button, so Qt lifts it without a click and the
            // box must stay open.
            QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(-5, -5));
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(ok->grab().toImage(), up);
            if (how == 0) QTest::mouseClick(ok, Qt::LeftButton);
            if (how == 1) QTest::keyClick(d, Qt::Key_Return);
            if (how == 2) QTest::keyClick(d, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible()) << how;
        });
        Action("MnuAbout")->trigger();
    }
}

// The document shipped beside the program speaks of every window by its caption.
TEST(HelpDocument, ShippedBesideTheProgramAndCoversEveryWindow) {
    // The path comes from a macro that expands to a string literal, which is why it can go
    // straight into QStringLiteral.
    QFile doc(QStringLiteral(ZKT_HELP_DOCUMENT));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly)) << ZKT_HELP_DOCUMENT;
    const QString html = QString::fromUtf8(doc.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"ja\"")));
    // Besides the captions, the list asks for 150 and 700, numbers that go with the weight limits
    // tested above (149 and 701 are refused), and for the name and the line ends of the settings
    // file.
    const char* captions[] = {"和牛飼料計算", "うし", "子牛週齢", "給与飼料操作", "飼料成分値", "飼料成分変更",
                              "初期設定", "About ZKT WIN32", "Zkt Win32 の終了", "150", "700", "zkt_win.ini", "CR LF"};
    for (const char* c : captions) EXPECT_TRUE(html.contains(QString::fromUtf8(c))) << c;
}

TEST_F(SettingsDialogTest, ClipWindowOnScreenFollowsTheOption) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        // The option starts at 0 in both rounds, so ticking it in the dialog is a real change each
        // time.
        state.Settings.ClipOption = 0;
        // The menu entry is a toggle: triggering it while it is checked would hide the window.
        if (!Action("MnuClip")->isChecked()) Action("MnuClip")->trigger(); // the clip window comes up
        QWidget* clip = nullptr;
        // The clip window is a top-level window of its own, so it is looked up in the
        // application's list.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("FrmClip")) clip = w;
        ASSERT_NE(clip, nullptr);
        auto* box = Child<QCheckBox>(clip, "ChkClip");
        box->setChecked(false);
        // Hiding keeps the window object, so its check box can still be read at the end.
        if (!shown) Action("MnuClip")->trigger(); // hidden again
        InIni([&](QDialog* d) {
            Child<QCheckBox>(d, "chkClip")->setChecked(true);
            Child<QPushButton>(d, "CmdOk")->click();
        });
        EXPECT_EQ(state.Settings.ClipOption, 1);
        // The setting is stored in both rounds, but the box follows it at once just when the
        // window is on screen. A hidden window keeps its box unticked here.
        EXPECT_EQ(box->isChecked(), shown);
    }
}

// Entering a box by any means selects its whole text, so that typing replaces it.
TEST_F(SettingsDialogTest, EnteringABoxSelectsItsText) {
    InIni([&](QDialog* d) {
        TextBox* name = Child<TextBox>(d, "TxtUserName");
        EXPECT_EQ(QApplication::focusWidget(), name);
        EXPECT_EQ(name->selectedText().toStdString(), "ユーザー") << "on opening";
        // The name comes last so that the focus is on it when the Enter loop starts; from there
        // Enter leads to the weight, the parity and the milk.
        const char* boxes[] = {"TxtBw", "TxtSan", "TxtMilk", "TxtDg", "TxtUserName"};
        for (const char* b : boxes) {
            TextBox* box = Child<TextBox>(d, b);
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            EXPECT_EQ(QApplication::focusWidget(), box) << b;
            // Converted to std::string so that a failure prints readable text.
            EXPECT_EQ(box->selectedText().toStdString(), box->text().toStdString()) << b << " by a click";
        }
        // By Enter and by Tab as well.
        for (const char* b : {"TxtBw", "TxtSan", "TxtMilk"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            TextBox* box = Child<TextBox>(d, b);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->selectedText().toStdString(), box->text().toStdString()) << b << " by Enter";
        }
        TextBox* bw = Child<TextBox>(d, "TxtBw");
        QTest::mouseClick(bw, Qt::LeftButton, {}, bw->rect().center());
        QTest::keyClicks(bw, QStringLiteral("600"));
        // Without the selection the digits would be added to the 480 already in the box.
        EXPECT_EQ(bw->text(), QStringLiteral("600")) << "typing replaces the text";
        // A name at its limit is replaced too, not refused as too long.
        name->SetText(QString(20, QChar(0x725B)));
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        QTest::keyClicks(name, QStringLiteral("Sato"));
        EXPECT_EQ(name->text(), QStringLiteral("Sato"));
    });
}

// A refused parity returns to the stored one, and the gain opens or closes with it; a
// parity that takes no gain never stores one, also when OK comes by its key at once.
TEST_F(SettingsDialogTest, GainFollowsTheParityTheBoxHolds) {
    // In the first row the gain of 0.5 typed under parity 1 must be lost when 25 is refused and
    // parity 3 returns. In the second, closing the gain at parity 3 clears the 0.4, and reopening
    // it under parity 1 does not bring it back, so 0 is stored.
    const struct {
        const char* way;
        CowStates defaults;
        const char* first;   // left by Tab
        const char* refused; // then left by Tab; none: Alt+O right after the first
        bool dgOpen;
        float storedDg;
    } cases[] = {
        {"opened by 1, back to 3", {480, 3, 5, 0, 0}, "1", "25", false, 0},
        {"closed by 3, back to 1", {480, 1, 5, 0, 0.4f}, "3", "00", true, 0},
        {"3 and Alt+O", {480, 1, 5, 0, 0.4f}, "3", nullptr, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        state.Settings.DefaultCow = c.defaults;
        InIni([&](QDialog* d) {
            TextBox* san = Child<TextBox>(d, "TxtSan");
            TextBox* dg = Child<TextBox>(d, "TxtDg");
            Retype(san, QString::fromLatin1(c.first));
            if (!c.refused) {
                // The parity box has not been left when the key arrives, so OK itself has to apply
                // the rule that parity 3 takes no gain.
                QTest::keyClick(d, Qt::Key_O, Qt::AltModifier);
                // A button pressed through its shortcut may act a moment later, so the test lets
                // events run until the dialog is gone, for five seconds at most.
                EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); }, 5000)) << "Alt+O is OK";
                // This leaves the act alone; the checks on the stored gain after InIni still run
                // for this row.
                return;
            }
            QTest::keyClick(san, Qt::Key_Tab);
            // True for the first row, where parity 1 has opened the gain. In the second row parity
            // 3 has closed it and there is nothing to type into.
            if (dg->isEnabled()) {
                Retype(dg, QStringLiteral("0.5"));
                QTest::keyClick(dg, Qt::Key_Tab);
            }
            Retype(san, QString::fromLatin1(c.refused));
            QTest::keyClick(san, Qt::Key_Tab);
            // The box shows the stored parity again, not the first one typed, although that was
            // valid.
            EXPECT_EQ(san->text(), QStr(PlainDouble(c.defaults.San)));
            EXPECT_EQ(dg->isEnabled(), c.dgOpen);
            if (!c.dgOpen) {
                EXPECT_EQ(dg->text(), QStringLiteral("0"));
            }
            Child<QPushButton>(d, "CmdOk")->click();
        });
        EXPECT_EQ(state.Settings.DefaultCow.DG, c.storedDg);
        Settings onDisk;
        ASSERT_EQ(ReadSettings(StdStr(Dir()), onDisk), SettingsRead::Read);
        EXPECT_EQ(onDisk.DefaultCow.DG, c.storedDg);
    }
}

// 設計者氏名 holds 20 characters, and shows all 20 full-width ones at once.
TEST_F(SettingsDialogTest, DesignerNameShowsItsTwentyCharactersWhole) {
    const QString name = QStringLiteral("北海道十勝郡幕別町字依田和牛生産組合長");
    ASSERT_EQ(name.size(), 19);
    const QString twenty = name + QStringLiteral("様");
    // Set directly, so the test measures how the name is shown and does not depend on how it is
    // typed.
    state.Settings.UserName = StdStr(twenty);
    InIni([&](QDialog* d) {
        TextBox* box = Child<TextBox>(d, "TxtUserName");
        ASSERT_EQ(box->text(), twenty);
        // With the cursor at the end, a box too narrow for the text would scroll and push the
        // first character out on the left.
        box->end(false); // the end in view, as after typing the last character
        const QPoint firstCharacter(box->contentsRect().left() + 4, box->height() / 2);
        // Position 0 just inside the left edge means that the text has not scrolled.
        EXPECT_EQ(box->cursorPositionAt(firstCharacter), 0) << "the first character is still in view";
        EXPECT_TRUE(d->rect().contains(box->geometry())) << "inside the dialog";
        ExpectTextsFit(d);
        Screenshot(d, QStringLiteral("FrmIni-name20"));
    });
}

// Pastes into 設計ファイル: a path with two setting lines after it is refused
// whole, so OK writes none of them; a path with its line end is taken without it, so the
// dialog and the next start use one file. A file picked whose name holds a line break is
// refused at OK with a message, the dialog staying open and nothing taken.
TEST_F(SettingsDialogTest, PastedLineBreaksInjectNoSettings) {
    const QString before = QStr(state.Settings.SekkeiFile);
    const QString path = File(QStringLiteral("Sekkei.zkp"));
    const struct {
        const char* name;
        QString pasted;
        QString taken;
    } cases[] = {
        {"path LF BW=9999 LF FoodFile=/dev/zero", path + QStringLiteral("\nBW=9999\nFoodFile=/dev/zero"), before},
        {"path LF", path + QStringLiteral("\n"), path},
        {"path CR LF", path + QStringLiteral("\r\n"), path},
    };
    // The refused paste comes first, while the setting still holds the path from the start; the
    // two rows after it store the new path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InIni([&](QDialog* d) {
            TextBox* box = Child<TextBox>(d, "TxtSekkei");
            // The paste goes through the real clipboard and Ctrl+V, because SetText would pass by
            // the filtering under test. Everything is selected first, so an accepted paste
            // replaces the old path instead of being added to it.
            box->setFocus();
            box->selectAll();
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), c.taken);
            Child<QPushButton>(d, "CmdOk")->click();
        });
        const std::string bytes = SettingsBytes();
        EXPECT_EQ(bytes.find("BW=9999"), std::string::npos);
        EXPECT_EQ(bytes.find("FoodFile=/dev/zero"), std::string::npos);
        // The line ends on both sides prove that the path fills its line exactly, with nothing
        // before or after it.
        EXPECT_NE(bytes.find("\r\nSekkeiFile=" + StdStr(c.taken) + "\r\n"), std::string::npos);
        Settings next;
        ASSERT_EQ(ReadSettings(StdStr(Dir()), next), SettingsRead::Read);
        EXPECT_EQ(next.SekkeiFile, state.CurrentSekkeiFile) << "the next start uses the file in use";
        EXPECT_EQ(next.FoodFile, state.CurrentFoodFile);
    }

    // Taken after the three pastes, so the refusal below is measured against the last path that
    // was accepted.
    const Settings kept = state.Settings;
    const std::string bytes = SettingsBytes();
    // A line break is allowed in a file name on Unix-like systems, so the file dialog can return
    // one. This one would add a FoodFile line to the settings.
    const QString odd = File(QStringLiteral("a\nFoodFile=x.zkp"));
    ScriptedFileDialog files;
    files.Choose(odd);
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("設計ファイルに改行などの制御文字が含まれているため、設定を保存できません。\r"
                                       "改行を含まない名前にしてください。"));
    InIni([&](QDialog* d) {
        Child<QPushButton>(d, "CmdSekkei")->click();
        Child<QPushButton>(d, "CmdOk")->click();
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open on the box";
        // The focus goes to the box at fault, so the name can be corrected at once. InIni then
        // closes the dialog with Cancel.
        EXPECT_EQ(QApplication::focusWidget(), Child<TextBox>(d, "TxtSekkei"));
    });
    // One message and no more: OK stops at the refusal and reports nothing else.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(SettingsBytes(), bytes);
    EXPECT_EQ(state.Settings.SekkeiFile, kept.SekkeiFile);
    // The refusal comes before anything is taken over, so the file in use, the settings in memory
    // and the file on disk still agree.
    EXPECT_EQ(state.CurrentSekkeiFile, kept.SekkeiFile);
}
