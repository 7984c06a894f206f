// SPDX-License-Identifier: MIT
// The program from its start to its end: the first run, the main window load with its
// files, and every way out.
#include "files/FoodFile.h"
#include "files/SafeFile.h"
#include "files/SekkeiFile.h"
#include "files/SettingsFile.h"
#include "state/Cp932.h"
#include "tests/LossyFeedFiles.h"
#include "tests/TextFixtures.h"
#include "tests/support/GuiTest.h"
#include "ui/dialogs/frmEnd.h"
#include "ui/main/FrmMain.h"
#include "ui/main/Main.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <memory>
#include <vector>

using namespace zkt;
using namespace zkt::test;

namespace {

const QString kWelcome = QStringLiteral("           はじめまして！\r      ZKT Win32 へようこそ\r\r    初期ファイルを作成します");

bool AnyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

class StartupTest : public GuiDirTest {
protected:
    void TearDown() override {
        frm.reset();
        Settle();
        GuiDirTest::TearDown();
    }
    // A program directory as a first run leaves it, with the settings changed by `edit`.
    void Prepare(const std::function<void(Settings&)>& edit = {}) {
        Settings s = FirstRunSettings(StdStr(Dir()));
        if (!FileExists(s.FoodFile)) Put(QStr(s.FoodFile), "");
        if (edit) edit(s);
        ASSERT_EQ(WriteSettings(StdStr(Dir()), s), FileStatus::Ok);
        ASSERT_EQ(MakeSekkeiFile(StdStr(File(QStringLiteral("Sekkei.zkp")))), FileStatus::Ok);
    }
    void Start() {
        frm = Main(state, Dir());
        ASSERT_NE(frm, nullptr);
    }
    // Moves the window, quits, and starts the program in `program` again without a
    // message: the settings written at exit are the ones read.
    void QuitMovedAndStartAgain(const QString& program) {
        frm->move(PxX(1500), PxY(750));
        Child<QAction>(frm.get(), "MnuQuite")->trigger();
        ASSERT_TRUE(frm->Ended());
        frm.reset();
        state = AppState{};
        ScriptedMsgBox none; // no first run again
        frm = Main(state, program);
        ASSERT_NE(frm, nullptr);
        EXPECT_EQ(state.Settings.Ml, 1500) << "the settings written at exit are read back";
    }
    Settings SettingsOnDisk() const {
        Settings s;
        EXPECT_EQ(ReadSettings(StdStr(Dir()), s), SettingsRead::Read);
        return s;
    }
    // A feed put into the library, as the editor would.
    void EditLibrary() {
        FoodRecord& f = state.FoodTable[1];
        f.FoodName = "テスト飼料";
        for (int i = 1; i <= kFoodValues; ++i) f.FoodValue[i] = 10.0f * i;
        state.FoodChanged = true;
    }
    QString FoodPath() const { return File(QStringLiteral("Food.zkf")); }

    AppState state;
    std::unique_ptr<FrmMain> frm;
};

} // namespace

TEST_F(StartupTest, FirstStartAnsweredOkCreatesTheFilesAndShowsTheDefaultCow) {
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, kWelcome);
    Start();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].style, 1);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("ZKT Win"));

    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Food.zkf"), QStringLiteral("Sekkei.zkp"), QStringLiteral("zkt_win.ini")}));
    const std::string d = StdStr(Dir());
    EXPECT_EQ(Get(File(QStringLiteral("zkt_win.ini"))),
              *EncodeCp932("[User]\r\nUserName=ユーザー\r\n\r\n"
                           "[Files]\r\nFoodFile=" + d + "/Food.zkf\r\nSekkeiFile=" + d + "/Sekkei.zkp\r\n\r\n"
                           "[Cow states]\r\nBW=500\r\nSan=3\r\nMilk=0\r\nDG=0\r\nNin=0\r\n\r\n"
                           "[Options]\r\nFoodFileSave=0\r\nClipOption=0\r\n\r\n"
                           "[Win states]\r\nMt=1000\r\nMl=1000\r\nGt=0\r\nGl=0\r\nKt=0\r\nKl=0\r\nCt=0\r\nCl=0\r\n\r\n"));
    EXPECT_EQ(QFileInfo(FoodPath()).size(), 0);
    EXPECT_EQ(QFileInfo(File(QStringLiteral("Sekkei.zkp"))).size(), 567000);

    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(Child<TextBox>(frm.get(), "TxtBW")->text(), QStringLiteral("500"));
    EXPECT_FALSE(Child<TextBox>(frm.get(), "TxtDG")->isEnabled());
    const QStringList req = {QStringLiteral("6.56kg"),    QStringLiteral("522.7 g "),  QStringLiteral("247.5 g "),
                             QStringLiteral("3.21kg"),    QStringLiteral("14.16Mcal"), QStringLiteral("11.61Mcal"),
                             QStringLiteral("15.4 g "),   QStringLiteral("16.5 g ")};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult")->TextMatrix(r, 1), req[r - 1]);
        EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult")->TextMatrix(r, 3), QStringLiteral("0.0%"));
    }
    EXPECT_EQ(Child<Grid>(frm.get(), "GrdResult2")->TextMatrix(6, 1), QStringLiteral("0.0"));
    EXPECT_EQ(Child<Grid>(frm.get(), QStringLiteral("grdKyuyo(%1)").arg(1))->TextMatrix(0, 1), QString());
    // The splash has gone once the main window is up.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("FrmStart")) {
            EXPECT_FALSE(w->isVisible());
        }
    }
}

