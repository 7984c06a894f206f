// SPDX-License-Identifier: MIT
#include "tests/support/GuiTest.h"
#include "ui/toolkit/Clipboard.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Help.h"
#include "ui/toolkit/LineDelegate.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Program.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Style.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QClipboard>
#include <QMimeData>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <climits>
#include <memory>
#include <utility>
#include <vector>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

using namespace zkt;
using namespace zkt::test;

TEST(Twips, ConversionsFollowTheScreen) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    ASSERT_EQ(TwipsPerPixelX(), std::lround(1440 / dpi));
    ASSERT_EQ(TwipsPerPixelX(), 15) << "the cases below are for 96 dpi";
    EXPECT_EQ(PxX(700), 47);   // 46.67 rounds up
    EXPECT_EQ(PxX(1200), 80);
    EXPECT_EQ(PxY(15), 1);
    EXPECT_EQ(PxY(7), 0);
    EXPECT_EQ(TwX(3), 45);
    EXPECT_EQ(TwipsRect(120, 540, 5590, 2310), QRect(8, 36, 373, 154));
    EXPECT_EQ(ScreenWidthTwips(), 15.0 * QGuiApplication::primaryScreen()->geometry().width());
    // Outer sizes lose the usual frame: 3-pixel borders and a caption bar.
    EXPECT_EQ(ClientSizeOfOuterTwips(8760, 5565, FrameKind::Fixed), QSize(578, 346));
    EXPECT_EQ(ClientSizeOfOuterTwips(3930, 2085, FrameKind::ToolWindow), QSize(256, 117));
    EXPECT_EQ(ClientSizeOfOuterTwips(2985, 1485, FrameKind::None), QSize(199, 99));
    EXPECT_GT(VScrollBarWidth(), 0);
}

TEST(Twips, ConversionsSaturate) {
    EXPECT_EQ(PxX(99999999999999.0), 16777215);
    EXPECT_EQ(PxY(-1e300), -16777215);
    EXPECT_EQ(PxX(std::nan("")), 0);
    EXPECT_EQ(TwX(2000000000), INT_MAX);
    EXPECT_EQ(TwY(-2000000000), INT_MIN);
}

// A window nobody planned for fails the test at once, naming itself, and is closed, so
// the run goes on instead of waiting for the time-out.
TEST(ModalGuard, UnplannedModalWindowFailsAndCloses) {
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog d;
            d.setObjectName(QStringLiteral("StrayDialog"));
            d.setWindowTitle(QStringLiteral("迷子"));
            EXPECT_EQ(d.exec(), QDialog::Rejected);
        },
        "StrayDialog");
    EXPECT_NONFATAL_FAILURE(ShowQtMsgBox(QStringLiteral("誰も答えない"), kMbYesNo, kAppTitle), "QMessageBox");
    // A planned one is left to its test.
    QDialog planned;
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    EXPECT_EQ(planned.exec(), QDialog::Accepted);
}

TEST(Fonts, TheNamedFontsAreTheIpaFonts) {
    const QFontInfo gothic(ToolkitFont(kGothic, 9));
    EXPECT_EQ(gothic.family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(ToolkitFont(kPGothic, 9)).family(), QStringLiteral("IPAPGothic"));
    // The fixed-pitch font lines up half- and full-width characters in columns.
    const QFontMetrics m(ToolkitFont(kGothic, 9));
    EXPECT_EQ(2 * m.horizontalAdvance(QLatin1Char('0')), m.horizontalAdvance(QStringLiteral("要")));
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("IPAPGothic"));
}

// The icon is drawn only when asked for, and then as the five pictures it always was.
TEST(Program, WindowIconIsTheCowInFiveSizes) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    for (int size : {16, 32, 128})
        EXPECT_EQ(icon.pixmap(size).toImage(), CowPicture(size).toImage()) << size;
    EXPECT_EQ(icon.pixmap(24).size(), QSize(24, 24)) << "a size between is made from the next one up";
}

TEST(Program, DirectoryAndDate) {
    EXPECT_EQ(ProgramDir(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(ProgramDir().endsWith(QLatin1Char('/')));
    const QString today = Today();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$")).match(today).hasMatch()) << today.toStdString();
    EXPECT_EQ(QDate::fromString(today, QStringLiteral("yyyy/MM/dd")), QDate::currentDate());
}

namespace {

// Sets an environment variable for the test's life (unset when `value` is null), then puts
// the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value) qputenv(name, value);
        else qunsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }
    Q_DISABLE_COPY_MOVE(ScopedEnv)

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class DataDirTest : public GuiDirTest {};

// The settings stay in the program directory while its user may create files there; else
// they go to the user's data directory, with $XDG_DATA_HOME taken only as an absolute path.
// Naming it creates nothing: the first run does, once the user has agreed. Root may write
// anywhere, but a read-only folder is read-only for it too.
TEST_F(DataDirTest, ProgramDirectoryWhileWritableElseTheUsersDataDirectory) {
    const QString home = QDir::homePath() + QStringLiteral("/.local/share/zkt");
    const QString xdg = File(QStringLiteral("xdg"));
    const QByteArray xdgBytes = QFile::encodeName(xdg);
    const struct {
        const char* name;
        int mode; // of the program directory; -1: it does not exist
        const char* xdgDataHome;
        QString expected; // empty: the program directory
    } cases[] = {
        {"writable", 0755, "/set/but/not/used", QString()},
        {"read-only", 0555, xdgBytes.constData(), xdg + QStringLiteral("/zkt")},
        {"read-only, XDG_DATA_HOME unset", 0555, nullptr, home},
        {"read-only, XDG_DATA_HOME empty", 0555, "", home},
        {"read-only, XDG_DATA_HOME relative", 0555, "data", home},
        {"writable only by its group and others", 0577, xdgBytes.constData(), xdg + QStringLiteral("/zkt")},
        {"missing", -1, xdgBytes.constData(), xdg + QStringLiteral("/zkt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = File(QStringLiteral("bin"));
        if (c.mode >= 0) {
            ASSERT_TRUE(QDir().mkpath(program));
            ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), c.mode), 0);
        }
        const ScopedEnv env("XDG_DATA_HOME", c.xdgDataHome);
        const QString expected = c.expected.isEmpty() ? program : c.expected;
        EXPECT_EQ(DataDir(program), expected);
        EXPECT_FALSE(QFileInfo::exists(xdg)) << "not created by naming it";
        EXPECT_FALSE(QFileInfo::exists(home));
        ::chmod(QFile::encodeName(program).constData(), 0755);
        for (const QString& d : {program, xdg, home}) QDir(d).removeRecursively();
    }
}

// The real box: its buttons, icon, title and text, and the code each answer returns.
TEST(MsgBox, RealBoxButtonsIconsAndResults) {
    const struct {
        const char* name;
        int style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton click; // NoButton: press Escape
        int result;
    } cases[] = {
        {"OK", 0, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, kIdOk},
        {"OK by Escape", 0, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::NoButton, kIdOk},
        {"OK Cancel, OK", 1, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon, QMessageBox::Ok, kIdOk},
        {"OK Cancel, Cancel", 1, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon, QMessageBox::Cancel, kIdCancel},
        {"OK Cancel, Escape", 33, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question, QMessageBox::NoButton, kIdCancel},
        {"Yes No, Yes", 4 + 48, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, QMessageBox::Yes, kIdYes},
        {"Yes No, No", 4 + 32, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::No, kIdNo},
        {"stop", 16, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, kIdOk},
        {"information", 64, QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, kIdOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), kAppTitle);
            EXPECT_EQ(box->text(), QStringLiteral("一行目\n二行目"));
            EXPECT_EQ(box->standardButtons(), c.buttons);
            EXPECT_EQ(box->icon(), c.icon);
            if (c.click == QMessageBox::NoButton) QTest::keyClick(box, Qt::Key_Escape);
            else box->button(c.click)->click();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("一行目\r二行目"), c.style), c.result);
        EXPECT_TRUE(seen);
    }
}

