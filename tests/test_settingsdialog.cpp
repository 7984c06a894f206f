// SPDX-License-Identifier: MIT
// The settings dialog, the help document and the about box, opened from the main window.
#include "files/FoodFile.h"
#include "tests/support/MainWindowTest.h"
#include "ui/toolkit/Help.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zkt;
using namespace zkt::test;

namespace {

class SettingsDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Start([](Settings& s) { s.DefaultCow = {480, 1, 5, 0, 0.4f}; });
        ASSERT_EQ(WriteSettings(StdStr(Dir()), state.Settings), FileStatus::Ok);
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }
    // The settings dialog, acted on once it is up; closed with Cancel if the act leaves it open.
    void InIni(const std::function<void(QDialog*)>& act) {
        WhenModal([act](QWidget* w) {
            ASSERT_EQ(w->objectName(), QStringLiteral("FrmIni"));
            auto* d = qobject_cast<QDialog*>(w);
            act(d);
            if (d->isVisible()) Child<QPushButton>(d, "CmdCancel")->click();
        });
        Action("MnuIni")->trigger();
    }
    std::string SettingsBytes() const { return Get(StdStr(Dir()) + "/zkt_win.ini"); }
};

} // namespace

TEST_F(SettingsDialogTest, OpensOnTheSettings) {
    state.Cow = {600, 0, 0, 1, 0}; // the cow being worked on is not what the dialog edits
    InIni([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("初期設定"));
        EXPECT_EQ(d->pos(), frm->frameGeometry().topLeft() + QPoint(PxX(3000), PxY(550)));
        EXPECT_EQ(Child<TextBox>(d, "TxtUserName")->text(), QStringLiteral("ユーザー"));
        EXPECT_EQ(Child<TextBox>(d, "TxtBw")->text(), QStringLiteral("480"));
        EXPECT_EQ(Child<TextBox>(d, "TxtSan")->text(), QStringLiteral("1"));
        EXPECT_EQ(Child<TextBox>(d, "TxtMilk")->text(), QStringLiteral("5"));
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
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        InIni([&](QDialog* d) {
            TextBox* box = Child<TextBox>(d, c.box);
            Retype(box, QString::fromLatin1(c.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
            Child<QPushButton>(d, "CmdOk")->click();
        });
        const CowStates& cow = state.Settings.DefaultCow;
        const double stored = QByteArray(c.box) == "TxtBw" ? cow.BW : QByteArray(c.box) == "TxtSan" ? cow.San
                            : QByteArray(c.box) == "TxtMilk" ? cow.Milk : cow.DG;
        EXPECT_EQ(stored, c.stored);
        Settings onDisk;
        ASSERT_EQ(ReadSettings(StdStr(Dir()), onDisk), SettingsRead::Read);
        EXPECT_EQ(onDisk.DefaultCow.BW, cow.BW) << "written at once";
        EXPECT_EQ(onDisk.DefaultCow.San, cow.San);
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
    InIni([&](QDialog* d) {
        TextBox* dg = Child<TextBox>(d, "TxtDg");
        EXPECT_FALSE(dg->isEnabled());
        TextBox* san = Child<TextBox>(d, "TxtSan");
        Retype(san, QStringLiteral("0"));
        QTest::keyClick(san, Qt::Key_Return); // on to the milk: the parity is left, and checked
        EXPECT_TRUE(dg->isEnabled());
        const char* ring[] = {"TxtMilk", "ChkNin", "TxtDg", "TxtBw", "TxtSan"};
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
    const QString other = File(QStringLiteral("Other.zkp"));
    InIni([&](QDialog* d) {
        Retype(Child<TextBox>(d, "TxtUserName"), QStringLiteral("Sato"));
        Child<TextBox>(d, "TxtSekkei")->SetText(other);
        Child<QCheckBox>(d, "chkFoodSave")->setChecked(true);
        Child<QCheckBox>(d, "chkClip")->setChecked(true);
        Child<QPushButton>(d, "CmdOk")->click();
    });
    EXPECT_EQ(state.CurUserName, "Sato");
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

// A wrong feed file on OK costs nothing: the library and the file it belongs to stay.
TEST_F(SettingsDialogTest, UnreadableFeedFileKeepsTheLibrary) {
    Put(File(QStringLiteral("broken.zkf")), std::string("\"a\",1,2\0,3\r\n", 12));
    for (const QString& path : {File(QStringLiteral("missing.zkf")), File(QStringLiteral("broken.zkf"))}) {
        SCOPED_TRACE(path.toStdString());
        state.FoodTable[1].FoodName = "大事な飼料";
        state.FoodTable[1].FoodValue[DM] = 88;
        state.FoodChanged = true;
        const std::string before = state.CurrentFoodFile;
        ScriptedMsgBox boxes;
        const bool missing = path.endsWith(QStringLiteral("missing.zkf"));
        const QString what = missing ? QStringLiteral("飼料成分ファイルが見つかりません。\r")
                                     : QStringLiteral("飼料成分ファイルを読み込めません。\r");
        const QString why = missing ? QString()
                                    : QStringLiteral("\r1 行目に文字でないバイト (NUL) があります。テキストのファイルではありません。");
        boxes.Answer(kIdOk, what + path + why + QStringLiteral("\r今までの飼料成分をそのまま使います。"));
        InIni([&](QDialog* d) {
            Child<TextBox>(d, "TxtFood")->SetText(path);
            Child<QPushButton>(d, "CmdOk")->click();
        });
        EXPECT_EQ(state.FoodTable[1].FoodName, "大事な飼料");
        EXPECT_TRUE(state.FoodChanged);
        EXPECT_EQ(state.CurrentFoodFile, before);
        EXPECT_EQ(state.Settings.FoodFile, StdStr(path)) << "the setting itself is what was asked for";
    }
}

TEST_F(SettingsDialogTest, CancelStoresNothing) {
    const std::string before = SettingsBytes();
    const Settings settings = state.Settings;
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
            EXPECT_EQ(Child<TextBox>(d, "TxtFood")->text(), File(QStringLiteral("x.zkf")));
            Child<QCheckBox>(d, "chkFoodSave")->setChecked(true);
            Child<QCheckBox>(d, "chkClip")->setChecked(true);
            if (escape)
                QTest::keyClick(Child<TextBox>(d, "TxtMilk"), Qt::Key_Escape);
            else
                Child<QPushButton>(d, "CmdCancel")->click();
            EXPECT_FALSE(d->isVisible());
        });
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
        files.Cancel().Choose(File(QStringLiteral("chosen")));
        InIni([&](QDialog* d) {
            TextBox* box = Child<TextBox>(d, b.box);
            const QString setting = box->text();
            box->SetText(QStringLiteral("typed"));
            Child<QPushButton>(d, b.button)->click();
            EXPECT_EQ(box->text(), QStringLiteral("typed")) << "a cancel leaves the box";
            Child<QPushButton>(d, b.button)->click();
            EXPECT_EQ(box->text(), File(QStringLiteral("chosen")));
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
    const UrlOpener previous = SetUrlOpener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    Action("MnuHelp")->trigger();
    SetUrlOpener(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(File(QStringLiteral("zkw.html"))));
}

TEST_F(SettingsDialogTest, AboutBox) {
    for (int how = 0; how < 3; ++how) {
        WhenModal([&](QWidget* d) {
            ASSERT_EQ(d->objectName(), QStringLiteral("FrmAboutZKT"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("About ZKT WIN32"));
            const QRect m = frm->frameGeometry();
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
    QFile doc(QStringLiteral(ZKT_HELP_DOCUMENT));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly)) << ZKT_HELP_DOCUMENT;
    const QString html = QString::fromUtf8(doc.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"ja\"")));
    const char* captions[] = {"和牛飼料計算", "うし", "子牛週齢", "給与飼料操作", "飼料成分値", "飼料成分変更",
                              "初期設定", "About ZKT WIN32", "Zkt Win32 の終了", "150", "700", "zkt_win.ini", "CR LF"};
    for (const char* c : captions) EXPECT_TRUE(html.contains(QString::fromUtf8(c))) << c;
}

TEST_F(SettingsDialogTest, ClipWindowOnScreenFollowsTheOption) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        state.Settings.ClipOption = 0;
        if (!Action("MnuClip")->isChecked()) Action("MnuClip")->trigger(); // the clip window comes up
        QWidget* clip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("FrmClip")) clip = w;
        ASSERT_NE(clip, nullptr);
        auto* box = Child<QCheckBox>(clip, "ChkClip");
        box->setChecked(false);
        if (!shown) Action("MnuClip")->trigger(); // hidden again
        InIni([&](QDialog* d) {
            Child<QCheckBox>(d, "chkClip")->setChecked(true);
            Child<QPushButton>(d, "CmdOk")->click();
        });
        EXPECT_EQ(state.Settings.ClipOption, 1);
        EXPECT_EQ(box->isChecked(), shown);
    }
}