TEST_F(StartupTest, NextStartFindsTheSameFilesFromAnyCurrentDirectory) {
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, kWelcome);
        Start();
    }
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    ASSERT_TRUE(frm->Ended());
    frm.reset();
    const QString before = QDir::currentPath();
    QDir::setCurrent(QDir::rootPath());
    state = AppState{};
    ScriptedMsgBox none; // any box fails: no first run, no missing file
    Start();
    QDir::setCurrent(before);
    EXPECT_EQ(state.CurrentFoodFile, StdStr(FoodPath()));
    EXPECT_EQ(Names().size(), 3);
}

TEST_F(StartupTest, QuitEndsTheEventLoop) {
    Prepare();
    ScriptedMsgBox none;
    Start();
    QTimer::singleShot(0, frm.get(), [this] { Child<QAction>(frm.get(), "MnuQuite")->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(frm->Ended());
}

TEST_F(StartupTest, FirstStartAnsweredCancelCreatesNothingAndShowsNoWindow) {
    ScriptedMsgBox boxes;
    boxes.Answer(kIdCancel, kWelcome);
    frm = Main(state, Dir());
    EXPECT_EQ(frm, nullptr);
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_FALSE(AnyWindowShown());
}

TEST_F(StartupTest, AutomaticSaveAtExitIsSilentAndKeepsTheDefaultCow) {
    Prepare();
    ScriptedMsgBox none;
    Start();
    EditLibrary();
    state.Cow.BW = 650; // the cow worked on, not the default
    frm->move(PxX(1500), PxY(750));
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    EXPECT_TRUE(frm->Ended());
    EXPECT_FALSE(frm->isVisible());
    EXPECT_FALSE(state.FoodChanged);
    FoodTable saved;
    ASSERT_EQ(ReadFoodFile(StdStr(FoodPath()), saved), FileStatus::Ok);
    EXPECT_EQ(saved[1].FoodName, "テスト飼料");
    const Settings s = SettingsOnDisk();
    EXPECT_EQ(s.DefaultCow.BW, 500);
    EXPECT_EQ(s.Ml, 1500);
    EXPECT_EQ(s.Mt, 750);
}

// The stored twips of a window that was not moved come back unchanged, however they fall
// on whole pixels; one from a damaged file, off every screen, is brought into view.
TEST_F(StartupTest, WindowPositionAtStartAndExit) {
    const struct {
        float ml, mt;
        bool visible; // the stored place can be seen
    } cases[] = {{1000, 1000, true}, {1007, 993, true}, {0, 0, true},
                 {99999999999999.0f, 99999999999999.0f, false}, {-99999999999999.0f, 1000, false}, {-200000, -200000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ml);
        Prepare([&](Settings& s) {
            s.Ml = c.ml;
            s.Mt = c.mt;
        });
        ScriptedMsgBox none;
        Start();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.intersects(frm->frameGeometry()));
        if (c.visible) {
            EXPECT_EQ(frm->pos(), QPoint(PxX(c.ml), PxY(c.mt)));
        }
        const QPoint placed = frm->pos();
        Child<QAction>(frm.get(), "MnuQuite")->trigger();
        ASSERT_TRUE(frm->Ended());
        const Settings s = SettingsOnDisk();
        if (c.visible) {
            EXPECT_EQ(s.Ml, c.ml);
            EXPECT_EQ(s.Mt, c.mt);
        } else {
            EXPECT_EQ(s.Ml, TwX(placed.x()));
            EXPECT_EQ(s.Mt, TwY(placed.y()));
        }
        frm.reset();
    }
}

TEST_F(StartupTest, ExitDialogForAChangedLibrary) {
    const struct {
        const char* name;
        int option;  // -1: Cancel
        bool saved, ended;
    } cases[] = {
        {"save, then end", 1, true, true},
        {"end without saving", 0, false, true},
        {"cancel", -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = AppState{};
        Prepare([](Settings& s) { s.FoodFileSave = 1; });
        ScriptedMsgBox none;
        Start();
        EditLibrary();
        state.SekkeiChanged = true; // not mentioned when the library changed too
        bool shown = false;
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<frmEnd*>(w);
            ASSERT_NE(d, nullptr);
            shown = true;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Zkt Win32 の終了"));
            EXPECT_EQ(Child<QLabel>(d, "lblEnd")->text(), QStringLiteral("次の方法で終了してもよろしいですか？"));
            EXPECT_EQ(Child<QLabel>(d, "lblHidden")->text(), QString());
            EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(1))->isVisible());
            EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(0))->isVisible());
            EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(1))->isChecked()) << "saving is the default";
            EXPECT_TRUE(Child<QPushButton>(d, "cmdOk")->isDefault());
            if (c.option < 0) {
                Child<QPushButton>(d, "cmdCancel")->click();
                return;
            }
            Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(c.option))->setChecked(true);
            Child<QPushButton>(d, "cmdOk")->click();
        });
        Child<QAction>(frm.get(), "MnuQuite")->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(frm->Ended(), c.ended);
        EXPECT_EQ(frm->isVisible(), !c.ended);
        EXPECT_EQ(state.FoodChanged, !c.ended);
        EXPECT_EQ(state.SekkeiChanged, !c.ended);
        EXPECT_EQ(QFileInfo(FoodPath()).size() > 0, c.saved);
        frm.reset();
        Put(FoodPath(), "");
    }
}

TEST_F(StartupTest, NoTextIsCutOff) {
    Prepare([](Settings& s) { s.FoodFileSave = 1; });
    ScriptedMsgBox none;
    Start();
    for (QWidget* w : frm->centralWidget()->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
        }
    }
    for (bool food : {true, false}) {
        state.FoodChanged = food;
        state.SekkeiChanged = !food;
        frmEnd d(state, *frm);
        d.show();
        ExpectTextsFit(&d);
    }
    state.SekkeiChanged = false;
}