// Enter alone chooses the default button: the first, or the second with style 256, for
// questions where the first answer would replace something.
TEST(MsgBox, EnterChoosesTheDefaultButton) {
    const struct {
        int style;
        int result;
    } cases[] = {
        {kMbYesNo | kMbExclamation, kIdYes},
        {kMbYesNo | kMbExclamation | kMbDefButton2, kIdNo},
        {kMbOkCancel, kIdOk},
        {kMbOkCancel | kMbDefButton2, kIdCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        EXPECT_EQ(MsgBox(QStringLiteral("置き換えますか？"), c.style), c.result);
    }
}

TEST(MsgBox, ButtonsSpeakJapanese) {
    WhenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("題名"));
        EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("本文"), kMbOkCancel, QStringLiteral("題名")), kIdCancel);
    WhenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
        EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("本文"), kMbYesNo), kIdYes);
}

TEST(FileDialog, FilterListsInQtForm) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"飼料成分ファイル(ZKF)|*.zkf|全てのファイル|*.*|",
         {QStringLiteral("飼料成分ファイル(ZKF) (*.zkf *.ZKF)"), QStringLiteral("全てのファイル (*)")}},
        {"設計ファイル(ZKP)|*.zkp", {QStringLiteral("設計ファイル(ZKP) (*.zkp *.ZKP)")}},
        {"二つ|*.a;*.B|", {QStringLiteral("二つ (*.a *.A *.B)")}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

namespace {

FileDialogOptions FoodFileDialog(const QString& dir, int flags) {
    FileDialogOptions o;
    o.DialogTitle = QStringLiteral("飼料成分ファイル");
    o.Filter = QStringLiteral("飼料成分ファイル(ZKF)|*.zkf|全てのファイル|*.*|");
    o.DefaultExt = QStringLiteral("zkf");
    o.FileName = dir + QStringLiteral("/Food.zkf");
    o.Flags = flags;
    return o;
}

// Types a name into Qt's own file dialog and presses Enter.
void TypeName(QWidget* w, const QString& name) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class FileDialogTest : public GuiDirTest {};

TEST_F(FileDialogTest, RealDialogAppendsTheExtensionAndReportsCancel) {
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("飼料成分ファイル"));
        EXPECT_EQ(dlg->nameFilters(), QtNameFilters(QStringLiteral("飼料成分ファイル(ZKF)|*.zkf|全てのファイル|*.*|")));
        EXPECT_EQ(dlg->directory().absolutePath(), Dir());
        TypeName(w, QStringLiteral("牧草"));
    });
    EXPECT_EQ(ShowFileDialog(FileDialogMode::Save, FoodFileDialog(Dir(), 2054)), File(QStringLiteral("牧草.zkf")));

    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ShowFileDialog(FileDialogMode::Save, FoodFileDialog(Dir(), 2054)), std::nullopt);
}

TEST_F(FileDialogTest, FileMustExistAndPathMustExist) {
    // An open dialog that needs an existing file does not take a name that is not there.
    bool warned = false;
    WhenModal([&](QWidget* w) {
        WhenModal([&](QWidget* warning) {
            warned = qobject_cast<QMessageBox*>(warning) != nullptr;
            qobject_cast<QDialog*>(warning)->reject();
        }, w);
        TypeName(w, QStringLiteral("ない.zkf"));
        EXPECT_TRUE(w->isVisible());
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(ShowFileDialog(FileDialogMode::Open, FoodFileDialog(Dir(), 4102)), std::nullopt);
    EXPECT_TRUE(warned);

    // A name in a folder that does not exist is refused with a message and the dialog comes back.
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk);
    WhenModal([&](QWidget* w) {
        TypeName(w, File(QStringLiteral("無い/x")));
        WhenModal([](QWidget* again) { qobject_cast<QDialog*>(again)->reject(); });
    });
    EXPECT_EQ(ShowFileDialog(FileDialogMode::Save, FoodFileDialog(Dir(), 2054)), std::nullopt);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("フォルダが見つかりません。")));
}