TEST_F(StartupTest, ExitDialogForAnUnsavedDesignOnly) {
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "ok");
        state = AppState{};
        Prepare();
        const std::string design = Get(File(QStringLiteral("Sekkei.zkp")));
        ScriptedMsgBox none;
        Start();
        state.SekkeiChanged = true;
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<frmEnd*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(Child<QLabel>(d, "lblEnd")->text(), QStringLiteral("設計内容を保存していません。"));
            EXPECT_EQ(Child<QLabel>(d, "lblHidden")->text(), QStringLiteral("このまま終了してもよろしいですか？"));
            EXPECT_FALSE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(0))->isVisible());
            EXPECT_FALSE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(1))->isVisible());
            EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(0))->isChecked());
            Child<QPushButton>(d, cancel ? "cmdCancel" : "cmdOk")->click();
        });
        frm->close(); // the close box takes the same way
        EXPECT_EQ(frm->Ended(), !cancel);
        EXPECT_EQ(frm->isVisible(), cancel);
        EXPECT_EQ(state.SekkeiChanged, cancel);
        EXPECT_EQ(Get(File(QStringLiteral("Sekkei.zkp"))), design) << "the design is never saved at exit";
        frm.reset();
    }
}

TEST_F(StartupTest, CloseBoxWithNothingUnsavedEnds) {
    Prepare([](Settings& s) { s.FoodFileSave = 1; });
    ScriptedMsgBox none;
    Start();
    QCloseEvent e;
    QApplication::sendEvent(frm.get(), &e);
    EXPECT_TRUE(frm->Ended());
    EXPECT_EQ(QFileInfo(FoodPath()).size(), 0) << "FoodFileSave 1 never saves by itself";
}

// The exit creates the missing file only when the user put something into the library: a
// path the settings name wrongly must not become a real, empty library.
TEST_F(StartupTest, MissingFeedFileStartsEmptyAndSaysWhich) {
    const QString missing = File(QStringLiteral("無い.zkf"));
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        state = AppState{};
        Prepare([&](Settings& s) { s.FoodFile = StdStr(missing); });
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, QStringLiteral("飼料成分ファイルが見つかりません。\r") + missing +
                                QStringLiteral("\r飼料の登録がない状態で始めます。"));
        Start();
        EXPECT_TRUE(frm->isVisible());
        EXPECT_TRUE(state.FoodTable[1].FoodName.empty());
        if (changed) EditLibrary();
        Child<QAction>(frm.get(), "MnuQuite")->trigger();
        EXPECT_TRUE(frm->Ended());
        EXPECT_EQ(QFileInfo::exists(missing), changed);
        frm.reset();
    }
}

TEST_F(StartupTest, UnreadableFeedFileIsNeverSavedOver) {
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        const char* why;
    } cases[] = {
        {"not a feed file", [](const QString& p) { Put(p, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
         "3 行目に文字でないバイト (NUL) があります。テキストのファイルではありません。"},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, "通常のファイルではないか、読む権限がありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = AppState{};
        const QString path = File(QStringLiteral("%1.zkf").arg(QString::fromUtf8(c.name)));
        c.make(path);
        Prepare([&](Settings& s) { s.FoodFile = StdStr(path); });
        const bool isFile = QFileInfo(path).isFile();
        const std::string before = isFile ? Get(path) : std::string();
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, QStringLiteral("飼料成分ファイルを読み込めません。\r") + path + QLatin1Char('\r') +
                                QString::fromUtf8(c.why) + QStringLiteral("\r飼料の登録がない状態で始めます。"));
        Start();
        Child<QAction>(frm.get(), "MnuQuite")->trigger(); // FoodFileSave 0, but only an empty stand-in to save
        EXPECT_TRUE(frm->Ended());
        EXPECT_EQ(QFileInfo(path).isFile(), isFile);
        if (isFile) {
            EXPECT_EQ(Get(path), before);
        }
        frm.reset();
    }
}

namespace {

// The careful user's library: twelve feeds, and in the fifth line a DM typed with the
// letter O for its last zero.
std::string TwelveFeedsOneDmWithALetterO() {
    std::string text;
    for (int code = 1; code <= 12; ++code) {
        const std::string name = code == 5 ? "配合飼料" : "飼料" + std::to_string(code);
        text += "\"" + name + "\"," + (code == 5 ? "88.3O" : "88") + ",14,11,72,3.2,2.6,.5,.4,8,12,20,62\r\n";
    }
    return *EncodeCp932(text);
}

const QString kWhereO = QStringLiteral("5 行目（5 番目の飼料「配合飼料」）の DM「88.3O」が数値ではありません。");

QString NotReadQuestion(const QString& path, const QString& why, const QString& backup) {
    return QStringLiteral("飼料成分ファイルを読み込めなかったため、\r今の飼料成分はこのファイルの内容ではありません。\r") + path +
           QLatin1Char('\r') + why + QStringLiteral("\r\rこのファイルを今の飼料成分で置き換えますか？\r"
                                                   "元のファイルは次の名前で残します。\r") +
           backup;
}

} // namespace

// The file is refused whole, the message says where, and after one feed is added the exit
// asks before the one feed replaces the twelve: No keeps the file as it was (the exit
// dialog then offers to end without saving), Yes keeps it beside the new one as a backup.
TEST_F(StartupTest, FeedFileWithOneBadCharacterIsNeverReplacedSilently) {
    const std::string twelve = TwelveFeedsOneDmWithALetterO();
    const QString bak = FoodPath() + QStringLiteral(".bak");
    for (const int answer : {kIdNo, kIdYes}) {
        SCOPED_TRACE(answer == kIdYes ? "Yes" : "No");
        state = AppState{};
        Put(FoodPath(), twelve);
        Prepare();
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, QStringLiteral("飼料成分ファイルを読み込めません。\r") + FoodPath() + QLatin1Char('\r') +
                                kWhereO + QStringLiteral("\r飼料の登録がない状態で始めます。"));
        Start();
        EXPECT_TRUE(state.FoodTable[1].FoodName.empty());
        EditLibrary(); // one feed added in the editor

        boxes.Answer(answer, NotReadQuestion(FoodPath(), kWhereO, bak));
        bool endDialog = false;
        if (answer == kIdNo) {
            WhenModal([&](QWidget* w) {
                auto* d = qobject_cast<frmEnd*>(w);
                ASSERT_NE(d, nullptr);
                endDialog = true;
                EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(0))->isChecked());
                EXPECT_EQ(Child<QLabel>(d, "lblHidden")->text(), QStringLiteral("飼料成分ファイルは更新していません。"));
                ExpectTextsFit(d);
                Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(0))->setChecked(true);
                Child<QPushButton>(d, "cmdOk")->click();
            });
        }
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_X));
        EXPECT_TRUE(frm->Ended());
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[1].style, kMbYesNo | kMbExclamation | kMbDefButton2) << "Enter alone keeps the file";
        EXPECT_EQ(boxes.Boxes()[1].title, QStringLiteral("成分ファイル更新"));
        if (answer == kIdNo) {
            EXPECT_TRUE(endDialog);
            EXPECT_EQ(Get(FoodPath()), twelve);
            EXPECT_FALSE(QFileInfo::exists(bak));
        } else {
            EXPECT_EQ(Get(bak), twelve);
            FoodTable saved;
            ASSERT_EQ(ReadFoodFile(StdStr(FoodPath()), saved), FileStatus::Ok);
            EXPECT_EQ(saved[1].FoodName, "テスト飼料");
            EXPECT_TRUE(saved[2].FoodName.empty());
        }
        frm.reset();
        QFile::remove(bak);
    }
}

// The File menu's save asks the same, once: after the first replacement the file is the
// library's own. An earlier backup is never replaced by a later one.
TEST_F(StartupTest, SavingOverAFeedFileThatWasNotReadAsksOnceAndKeepsEveryBackup) {
    const std::string twelve = TwelveFeedsOneDmWithALetterO();
    Put(FoodPath(), twelve);
    Put(FoodPath() + QStringLiteral(".bak"), "an older backup");
    Prepare();
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk);
    Start();
    EditLibrary();
    const QString update = QStringLiteral("飼料成分ファイルを更新します。");
    const QString bak2 = FoodPath() + QStringLiteral(".bak2");
    boxes.Answer(kIdOk, update).Answer(kIdNo, NotReadQuestion(FoodPath(), kWhereO, bak2));
    Child<QAction>(frm.get(), "MnuWriteFood")->trigger();
    EXPECT_EQ(Get(FoodPath()), twelve);
    EXPECT_TRUE(state.FoodChanged);
    boxes.Answer(kIdOk, update).Answer(kIdYes, NotReadQuestion(FoodPath(), kWhereO, bak2));
    Child<QAction>(frm.get(), "MnuWriteFood")->trigger();
    EXPECT_EQ(Get(bak2), twelve);
    EXPECT_EQ(Get(FoodPath() + QStringLiteral(".bak")), "an older backup");
    EXPECT_FALSE(state.FoodChanged);
    boxes.Answer(kIdOk, update); // and nothing more
    Child<QAction>(frm.get(), "MnuWriteFood")->trigger();
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    EXPECT_TRUE(frm->Ended());
    EXPECT_FALSE(QFileInfo::exists(FoodPath() + QStringLiteral(".bak3")));
    EXPECT_EQ(boxes.Boxes().size(), 6u);
}

// The settings dialog may make a file that could not be read the file in use (its OK takes
// the name it was given). The library in memory is then never written over that file
// without a question: unchanged, it is not written at all.
TEST_F(StartupTest, AFeedFileInUseThatWasNeverReadIsNotWrittenOverWithoutAsking) {
    const std::string twelve = TwelveFeedsOneDmWithALetterO();
    const QString named = File(QStringLiteral("named.zkf"));
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "library changed" : "library unchanged");
        state = AppState{};
        Put(named, twelve);
        Prepare();
        ScriptedMsgBox boxes;
        Start();
        state.CurrentFoodFile = StdStr(named); // as the settings dialog's OK leaves it
        if (changed) {
            EditLibrary();
            boxes.Answer(kIdYes, NotReadQuestion(named, kWhereO, named + QStringLiteral(".bak")));
        }
        Child<QAction>(frm.get(), "MnuQuite")->trigger();
        EXPECT_TRUE(frm->Ended());
        EXPECT_EQ(QFileInfo::exists(named + QStringLiteral(".bak")), changed);
        if (changed) {
            EXPECT_EQ(Get(named + QStringLiteral(".bak")), twelve);
        } else {
            EXPECT_EQ(Get(named), twelve);
        }
        frm.reset();
        QFile::remove(named + QStringLiteral(".bak"));
    }
}