// The default extension as the callers give it ("ZKF") finds an existing file whatever the
// case of its extension, and a new file gets it in lower case, like the program's own files.
TEST_F(FileDialogTest, DefaultExtensionTakesAnExistingFileInAnyCaseAndNewFilesInLowerCase) {
    Put(File(QStringLiteral("Food.zkf")), "");
    Put(File(QStringLiteral("Old.ZKF")), "");
    Put(File(QStringLiteral("Mixed.Zkf")), "");
    Put(File(QStringLiteral("plain")), "");
    const struct {
        const char* name;
        FileDialogMode mode;
        int flags;
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"open, lower-case file", FileDialogMode::Open, 6150, "Food", "Food.zkf"},
        {"open, upper-case file", FileDialogMode::Open, 6150, "Old", "Old.ZKF"},
        {"open, mixed-case file", FileDialogMode::Open, 6150, "Mixed", "Mixed.Zkf"},
        {"open, extension typed in the other case", FileDialogMode::Open, 6150, "Food.ZKF", "Food.zkf"},
        {"open, a file without extension", FileDialogMode::Open, 6150, "plain", "plain"},
        {"save, a new name", FileDialogMode::Save, 2054, "牧草", "牧草.zkf"},
        {"save, a new name typed with the upper-case extension", FileDialogMode::Save, 2054, "新規.ZKF", "新規.zkf"},
        {"save, another extension", FileDialogMode::Save, 2054, "notes.txt", "notes.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogOptions o = FoodFileDialog(Dir(), c.flags);
        o.DefaultExt = QStringLiteral("ZKF");
        WhenModal([&](QWidget* w) { TypeName(w, QString::fromUtf8(c.typed)); });
        EXPECT_EQ(ShowFileDialog(c.mode, o), File(QString::fromUtf8(c.chosen)));
    }
    // Saving over an existing file in another case: Qt's own question comes for that file.
    FileDialogOptions o = FoodFileDialog(Dir(), 2054);
    o.DefaultExt = QStringLiteral("ZKF");
    QString asked;
    WhenModal([&](QWidget* w) {
        WhenModal([&](QWidget* question) {
            asked = qobject_cast<QMessageBox*>(question)->text();
            qobject_cast<QMessageBox*>(question)->button(QMessageBox::Yes)->click();
        }, w);
        TypeName(w, QStringLiteral("Old"));
    });
    EXPECT_EQ(ShowFileDialog(FileDialogMode::Save, o), File(QStringLiteral("Old.ZKF")));
    EXPECT_TRUE(asked.contains(QStringLiteral("Old.ZKF"))) << asked.toStdString();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Food.zkf"), QStringLiteral("Mixed.Zkf"), QStringLiteral("Old.ZKF"),
                                    QStringLiteral("plain")}));
}

// Nothing but a regular file leaves the dialog, and nothing is read to find out. Qt's own
// dialog reads each file's first bytes on the GUI thread to name its type in the detail view:
// a FIFO in the folder (or /proc/kmsg) hung the program there.
TEST_F(FileDialogTest, OnlyRegularFilesAreTakenAndNoneIsReadToListThem) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(File(QStringLiteral("pipe"))).constData(), 0644), 0);
    Put(File(QStringLiteral("Food.zkf")), "");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(File(QStringLiteral("zero.zkf"))).constData()), 0);
    QStringList typed = {QStringLiteral("pipe"), QStringLiteral("zero.zkf")};
    if (QFileInfo::exists(QStringLiteral("/proc/kmsg"))) typed << QStringLiteral("/proc/kmsg");
    ::alarm(60); // a dialog that waits on the FIFO ends the test here
    for (const QString& name : typed) {
        SCOPED_TRACE(name.toStdString());
        ScriptedMsgBox boxes;
        const QString path = name.startsWith(QLatin1Char('/')) ? name : File(name);
        boxes.Answer(kIdOk, QStringLiteral("通常のファイルではないため使えません。\r") + path);
        WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            dlg->selectNameFilter(dlg->nameFilters().last()); // 全てのファイル
            dlg->setViewMode(QFileDialog::Detail);            // as its button does
            if (name.startsWith(QLatin1Char('/'))) dlg->setDirectory(QFileInfo(name).absolutePath());
            // The listing, with a type for each line, as it is painted.
            auto* tree = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(tree, nullptr);
            // The FIFO itself is not listed, but every entry is looked at on the way; the
            // regular file beside it shows that the folder has been looked through.
            EXPECT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) >= 1; }, 5000));
            (void)dlg->grab();
            QTest::qWait(100);
            TypeName(w, name);
            WhenModal([](QWidget* again) { qobject_cast<QDialog*>(again)->reject(); });
        });
        EXPECT_EQ(ShowFileDialog(FileDialogMode::Open, FoodFileDialog(Dir(), 6150)), std::nullopt);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    ::alarm(0);
}

TEST(FileDialog, ScriptedDialogStandsIn) {
    ScriptedFileDialog dialog;
    dialog.Choose(QStringLiteral("/x/a.zkf")).Cancel();
    EXPECT_EQ(ShowFileDialog(FileDialogMode::Open, FoodFileDialog(QStringLiteral("/x"), 6150)), QStringLiteral("/x/a.zkf"));
    EXPECT_EQ(ShowFileDialog(FileDialogMode::Save, FoodFileDialog(QStringLiteral("/x"), 2054)), std::nullopt);
    ASSERT_EQ(dialog.Requests().size(), 2u);
    EXPECT_EQ(dialog.Requests()[0].Flags, 6150);
}

TEST(Clipboard, TextKeepsItsLineEnds) {
    const QString text = QStringLiteral("D M\t6.92\rC P\t620\r");
    ClipboardSetText(text);
    EXPECT_EQ(ClipboardText(), text);
    ClipboardClear();
    EXPECT_EQ(ClipboardText(), QString());
}

TEST(Help, PathBesideTheProgram) {
    EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/zkt")), QStringLiteral("/opt/zkt/zkw.hlp"));
    EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/zkt/")), QStringLiteral("/opt/zkt/ZKW.HLP"));
    EXPECT_EQ(HelpFilePath(QStringLiteral("/")), QStringLiteral("/ZKW.HLP"));
}

namespace {

// Runs the event loop until `done` holds or five seconds pass.
bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

QString ViewerMessage(const QString& why, const QString& doc) {
    return QStringLiteral("ヘルプを表示できません。\r") + why +
           QStringLiteral("\rウェブブラウザーと xdg-utils をインストールするか、\r次のファイルをブラウザーで開いてください。\r") + doc;
}

} // namespace

class HelpTest : public GuiDirTest {};