// A feed file that reads, but not whole: the user is told once what is lost and where; the
// exit keeps the file beside the new one, and asks first when the new one holds fewer
// feeds (No leaves the file as it was and ends). Replaced once, the file reads whole.
TEST_F(StartupTest, FeedFileReadNotWholeIsToldAndKeptBeforeItIsReplaced) {
    const QString bak = FoodPath() + QStringLiteral(".bak");
    for (const LossyFeedFile& c : LossyFeedFiles()) {
        const bool fewer = c.feedsWritten < c.feedsInFile;
        for (const int answer : fewer ? std::vector<int>{kIdNo, kIdYes} : std::vector<int>{kIdYes}) {
            SCOPED_TRACE(std::string(c.name) + (answer == kIdYes ? ", Yes" : ", No"));
            state = AppState{};
            QFile::remove(bak);
            Put(FoodPath(), c.bytes);
            Prepare();
            const QString told = QString::fromUtf8(c.told);
            ScriptedMsgBox boxes;
            boxes.Answer(kIdOk, QStringLiteral("飼料成分ファイルを読み込みましたが、次のものはファイルのとおりには残りません。\r") +
                                    FoodPath() + QLatin1Char('\r') + told +
                                    QStringLiteral("\rファイルにある飼料 %1 件のうち、保存されるのは %2 件です。\r\r"
                                                   "初めて保存するときに、元のファイルを次の名前で残します。\r")
                                        .arg(c.feedsInFile)
                                        .arg(c.feedsWritten) +
                                    bak);
            Start();
            const FoodTable read = state.FoodTable;
            if (fewer) {
                boxes.Answer(answer, QStringLiteral("飼料成分ファイルには飼料が %1 件ありますが、保存すると %2 件になります。\r")
                                             .arg(c.feedsInFile)
                                             .arg(c.feedsWritten) +
                                         FoodPath() + QLatin1Char('\r') + told +
                                         QStringLiteral("\r\rこのファイルを今の飼料成分で置き換えますか？\r"
                                                        "元のファイルは次の名前で残します。\r") +
                                         bak);
            }
            frm->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
            QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_X));
            EXPECT_TRUE(frm->Ended()) << "no exit dialog: the library did not change";
            ASSERT_EQ(boxes.Boxes().size(), fewer ? 2u : 1u);
            EXPECT_EQ(boxes.Boxes()[0].style, kMbExclamation);
            if (fewer) {
                EXPECT_EQ(boxes.Boxes()[1].style, kMbYesNo | kMbExclamation | kMbDefButton2);
            }
            if (answer == kIdNo) {
                EXPECT_EQ(Get(FoodPath()), c.bytes);
                EXPECT_FALSE(QFileInfo::exists(bak));
                frm.reset();
                continue;
            }
            EXPECT_EQ(Get(bak), c.bytes);
            std::string expected;
            ASSERT_EQ(FormatFoodFile(read, expected), FileStatus::Ok);
            EXPECT_EQ(Get(FoodPath()), expected);
            EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), c.feedsWritten);

            // The next start reads it whole and says nothing; no second backup is made.
            frm.reset();
            state = AppState{};
            Start();
            Child<QAction>(frm.get(), "MnuQuite")->trigger();
            EXPECT_TRUE(frm->Ended());
            EXPECT_EQ(boxes.Boxes().size(), fewer ? 2u : 1u);
            EXPECT_FALSE(QFileInfo::exists(FoodPath() + QStringLiteral(".bak2")));
            frm.reset();
        }
    }
}

// A shared, write-protected library: unchanged, it is not written and nothing is said; changed,
// the failed save says why and the exit dialog then offers to end without it first, so that
// Enter ends instead of failing again.
TEST_F(StartupTest, WriteProtectedFeedFileNeverMakesTheExitALoop) {
    const std::string two = FeedLine(*EncodeCp932("乾草")) + FeedLine(*EncodeCp932("稲わら"));
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        state = AppState{};
        Put(FoodPath(), two);
        ASSERT_EQ(::chmod(StdStr(FoodPath()).c_str(), 0444), 0);
        Prepare();
        ScriptedMsgBox boxes;
        Start();
        bool endDialog = false;
        if (changed) {
            EditLibrary();
            boxes.Answer(kIdOk, QStringLiteral("飼料成分ファイルを保存できません。\r") + FoodPath() +
                                    QStringLiteral("\rこのファイルは書込禁止（読み取り専用）です。"));
            WhenModal([&](QWidget* w) {
                auto* d = qobject_cast<frmEnd*>(w);
                ASSERT_NE(d, nullptr);
                endDialog = true;
                EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(0))->isChecked());
                EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(1))->isVisible());
                EXPECT_EQ(Child<QLabel>(d, "lblHidden")->text(), QStringLiteral("飼料成分ファイルは書込禁止です。"));
                ExpectTextsFit(d);
                Screenshot(d, QStringLiteral("frmEnd-read-only"));
                QTest::keyClick(d, Qt::Key_Return);
            });
        }
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_X));
        EXPECT_TRUE(frm->Ended());
        EXPECT_EQ(endDialog, changed);
        EXPECT_EQ(boxes.Boxes().size(), changed ? 1u : 0u);
        EXPECT_EQ(Get(FoodPath()), two);
        frm.reset();
        ASSERT_EQ(::chmod(StdStr(FoodPath()).c_str(), 0644), 0);
    }
}

// Saves killed half-way before this run leave temporaries of the files in use; they go at
// the start, and only those of the files in use, of the exact pattern.
TEST_F(StartupTest, StaleTemporariesOfTheFilesInUseGoAtStart) {
    Prepare();
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(3);
    const QStringList stale = {QStringLiteral("zkt_win.ini.zkt-Ab3xY9"), QStringLiteral("Food.zkf.zkt-000000"),
                               QStringLiteral("Sekkei.zkp.zkt-k1LLed")};
    const QStringList kept = {QStringLiteral("Sekkei.zkp.zkt-short"), QStringLiteral("Other.zkp.zkt-Ab3xY9")};
    for (const QStringList& names : {stale, kept})
        for (const QString& name : names) {
            Put(File(name), std::string(1000, 'x'));
            std::filesystem::last_write_time(StdStr(File(name)), old);
        }
    ScriptedMsgBox boxes;
    Start();
    for (const QString& name : stale) EXPECT_FALSE(QFileInfo::exists(File(name))) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(QFileInfo::exists(File(name))) << name.toStdString();
    EXPECT_EQ(QFileInfo(File(QStringLiteral("Sekkei.zkp"))).size(), 567000);
}