TEST_F(HelpTest, OpensTheHtmlDocumentOrSaysWhy) {
    const QString help = HelpFilePath(Dir());
    std::vector<QUrl> opened;
    bool viewerWorks = true;
    const UrlOpener previous = SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return viewerWorks;
    });
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, QStringLiteral("ヘルプファイルが見つかりません。\r") + File(QStringLiteral("zkw.html")));
        LaunchHelp(help);
        EXPECT_TRUE(opened.empty());
    }
    QFile doc(File(QStringLiteral("zkw.html")));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    LaunchHelp(help);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(File(QStringLiteral("zkw.html"))));
    // An installed program: the document lies in share/zkt/ of its prefix, not beside it.
    ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("usr/share/zkt"))));
    ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("usr/bin"))));
    ASSERT_TRUE(QFile::copy(File(QStringLiteral("zkw.html")), File(QStringLiteral("usr/share/zkt/zkw.html"))));
    EXPECT_EQ(HelpDocumentPath(HelpFilePath(File(QStringLiteral("usr/bin")))), File(QStringLiteral("usr/share/zkt/zkw.html")));
    // The upper-case name of the root finds the lower-case document too.
    EXPECT_EQ(HelpDocumentPath(Dir() + QStringLiteral("/ZKW.HLP")), File(QStringLiteral("zkw.html")));
    {
        viewerWorks = false;
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, ViewerMessage(QStringLiteral("HTML 文書を開くプログラム (xdg-open やウェブブラウザー) が見つかりません。"),
                                          File(QStringLiteral("zkw.html"))));
        LaunchHelp(help);
    }
    SetUrlOpener(previous);
}

// The desktop's viewer for real, found on PATH as a user's program finds it. A viewer that
// is missing, cannot start or fails to open the document is said in a box once that is
// known; one that keeps running (xdg-open may wait for the browser it started) is not
// waited for.
TEST_F(HelpTest, ViewerOnPathMissingFailingOrRunning) {
    const QString doc = File(QStringLiteral("zkw.html"));
    Put(doc, "<html></html>");
    const QString tools = File(QStringLiteral("tools"));
    ASSERT_TRUE(QDir().mkpath(tools));
    const QString viewer = tools + QStringLiteral("/xdg-open");
    const QByteArray path = qgetenv("PATH");
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());
    qputenv("PATH", QFile::encodeName(tools)); // no browser either
    const auto install = [&](const std::string& script) {
        Put(viewer, script);
        ASSERT_EQ(::chmod(QFile::encodeName(viewer).constData(), 0755), 0);
    };
    const QString url = QUrl::fromLocalFile(doc).toString(QUrl::FullyEncoded);
    const QString opened = File(QStringLiteral("opened"));
    const std::string note = "echo \"$1\" > '" + opened.toStdString() + "'\n";
    const struct {
        const char* name;
        std::string script; // empty: no viewer on PATH
        std::optional<QString> box;
    } cases[] = {
        {"none", "", ViewerMessage(QStringLiteral("HTML 文書を開くプログラム (xdg-open やウェブブラウザー) が見つかりません。"), doc)},
        {"no method", "#!/bin/sh\n" + note + "echo 'xdg-open: no method available' >&2\nexit 3\n",
         ViewerMessage(QStringLiteral("xdg-open が文書を開けませんでした (終了コード 3)。"), doc)},
        {"killed", "#!/bin/sh\n" + note + "kill -9 $$\n",
         ViewerMessage(QStringLiteral("xdg-open が文書を開けませんでした (異常終了)。"), doc)},
        {"cannot start", "#!/nonexistent/interpreter\n",
         ViewerMessage(QStringLiteral("xdg-open を起動できません。"), doc)},
        {"opens", "#!/bin/sh\n" + note, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(viewer);
        QFile::remove(opened);
        if (!c.script.empty()) install(c.script);
        ScriptedMsgBox boxes;
        if (c.box) boxes.Answer(kIdOk, *c.box);
        LaunchHelp(HelpFilePath(Dir()));
        if (c.box) {
            EXPECT_TRUE(WaitUntil([&] { return !boxes.Boxes().empty(); }));
        } else {
            EXPECT_TRUE(WaitUntil([&] { return QFileInfo(opened).size() > 0; }));
            QTest::qWait(300); // its end comes in, and no box with it
        }
        if (c.script.find("echo") != std::string::npos) {
            EXPECT_EQ(QString::fromStdString(Get(opened)), url + "\n"); // the URL, one argument
        }
    }

    // A viewer still running: the program goes on at once, and its good end later says nothing.
    const QString stop = File(QStringLiteral("stop")), ended = File(QStringLiteral("ended"));
    install("#!/bin/sh\n" + note + "while [ ! -e '" + stop.toStdString() + "' ]; do " + sleep.toStdString() +
            " 0.05; done\n: > '" + ended.toStdString() + "'\n");
    QFile::remove(opened);
    {
        ScriptedMsgBox boxes;
        QElapsedTimer clock;
        clock.start();
        LaunchHelp(HelpFilePath(Dir()));
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_TRUE(WaitUntil([&] { return QFileInfo(opened).size() > 0; }));
        QTest::qWait(300);
        EXPECT_FALSE(QFileInfo::exists(ended)); // still running
        Put(stop, "");
        EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(ended); }));
        QTest::qWait(300);
    }
    Settle(); // the watchers of the viewers that ended go
    qputenv("PATH", path);
}

TEST(Grid, CurrentCellAndTexts) {
    Grid g(9, 5, 1, 1);
    g.SetTextMatrix(0, 1, QStringLiteral("  要求量"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("  要求量"));
    g.SetCell(2, 3);
    g.SetText(QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("x"));
    g.SetRow(4);
    EXPECT_EQ(g.Col(), 3);
    g.SetCol(1);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Text(), QString());
    // Code may make a fixed cell current.
    g.SetCell(0, 0);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.TextMatrix(9, 0), QString()) << "outside the grid";
}