namespace {

QString EncodingLine(const char* told) {
    const QString e = QString::fromUtf8(told);
    return QStringLiteral("・このファイルは %1 で書かれているため、%1 として読み込みました。保存するとシフト JIS (CP932) で書き込みます。").arg(e);
}

const std::string kTwoFeeds = "\"配合飼料\",88,14,11,72,3.2,2.6,.5,.4,8,12,20,62\r\n\"乾草 ソ表\",86,7,4,50,2,1.8,.4,.2,30,35,60,40\r\n";

} // namespace

// Settings saved by an editor in each encoding, naming a real library by a Japanese path:
// read as saved, the library found, the user told once; the exit writes code page 932 and
// keeps the original. Binary bytes are an unreadable settings file, never rewritten, and
// the default feed file they leave in use is not created by the exit.
TEST_F(StartupTest, SettingsFileSavedByAnEditorInAnyEncoding) {
    const QString ini = File(QStringLiteral("zkt_win.ini"));
    const QString library = File(QStringLiteral("Food 飼料.zkf"));
    for (const SavedAs& e : EverySaving()) {
        SCOPED_TRACE(e.name);
        state = AppState{};
        for (const QString& f : QDir(Dir()).entryList(QDir::Files)) QFile::remove(File(f));
        Put(library, *EncodeCp932(kTwoFeeds));
        ASSERT_EQ(MakeSekkeiFile(StdStr(File(QStringLiteral("Sekkei.zkp")))), FileStatus::Ok);
        Settings saved = FirstRunSettings(StdStr(Dir()));
        saved.FoodFile = StdStr(library);
        saved.DefaultCow.BW = 480;
        FileStatus st;
        const std::string original = SavedBytes(e.as, *DecodeCp932(FormatSettings(saved, st)));
        Put(ini, original);
        const bool binary = e.as == Saved::Binary, cp932 = e.as == Saved::Cp932;
        ScriptedMsgBox boxes;
        if (binary) {
            boxes.Answer(kIdOk, QStringLiteral("設定ファイルを読み込めません。\r") + ini +
                                    QStringLiteral("\r初期値で始めます。設定ファイルは書き換えません。"));
            boxes.Answer(kIdOk, QStringLiteral("飼料成分ファイルが見つかりません。\r") + FoodPath() +
                                    QStringLiteral("\r飼料の登録がない状態で始めます。"));
        } else if (!cp932) {
            boxes.Answer(kIdOk, QStringLiteral("設定ファイルを読み込みました。\r") + ini + QLatin1Char('\r') +
                                    EncodingLine(e.told) +
                                    QStringLiteral("\r\r初めて保存するときに、元のファイルを次の名前で残します。\r") + ini +
                                    QStringLiteral(".bak"));
        }
        Start();
        EXPECT_EQ(state.Cow.BW, binary ? 500 : 480);
        if (!binary) {
            EXPECT_EQ(state.CurrentFoodFile, StdStr(library));
            EXPECT_EQ(state.CurUserName, "ユーザー");
            EXPECT_EQ(state.FoodTable[1].FoodName, "配合飼料");
        }
        Child<QAction>(frm.get(), "MnuQuite")->trigger();
        EXPECT_TRUE(frm->Ended());
        EXPECT_EQ(QFileInfo::exists(ini + QStringLiteral(".bak")), !binary && !cp932);
        if (binary) {
            EXPECT_EQ(Get(ini), original);
            EXPECT_FALSE(QFileInfo::exists(FoodPath())) << "the exit creates no file the user never had";
        } else {
            EXPECT_EQ(Get(ini), FormatSettings(state.Settings, st));
            EXPECT_EQ(SettingsOnDisk().FoodFile, StdStr(library));
            if (!cp932) {
                EXPECT_EQ(Get(ini + QStringLiteral(".bak")), original);
            }
        }
        EXPECT_EQ(Get(library), *EncodeCp932(kTwoFeeds));
        frm.reset();
    }
}

// A character code page 932 cannot hold is never made "?" without a word: the message says
// which line, and the original stays beside the rewritten file.
TEST_F(StartupTest, SettingsCharacterThatCodePage932CannotHoldIsTold) {
    Prepare();
    const QString ini = File(QStringLiteral("zkt_win.ini"));
    std::string text = *DecodeCp932(Get(ini));
    text.replace(text.find("ユーザー"), std::string("ユーザー").size(), "牛🐄");
    Put(ini, text);
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("設定ファイルを読み込みました。\r") + ini + QLatin1Char('\r') + EncodingLine("UTF-8") +
                            QStringLiteral("\r・2 行目にシフト JIS (CP932) で保存できない文字があり、「?」に置き換えました。"
                                           "\r\r初めて保存するときに、元のファイルを次の名前で残します。\r") +
                            ini + QStringLiteral(".bak"));
    Start();
    EXPECT_EQ(state.CurUserName, "牛?");
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    EXPECT_TRUE(frm->Ended());
    EXPECT_EQ(Get(ini + QStringLiteral(".bak")), text);
    EXPECT_EQ(SettingsOnDisk().UserName, "牛?");
}