TEST(Grid, KeysAndClicksStayOffTheFixedCells) {
    Grid g(9, 5, 1, 1);
    for (int c = 0; c < 5; ++c) g.SetColWidth(c, 900);
    g.SetSizeTwips(5000, 2400);
    g.show();
    g.setFocus();
    g.SetCell(1, 1);
    QTest::keyClick(&g, Qt::Key_Up);
    QTest::keyClick(&g, Qt::Key_Left);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_End);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 4);
    for (int i = 0; i < 12; ++i) QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 8);

    std::vector<std::pair<int, int>> doubleClicks;
    QObject::connect(&g, &Grid::CellDoubleClicked, [&](int r, int c) { doubleClicks.emplace_back(r, c); });
    QTest::mouseClick(&g, Qt::LeftButton, {}, g.CellRect(0, 2).center());
    EXPECT_EQ(g.Row(), 8);
    EXPECT_EQ(g.Col(), 4);
    QTest::mouseClick(&g, Qt::LeftButton, {}, g.CellRect(3, 2).center());
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    QTest::mouseDClick(&g, Qt::LeftButton, {}, g.CellRect(0, 2).center());
    QTest::mouseDClick(&g, Qt::LeftButton, {}, g.CellRect(5, 1).center());
    EXPECT_EQ(doubleClicks, (std::vector<std::pair<int, int>>{{5, 1}}));
}

TEST(Grid, SizesInTwips) {
    Grid g(10, 3, 0, 0);
    g.SetColWidth(0, 300);
    g.SetColWidth(1, 3200);
    g.SetColWidth(2, 600);
    for (int r = 0; r < 10; ++r) g.SetRowHeight(r, 240);
    EXPECT_EQ(g.ColWidth(1), 3200);
    // A column's width is its cell's; a one-pixel grid line follows each cell.
    EXPECT_EQ(g.CellRect(0, 1).width(), 213);
    EXPECT_EQ(g.CellRect(9, 2), QRect(1 + 21 + 214, 1 + 9 * 17, 40, 16));
    EXPECT_EQ(g.ColPos(0), 0);
    EXPECT_EQ(g.ColPos(2), 15 * (21 + 214));
    EXPECT_EQ(g.RowPos(3), 15 * 51);
    int row = -1, col = -1;
    ASSERT_TRUE(g.CellAt(QPoint(1 + 21 + 5, 1 + 17 * 2 + 3), row, col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    ASSERT_TRUE(g.CellAt(QPoint(1 + 20, 1 + 16), row, col)) << "a cell's lines are the cell's";
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);

    // The fed-feed grid's size formula: room for the cells, the lines and the border, and
    // a pixel over from rounding, which the last column and row take: no empty strip.
    g.SetSizeTwips(4108 + 4 * 15, 10 * 240 + 11 * 15 + 8);
    EXPECT_EQ(g.size(), QSize(278, 172));
    EXPECT_EQ(g.CellRect(9, 2).bottomRight(), g.Inside().bottomRight());
    EXPECT_EQ(g.CellRect(9, 2).size(), QSize(41, 17));
    EXPECT_EQ(g.CellRect(0, 0).size(), QSize(20, 16)) << "the other cells keep their sizes";
    // Rows sized by the font are never lower than 240 twips nor than the text.
    Grid r(9, 5, 1, 1);
    r.setFont(ToolkitFont(kGothic, 16));
    EXPECT_GT(r.RowHeight(0), 240);
    EXPECT_GE(r.CellRect(0, 0).height(), QFontMetrics(r.font()).height());
    r.setFont(ToolkitFont(kGothic, 9.75));
    EXPECT_EQ(r.RowHeight(0), 240);
}

namespace {

QImage Paint(Grid& g) {
    QImage img(g.size(), QImage::Format_RGB32);
    g.render(&img);
    return img;
}

} // namespace

TEST(Grid, PaintsCellsClipsTextsAndHighlightsOnRequest) {
    Grid g(3, 3, 1, 1);
    for (int c = 0; c < 3; ++c) g.SetColWidth(c, 600);
    g.SetSizeTwips(1900, 800);
    const QPalette& pal = g.palette();
    // A text far wider than its cell stays inside it.
    g.SetTextMatrix(1, 1, QStringLiteral("■■■■■■■■■■■■■■■■"));
    g.SetCell(2, 2);
    g.SetHighlight(false);
    QImage img = Paint(g);
    const QRect next = g.CellRect(1, 2);
    for (int x = next.left() + 1; x < next.right(); ++x)
        ASSERT_EQ(img.pixelColor(x, next.center().y()), pal.color(QPalette::Base)) << x;
    EXPECT_EQ(img.pixelColor(g.CellRect(0, 1).center()), pal.color(QPalette::Button)) << "fixed cells";
    EXPECT_EQ(img.pixelColor(g.CellRect(2, 2).center()), pal.color(QPalette::Base)) << "no highlight";
    g.SetHighlight(true);
    img = Paint(g);
    EXPECT_EQ(img.pixelColor(g.CellRect(2, 2).center()), pal.color(QPalette::Highlight));
    EXPECT_EQ(img.pixelColor(g.CellRect(1, 2).center()), pal.color(QPalette::Base));
}

TEST(TextBox, LongestTextLimitsOnlyTyping) {
    TextBox box;
    box.SetMaxLength(3);
    box.SetText(QStringLiteral("480.5"));
    EXPECT_EQ(box.text(), QStringLiteral("480.5")) << "a value set by the program is shown whole";
    box.show();
    box.setFocus();
    box.end(false);
    QTest::keyClick(&box, Qt::Key_7);
    EXPECT_EQ(box.text(), QStringLiteral("480.5"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("480.")) << "a long text can still be shortened";
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("12345"));
    EXPECT_EQ(box.text(), QStringLiteral("123"));
}

namespace {

// A list of the given lines painted by the style's own item drawing or by LineDelegate,
// with a line selected and the focus on another.
QImage PaintedList(bool delegate, const QStringList& lines, bool focus, Qt::TextElideMode elide, int width = 180,
                   const QFont& font = ToolkitFont(kGothic, 9)) {
    QWidget window;
    window.setFont(font);
    auto* list = new QListWidget(&window);
    list->setUniformItemSizes(true);
    list->setTextElideMode(elide);
    if (delegate) UseLineDelegate(list);
    list->addItems(lines);
    list->setGeometry(0, 0, width, 200);
    window.resize(width, 200);
    window.show();
    if (focus) {
        window.activateWindow();
        list->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    }
    list->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    list->setCurrentRow(4, QItemSelectionModel::NoUpdate);
    QApplication::processEvents();
    return list->viewport()->grab().toImage();
}

} // namespace

// The cached lines must look exactly as the style draws them: every state, a line too long
// for the row or near its width, trailing blanks, a line that looks like markup, an empty
// line.
TEST(LineDelegate, PaintsAsTheStyleDoes) {
    const QStringList lines = {QStringLiteral("001 稲わら"),
                               QStringLiteral("002 チモシー乾草 (輸入)"),
                               QStringLiteral("003 配合飼料 ｸﾞﾚｰﾄﾞA"),
                               QString(),
                               QStringLiteral("005 <b>大豆粕</b> &amp;"),
                               QStringLiteral("006 とても長い名前の飼料で一行に収まらないもの、さらに長く続くもの"),
                               QStringLiteral("007 ﾋﾞｰﾄﾊﾟﾙﾌﾟ 1.5%"),
                               QStringLiteral("008 末尾に空白の残る名前                        "),
                               QStringLiteral("009 ちょうど一行の幅に近い長さの飼料名ですね")};
    for (bool focus : {false, true})
        for (Qt::TextElideMode elide : {Qt::ElideRight, Qt::ElideNone}) {
            const QImage style = PaintedList(false, lines, focus, elide);
            const QImage cached = PaintedList(true, lines, focus, elide);
            ASSERT_FALSE(style.isNull());
            EXPECT_TRUE(style == cached) << "focus " << focus << " elide " << elide;
            if (style != cached) {
                style.save(QDir::temp().filePath(QStringLiteral("linedelegate-style.png")));
                cached.save(QDir::temp().filePath(QStringLiteral("linedelegate-cached.png")));
            }
        }
    // Every width where a line starts to be shortened.
    for (int width = 120; width <= 320; ++width)
        EXPECT_TRUE(PaintedList(false, lines, false, Qt::ElideRight, width) ==
                    PaintedList(true, lines, false, Qt::ElideRight, width))
            << "width " << width;
}

// The laid-out lines are kept for the run, across lists and windows: the same lines in
// other fonts, in lists made after the first ones are gone, are laid out in their own font.
TEST(LineDelegate, KeptLinesFollowTheFont) {
    const QStringList lines = {QStringLiteral("001 稲わら"), QStringLiteral("002 チモシー乾草 (輸入)"),
                               QStringLiteral("003 配合飼料 ｸﾞﾚｰﾄﾞA")};
    const QFont fonts[] = {ToolkitFont(kGothic, 9), ToolkitFont(kPGothic, 9), ToolkitFont(kGothic, 9.75),
                           ToolkitFont(kGothic, 9, true), ToolkitFont(kGothic, 9)};
    // Narrow enough for some lines to be shortened in some of the fonts.
    for (int width : {120, 140, 160, 240})
        for (const QFont& font : fonts)
            EXPECT_TRUE(PaintedList(false, lines, false, Qt::ElideRight, width, font) ==
                        PaintedList(true, lines, false, Qt::ElideRight, width, font))
                << font.family().toStdString() << " " << font.pointSizeF() << (font.bold() ? " bold" : "") << " width "
                << width;
}

// The scroll bars are drawn in bands of lines; the bands must add up to the bar the
// platform's style draws, whole or where only part of it is repainted.
TEST(Style, BandedScrollBarsLookAsThePlatformDrawsThem) {
  for (const QString& key : QStyleFactory::keys()) {
    SCOPED_TRACE(key.toStdString());
    std::unique_ptr<QStyle> plain(QStyleFactory::create(key));
    std::unique_ptr<QStyle> banded(NewToolkitStyle(QStyleFactory::create(key)));
    const struct {
        Qt::Orientation orientation;
        QSize size;
        int value;
        QRegion repainted; // empty: the whole bar
    } cases[] = {
        {Qt::Vertical, {17, 330}, 0, {}},     {Qt::Vertical, {17, 330}, 40, {}},
        {Qt::Vertical, {17, 65}, 10, {}},     {Qt::Vertical, {17, 1000}, 99, {}},
        {Qt::Vertical, {17, 330}, 50, QRegion(0, 70, 17, 150)},
        {Qt::Vertical, {17, 330}, 50, QRegion(0, 0, 17, 30) + QRegion(0, 200, 17, 100)},
        {Qt::Horizontal, {400, 17}, 30, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " value " << c.value);
        QImage pictures[2];
        for (int i = 0; i < 2; ++i) {
            QScrollBar bar(c.orientation);
            bar.setStyle(i == 0 ? plain.get() : banded.get());
            bar.setRange(0, 100);
            bar.setPageStep(20);
            bar.setValue(c.value);
            bar.resize(c.size);
            pictures[i] = QImage(c.size, QImage::Format_RGB32);
            pictures[i].fill(Qt::magenta);
            bar.render(&pictures[i], {}, c.repainted, QWidget::DrawChildren);
        }
        // Where the bar was repainted.
        const QRegion inside = c.repainted.isEmpty() ? QRegion(QRect(QPoint(), c.size)) : c.repainted;
        int differing = 0;
        for (const QRect& r : inside)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) differing += pictures[0].pixel(x, y) != pictures[1].pixel(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_NE(pictures[0].pixel(inside.begin()->center()), QColor(Qt::magenta).rgb()) << "nothing was drawn";
    }
  }
}

// The style the user chose (-style, QT_STYLE_OVERRIDE) stays the style in use.
TEST(Style, InstalledOverTheStyleInUse) {
    QApplication* app = qApp;
    app->setStyle(QStringLiteral("Windows"));
    InstallToolkitStyle(*app);
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name().toLower(), QStringLiteral("windows"));
    app->setStyle(QStringLiteral("Fusion"));
    InstallToolkitStyle(*app);
    EXPECT_EQ(qobject_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name().toLower(), QStringLiteral("fusion"));
}