// A feed file saved by an editor in each encoding: its names read whole, the user told once;
// the exit writes code page 932 and keeps the original. Binary bytes are refused and left.
TEST_F(StartupTest, FeedFileSavedByAnEditorInAnyEncoding) {
    const QString bak = FoodPath() + QStringLiteral(".bak");
    for (const SavedAs& e : EverySaving()) {
        SCOPED_TRACE(e.name);
        state = AppState{};
        QFile::remove(bak);
        const std::string original = SavedBytes(e.as, kTwoFeeds);
        Put(FoodPath(), original);
        Prepare();
        const bool binary = e.as == Saved::Binary, cp932 = e.as == Saved::Cp932;
        ScriptedMsgBox boxes;
        if (binary) {
            boxes.Answer(kIdOk);
        } else if (!cp932) {
            boxes.Answer(kIdOk, QStringLiteral("飼料成分ファイルを読み込みましたが、次のものはファイルのとおりには残りません。\r") +
                                    FoodPath() + QLatin1Char('\r') + EncodingLine(e.told) +
                                    QStringLiteral("\rファイルにある飼料 2 件のうち、保存されるのは 2 件です。\r\r"
                                                   "初めて保存するときに、元のファイルを次の名前で残します。\r") +
                                    bak);
        }
        Start();
        if (binary) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("飼料成分ファイルを読み込めません。\r") + FoodPath()));
        } else {
            EXPECT_EQ(state.FoodTable[1].FoodName, "配合飼料");
            EXPECT_EQ(state.FoodTable[2].FoodName, "乾草 ソ表");
        }
        Child<QAction>(frm.get(), "MnuQuite")->trigger();
        EXPECT_TRUE(frm->Ended());
        EXPECT_EQ(Get(FoodPath()), binary ? original : *EncodeCp932(kTwoFeeds));
        EXPECT_EQ(QFileInfo::exists(bak), !binary && !cp932);
        if (!binary && !cp932) {
            EXPECT_EQ(Get(bak), original);
        }
        frm.reset();
    }
}

TEST_F(StartupTest, FeedFileThatCannotBeSavedAtExitIsNotLostSilently) {
    const QString folder = File(QStringLiteral("data"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Food.zkf");
    Put(path, "");
    Prepare([&](Settings& s) { s.FoodFile = StdStr(path); });
    ScriptedMsgBox boxes;
    Start();
    QDir(folder).removeRecursively(); // the folder went away while the program ran
    const QString failed = QStringLiteral("飼料成分ファイルを保存できません。\r") + path;

    // The save fails; the exit dialog then offers to retry, to end without it, or to go back.
    boxes.Answer(kIdOk, failed);
    WhenModal([](QWidget* w) { Child<QPushButton>(w, "cmdCancel")->click(); });
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    EXPECT_FALSE(frm->Ended());
    EXPECT_TRUE(frm->isVisible());

    // Trying again from the dialog fails too and keeps the dialog open; then end without it,
    // which the dialog offers first after a failed save.
    boxes.Answer(kIdOk, failed).Answer(kIdOk, failed);
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<frmEnd*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(0))->isChecked());
        EXPECT_EQ(Child<QLabel>(d, "lblHidden")->text(), QStringLiteral("飼料成分ファイルを保存できません。"));
        ExpectTextsFit(d);
        Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(1))->setChecked(true);
        Child<QPushButton>(d, "cmdOk")->click();
        EXPECT_TRUE(d->isVisible());
        Child<QRadioButton>(d, QStringLiteral("optEnd(%1)").arg(0))->setChecked(true);
        Child<QPushButton>(d, "cmdOk")->click();
    });
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    EXPECT_TRUE(frm->Ended());
    EXPECT_EQ(boxes.Boxes().size(), 3u);
}

TEST_F(StartupTest, SettingsFileThatCannotBeWrittenAtExitIsReportedAndTheProgramEnds) {
    Prepare();
    ScriptedMsgBox boxes;
    Start();
    const QString ini = File(QStringLiteral("zkt_win.ini"));
    QFile::remove(ini);
    QDir().mkpath(ini);
    boxes.Answer(kIdOk, QStringLiteral("設定ファイルを保存できません。\r") + ini);
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    EXPECT_TRUE(frm->Ended());
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(StartupTest, UnreadableSettingsFileIsLeftAlone) {
    const QString ini = File(QStringLiteral("zkt_win.ini"));
    QDir().mkpath(ini);
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("設定ファイルを読み込めません。\r") + ini +
                            QStringLiteral("\r初期値で始めます。設定ファイルは書き換えません。"));
    boxes.Answer(kIdOk); // and the default feed file is not there either
    Start();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(state.Cow.BW, 500);
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    EXPECT_TRUE(frm->Ended());
    EXPECT_TRUE(QFileInfo(ini).isDir()) << "neither replaced by defaults nor reported again";
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

namespace {

// A modeless view that keeps its position in the settings as it closes, as the graph does.
class View final : public QWidget {
public:
    explicit View(Settings& s) : m_s(s) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        m_s.Gt = 1234;
        m_s.Gl = 567;
        e->accept();
    }

private:
    Settings& m_s;
};

} // namespace

TEST_F(StartupTest, OpenViewsStoreTheirPositionsBeforeTheSettingsAreWritten) {
    Prepare();
    ScriptedMsgBox none;
    Start();
    View graph(state.Settings);
    graph.show();
    frm->AddView(&graph);
    Child<QAction>(frm.get(), "MnuQuite")->trigger();
    EXPECT_FALSE(graph.isVisible());
    const Settings s = SettingsOnDisk();
    EXPECT_EQ(s.Gt, 1234);
    EXPECT_EQ(s.Gl, 567);
}