// The menu bar's and tool bar's button for what does not fit gets its icon only when it is
// first shown: the same pictures as under the plain style beneath, in either direction.
TEST(Style, OverflowButtonsShowTheStylesIcon) {
    QApplication* app = qApp;
    // Every picture of both buttons' icons, and their sizes, under the application's style.
    const auto pictures = [](Qt::LayoutDirection direction) {
        QMainWindow window;
        window.setLayoutDirection(direction);
        QToolBar* tools = window.addToolBar(QStringLiteral("t"));
        std::vector<QImage> out;
        std::vector<QSize> sizes;
        for (QWidget* bar : {static_cast<QWidget*>(window.menuBar()), static_cast<QWidget*>(tools)}) {
            auto* button = bar->findChild<QToolButton*>();
            if (!button) return std::pair{out, sizes};
            const QIcon icon = button->icon();
            if (icon.isNull()) return std::pair{out, sizes};
            for (const QSize& s : icon.availableSizes()) sizes.push_back(s);
            for (int size : {16, 24, 32})
                for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    sizes.push_back(icon.actualSize(QSize(size, size), mode));
                    out.push_back(icon.pixmap(size, mode).toImage());
                    out.push_back(icon.pixmap(QSize(size, size), 2.0, mode).toImage());
                }
        }
        return std::pair{out, sizes};
    };
    for (const QString& key : {QStringLiteral("Fusion"), QStringLiteral("Windows")})
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(key.toStdString() + (direction == Qt::RightToLeft ? " right to left" : ""));
            app->setStyle(key);
            const auto plain = pictures(direction);
            InstallToolkitStyle(*app);
            const auto toolkit = pictures(direction);
            ASSERT_EQ(plain.first.size(), 36u) << "no button or no icon under the plain style";
            EXPECT_EQ(toolkit.second, plain.second);
            ASSERT_EQ(toolkit.first.size(), plain.first.size());
            for (std::size_t i = 0; i < plain.first.size(); ++i) EXPECT_TRUE(toolkit.first[i] == plain.first[i]) << i;
        }
    app->setStyle(QStringLiteral("Fusion"));
    InstallToolkitStyle(*app);
}

// The hostile pastes: every way a text comes into a box meets one rule. Control characters
// at the ends of what comes in are dropped (a path copied with its line end); one inside
// refuses the whole edit, so no line of a pasted "path LF BW=9999" ever reaches a setting.
TEST(TextBox, ControlCharactersNeverComeIn) {
    const QString path = QStringLiteral("/home/u/zkt/Sekkei.zkp");
    const struct {
        const char* name;
        QString in;
        QString out; // what the box "ab" holds after it comes in between a and b
    } cases[] = {
        {"path LF BW=9999 LF FoodFile=", path + QStringLiteral("\nBW=9999\nFoodFile=/dev/zero"), QStringLiteral("ab")},
        {"path and a trailing LF", path + QStringLiteral("\n"), QStringLiteral("a") + path + QStringLiteral("b")},
        {"path and CR LF", path + QStringLiteral("\r\n"), QStringLiteral("a") + path + QStringLiteral("b")},
        {"leading tab and blanks kept", QStringLiteral("\t 給与A "), QStringLiteral("a 給与A b")},
        {"L1 CR LF L2", QStringLiteral("L1\r\nL2"), QStringLiteral("ab")},
        {"tab inside", QStringLiteral("稲\tわら"), QStringLiteral("ab")},
        {"U+0001", QStringLiteral("x\u0001y"), QStringLiteral("ab")},
        {"ESC sequence", QStringLiteral("\u001b[31mred"), QStringLiteral("a[31mredb")},
        {"ESC inside", QStringLiteral("red\u001b[0m"), QStringLiteral("ab")},
        {"DEL", QStringLiteral("x\u007fy"), QStringLiteral("ab")},
        {"C1 NEL", QStringLiteral("x\u0085y"), QStringLiteral("ab")},
        {"C1 CSI", QStringLiteral("x\u009by"), QStringLiteral("ab")},
        {"line separator", QStringLiteral("x\u2028y"), QStringLiteral("ab")},
        {"NUL at the end", QStringLiteral("xy") + QChar(0), QStringLiteral("axyb")},
        {"only a line break", QStringLiteral("\r\n"), QStringLiteral("ab")},
        {"plain text", QStringLiteral("給与A"), QStringLiteral("a給与Ab")},
    };
    const auto paste = [](TextBox& box, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        box.paste();
    };
    const auto drop = [](TextBox& box, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &dropped);
    };
    const auto inputMethod = [](TextBox& box, const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(&box, &e);
    };
    const std::pair<const char*, std::function<void(TextBox&, const QString&)>> ways[] = {
        {"paste", paste}, {"drop", drop}, {"input method", inputMethod}};
    for (const auto& [way, bringIn] : ways)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way) + ": " + c.name);
            QWidget window;
            auto* box = new TextBox(&window);
            box->resize(400, 30);
            window.show();
            box->setFocus();
            box->SetText(QStringLiteral("ab"));
            box->setCursorPosition(1);
            bringIn(*box, c.in);
            EXPECT_EQ(box->text(), c.out);
            if (c.out != QStringLiteral("ab")) {
                EXPECT_EQ(box->cursorPosition(), c.out.size() - 1) << "the caret behind what came in";
            }
        }
    // A text the program sets (a title read from a file) is shown as it is.
    TextBox box;
    box.SetText(QStringLiteral("L1\r\nL2"));
    EXPECT_EQ(box.text(), QStringLiteral("L1\r\nL2"));
    // A box with a filter of its own keeps it: a pasted amount with its line end is taken.
    TextBox amount;
    amount.SetCharFilter(TextBox::DigitOrPoint);
    paste(amount, QStringLiteral("12.5\n"));
    EXPECT_EQ(amount.text(), QStringLiteral("12.5"));
    paste(amount, QStringLiteral("3\t4"));
    EXPECT_EQ(amount.text(), QStringLiteral("12.5"));
}