// An installed program's folder cannot be written: its first run keeps the settings and the
// data files in the user's data directory, the next start finds them there, and the about
// box names the directory in use. A folder that can be written keeps them as before.
TEST_F(StartupTest, ReadOnlyProgramDirectoryKeepsTheFilesInTheUsersDataDirectory) {
    const QString xdg = File(QStringLiteral("xdg"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        const QString program = File(writable ? QStringLiteral("copied") : QStringLiteral("installed"));
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QFile::setPermissions(program, writable ? QFile::Permissions(0x7755) : QFile::Permissions(0x5555)));
        const QString data = writable ? program : xdg + QStringLiteral("/zkt");
        state = AppState{};
        {
            ScriptedMsgBox boxes;
            boxes.Answer(kIdOk, kWelcome);
            frm = Main(state, program);
            ASSERT_NE(frm, nullptr);
        }
        EXPECT_EQ(QDir(data).entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("Food.zkf"), QStringLiteral("Sekkei.zkp"), QStringLiteral("zkt_win.ini")}));
        EXPECT_EQ(state.CurrentFoodFile, StdStr(data + QStringLiteral("/Food.zkf")));
        EXPECT_EQ(QFileInfo::exists(xdg), !writable);
        WhenModal([&](QWidget* d) {
            auto* where = Child<QLabel>(d, "LblDataDir");
            EXPECT_EQ(where->toolTip(), data);
            EXPECT_TRUE(where->text().startsWith(QStringLiteral("データの保存先:\n"))) << where->text().toStdString();
            EXPECT_TRUE(where->accessibleName().endsWith(data));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        Child<QAction>(frm.get(), "MnuAbout")->trigger();
        QuitMovedAndStartAgain(program);
        frm.reset();
        QFile::setPermissions(program, QFile::Permissions(0x7755));
    }
    qunsetenv("XDG_DATA_HOME");
}

// An installed program's folder that cannot be written but holds its settings and files
// (an administrator's set-up): the settings are read from there, no first-run prompt comes,
// and what cannot be written there goes to the user's data directory once, seeded from
// them. The next start reads the data directory's settings; the program folder is never
// changed.
TEST_F(StartupTest, ReadOnlyProgramDirectoryWithItsSettingsIsReadAndSeedsTheDataDirectory) {
    const QString xdg = File(QStringLiteral("xdg"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
    const QString program = File(QStringLiteral("installed"));
    const QString data = xdg + QStringLiteral("/zkt");
    ASSERT_TRUE(QDir().mkpath(program));
    Settings shipped = FirstRunSettings(StdStr(program));
    shipped.UserName = "畜産組合";
    shipped.DefaultCow.BW = 450;
    FoodTable feeds;
    feeds[1].FoodName = "乾草";
    feeds[2].FoodName = "ふすま";
    for (int code : {1, 2})
        for (int i = 1; i <= kFoodValues; ++i) feeds[code].FoodValue[i] = 10.0f * i;
    ASSERT_EQ(WriteSettings(StdStr(program), shipped), FileStatus::Ok);
    ASSERT_EQ(WriteFoodFile(shipped.FoodFile, feeds), FileStatus::Ok);
    ASSERT_EQ(MakeSekkeiFile(shipped.SekkeiFile), FileStatus::Ok);
    ASSERT_TRUE(QFile::setPermissions(QStr(shipped.SekkeiFile), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::Permissions(0x5555)));
    const auto listing = [](const QString& dir) {
        QStringList out;
        for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files, QDir::Name))
            out << f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ') +
                       f.lastModified().toString(Qt::ISODateWithMs);
        return out;
    };
    const QStringList before = listing(program);

    {
        ScriptedMsgBox none; // no first-run prompt, no message
        frm = Main(state, program);
        ASSERT_NE(frm, nullptr);
    }
    EXPECT_EQ(state.Settings.UserName, "畜産組合");
    EXPECT_EQ(state.Cow.BW, 450);
    EXPECT_EQ(state.FoodTable[2].FoodName, "ふすま");
    EXPECT_EQ(QDir(data).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Food.zkf"), QStringLiteral("Sekkei.zkp"), QStringLiteral("zkt_win.ini")}));
    EXPECT_EQ(state.CurrentFoodFile, StdStr(data + QStringLiteral("/Food.zkf")));
    EXPECT_EQ(state.CurrentSekkeiFile, StdStr(data + QStringLiteral("/Sekkei.zkp")));
    EXPECT_EQ(Get(QStr(state.CurrentFoodFile)), Get(QStr(shipped.FoodFile)));
    Settings seeded;
    ASSERT_EQ(ReadSettings(StdStr(data), seeded), SettingsRead::Read);
    EXPECT_EQ(seeded.UserName, "畜産組合");
    EXPECT_EQ(seeded.FoodFile, state.CurrentFoodFile);
    QuitMovedAndStartAgain(program); // the data directory's settings, written at exit
    EXPECT_EQ(state.FoodTable[1].FoodName, "乾草");
    frm.reset();
    EXPECT_EQ(listing(program), before) << "the program folder is never written";
    QFile::setPermissions(program, QFile::Permissions(0x7755));
    qunsetenv("XDG_DATA_HOME");
}

// Cancelling the first-run prompt of an installed program creates nothing, not even the
// data directory.
TEST_F(StartupTest, FirstRunCancelledInAReadOnlyProgramDirectoryCreatesNoDataDirectory) {
    const QString xdg = File(QStringLiteral("xdg"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
    const QString program = File(QStringLiteral("installed"));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::Permissions(0x5555)));
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdCancel, kWelcome);
        EXPECT_EQ(Main(state, program), nullptr);
    }
    EXPECT_FALSE(QFileInfo::exists(xdg));
    EXPECT_TRUE(QDir(program).isEmpty());
    EXPECT_FALSE(AnyWindowShown());
    QFile::setPermissions(program, QFile::Permissions(0x7755));
    qunsetenv("XDG_DATA_HOME");
}