// A cell's text from a file may hold a line break, a tab or an escape: the cell shows it on
// one line, each control character as "?", as the list and the caption do.
TEST(Grid, ControlCharactersShowOnOneLine) {
    const struct {
        QString text, shown;
    } cases[] = {{QStringLiteral("稲\r\nわら"), QStringLiteral("稲??わら")},
                 {QStringLiteral("稲\tわら"), QStringLiteral("稲?わら")},
                 {QStringLiteral("\u001b[31m赤\u007f\u0085"), QStringLiteral("?[31m赤??")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        Grid g(3, 2, 1, 1);
        g.SetColWidth(1, 2000);
        g.SetSizeTwips(3000, 1000);
        g.SetTextMatrix(1, 1, c.text);
        const QImage withControls = Paint(g);
        EXPECT_EQ(g.TextMatrix(1, 1), c.text) << "only the painting replaces them";
        g.SetTextMatrix(1, 1, c.shown);
        EXPECT_TRUE(Paint(g) == withControls);
    }
}

// A list line from a file with a tab, an escape or a line break shows on one line, each
// control character as "?".
TEST(LineDelegate, ControlCharactersShowOnOneLine) {
    const QStringList raw = {QStringLiteral("001 稲\tわら"), QStringLiteral("002 \u001b[31m赤"),
                             QStringLiteral("003 L1\r\nL2"), QStringLiteral("004 とても長い名前の飼料で\t一行に収まらないもの")};
    QStringList shown;
    for (const QString& line : raw) shown << OneLine(line);
    for (int width : {120, 240})
        EXPECT_TRUE(PaintedList(true, raw, false, Qt::ElideRight, width) ==
                    PaintedList(false, shown, false, Qt::ElideRight, width))
            << "width " << width;
}

// The frames the windows ask for: never a minimise button; a close button unless the window
// ends through its own buttons; a maximise button only where it can be sized.
TEST(Dialog, BorderStylesGiveTheirFrames) {
    const struct {
        BorderStyle style;
        Qt::WindowType type;
        bool close, maximise;
    } cases[] = {
        {BorderStyle::FixedDialog, Qt::Dialog, true, false},
        {BorderStyle::FixedDialogNoControlBox, Qt::Dialog, false, false},
        {BorderStyle::FixedToolWindow, Qt::Tool, true, false},
        {BorderStyle::SizableToolWindow, Qt::Tool, true, true},
        {BorderStyle::Sizable, Qt::Dialog, true, true},
    };
    for (const auto& c : cases) {
        QWidget parent;
        QDialog d(&parent);
        SetBorderStyle(&d, c.style);
        const Qt::WindowFlags f = d.windowFlags();
        const int style = static_cast<int>(c.style);
        EXPECT_EQ(d.windowType(), c.type) << style;
        EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint) && f.testFlag(Qt::WindowTitleHint)) << style;
        EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint)) << style;
        EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), c.close) << style;
        EXPECT_EQ(f.testFlag(Qt::WindowMaximizeButtonHint), c.maximise) << style;
    }
}

namespace {

// A dialog that records which of its objects' keys it saw first, and takes Escape.
class Previewing final : public QDialog {
public:
    std::vector<QObject*> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) seen.push_back(watched);
        if (RejectOnEscape(this, e)) return true;
        return QDialog::eventFilter(watched, e);
    }
};

} // namespace

// Key preview covers the controls and, when asked, the window itself, never a pop-up menu;
// Escape rejects and is taken, other keys go on.
TEST(Dialog, KeyPreviewAndEscape) {
    for (bool itself : {false, true}) {
        Previewing d;
        auto* box = new QLineEdit(&d);
        auto* menu = new QMenu(&d);
        SetKeyPreview(&d, itself);
        auto* later = new QLineEdit(&d);
        d.show();
        QTest::keyClick(box, Qt::Key_A);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        for (QObject* o : {static_cast<QObject*>(menu), static_cast<QObject*>(later), static_cast<QObject*>(&d)})
            QApplication::sendEvent(o, &key);
        EXPECT_EQ(box->text(), QStringLiteral("a")) << "a key not taken goes on";
        const std::vector<QObject*> seen = itself ? std::vector<QObject*>{box, &d} : std::vector<QObject*>{box};
        EXPECT_EQ(d.seen, seen) << itself;
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    QDialog d;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent escapeUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(RejectOnEscape(&d, &enter));
    EXPECT_FALSE(RejectOnEscape(&d, &escapeUp));
    // A box that only shows closes, accepted, on Enter or Escape alone.
    const struct {
        QEvent::Type type;
        Qt::Key key;
        bool closes;
    } keys[] = {{QEvent::KeyPress, Qt::Key_Return, true}, {QEvent::KeyPress, Qt::Key_Enter, true},
                {QEvent::KeyPress, Qt::Key_Escape, true}, {QEvent::KeyPress, Qt::Key_Space, false},
                {QEvent::KeyRelease, Qt::Key_Return, false}};
    for (const auto& k : keys) {
        QDialog box;
        box.show();
        QKeyEvent e(k.type, k.key, Qt::NoModifier);
        EXPECT_EQ(AcceptOnEnterOrEscape(&box, &e), k.closes) << k.key;
        EXPECT_EQ(box.isVisible(), !k.closes) << k.key;
        if (k.closes) {
            EXPECT_EQ(box.result(), QDialog::Accepted) << k.key;
        }
    }
}

// Placement from the main window whatever window opens the dialog, from the opener itself,
// and centred over the main window.
TEST(Dialog, PlacedFromTheMainWindowOrTheOpener) {
    QWidget main;
    main.setGeometry(100, 80, 600, 400);
    QDialog opener(&main);
    opener.move(300, 250);
    main.show();
    opener.show();
    const QPoint corner = main.frameGeometry().topLeft();
    QDialog d(&opener);
    MoveFromMainWindow(&d, &opener, 1500, 550);
    EXPECT_EQ(d.pos(), corner + QPoint(PxX(1500), PxY(550)));
    MoveFromOpener(&d, &opener, 1100, 1300);
    EXPECT_EQ(d.pos(), opener.frameGeometry().topLeft() + QPoint(PxX(1100), PxY(1300)));
    CentreOnMainWindow(&d, &opener, 3930, 2085);
    const QRect m = main.frameGeometry();
    EXPECT_EQ(d.pos(), QPoint(m.left() + (m.width() - PxX(3930)) / 2, m.top() + (m.height() - PxY(2085)) / 2));
    const QPoint before = d.pos();
    MoveFromMainWindow(&d, nullptr, 100, 100);
    EXPECT_EQ(d.pos(), before) << "no opener, no move";
}

// A torn-down window hears nothing more from its controls, however deep; others still do.
TEST(Dialog, DetachedControlsNoLongerReachTheWindow) {
    QDialog d;
    QObject other;
    auto* box = new TextBox(&d);
    auto* list = new QListWidget(new QWidget(&d));
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    int window = 0, elsewhere = 0;
    QObject::connect(box, &QLineEdit::textChanged, &d, [&] { ++window; });
    QObject::connect(list, &QListWidget::currentRowChanged, &d, [&] { ++window; });
    QObject::connect(box, &QLineEdit::textChanged, &other, [&] { ++elsewhere; });
    DetachControls(&d);
    box->SetText(QStringLiteral("1"));
    list->setCurrentRow(1);
    EXPECT_EQ(window, 0);
    EXPECT_EQ(elsewhere, 1);
}
