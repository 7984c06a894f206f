// SPDX-License-Identifier: MIT
// Printing and the least-cost dialog as the program has them: plug-in modules of the build
// tree, loaded when first asked for. This test is linked as the program is (zkt_program) and
// runs beside it, so it finds the modules the way the program does.
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "tests/WorkedExample.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PrintQueue.h"
#include "ui/main/FrmMain.h"
#include "ui/main/Modules.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Program.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdlib>
#include <memory>

using namespace zkt;
using namespace zkt::test;

namespace {

const QString kPrintModule = QStringLiteral(ZKT_PRINT_MODULE);
const QString kOptimizeModule = QStringLiteral(ZKT_OPTIMIZE_MODULE);
const char* const kPrintLibraries[] = {"libQt6PrintSupport.so", "libcups.so"};
const char* const kOptimizeLibraries[] = {"libglpk.so"};

// Whether a library of that name is mapped into this process.
bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains(QByteArray("/") + library);
}

QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The libraries a binary names itself (readelf's NEEDED lines).
QString Needed(const QString& binary) {
    QString needed;
    for (const QString& line : Output(QStringLiteral("readelf"), {QStringLiteral("-d"), binary}).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("(NEEDED)"))) needed += line + QLatin1Char('\n');
    return needed;
}

class ModulesTest : public GuiDirTest {
protected:
    // A private print queue of our own (scripts/print-queue), before anything reads the
    // printers, so that printing and the preview have a printer; without one, only those
    // parts are skipped.
    static void SetUpTestSuite() { s_noQueue = s_queue.Start(); }
    static void TearDownTestSuite() { s_queue.Stop(); }
    static QString Spool() { return s_queue.Spool(); }

    void TearDown() override {
        frm.reset();
        Settle();
        SetModuleDirectory({});
        GuiDirTest::TearDown();
    }
    // The program's main window over the worked ration, nothing linked in.
    void Start() {
        state.Settings = FirstRunSettings(StdStr(Dir()));
        ASSERT_EQ(ReplaceFile(state.Settings.FoodFile, ""), FileStatus::Ok);
        frm = std::make_unique<FrmMain>(state, Dir());
        frm->Load();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get(), 10000));
        const AppState worked = WorkedExample();
        state.Cow = worked.Cow;
        state.KyuyoTable = worked.KyuyoTable;
        state.CostTable = worked.CostTable;
        frm->Notifier().Recalculate({.cow = true, .feeds = true});
    }
    QAction* Action(const char* name) const { return Child<QAction>(frm.get(), name); }

    // Opens the print dialog of the result page from the File menu and acts on it.
    void InPrintDialog(const std::function<void(QDialog*)>& act) {
        bool reached = false;
        WhenModal([&](QWidget* w) {
            reached = true;
            EXPECT_TRUE(w->inherits("zkt::FrmPrint")) << w->metaObject()->className();
            act(static_cast<QDialog*>(w));
            if (w->isVisible()) Child<QPushButton>(w, "CmdCancel")->click();
        });
        Action("MnuPrintResult")->trigger();
        EXPECT_TRUE(reached);
    }

    AppState state;
    std::unique_ptr<FrmMain> frm;
    static PrivatePrintQueue s_queue;
    static QString s_noQueue;
};

PrivatePrintQueue ModulesTest::s_queue;
QString ModulesTest::s_noQueue;

// The program names none of those libraries, nor does any library it needs; the modules do
// (which shows the check would see them).
TEST_F(ModulesTest, TheProgramNeedsNeitherPrintingNorTheSolver) {
    const QString needed = Needed(QStringLiteral(ZKT_PROGRAM));
    ASSERT_TRUE(needed.contains(QLatin1String("libQt6Widgets"))) << "readelf -d gave: " << needed.toStdString();
    const QString all = Output(QStringLiteral("ldd"), {QStringLiteral(ZKT_PROGRAM)});
    ASSERT_TRUE(all.contains(QLatin1String("libQt6Core")));
    for (const char* lib : {"libglpk", "libQt6PrintSupport", "libcups"}) {
        EXPECT_FALSE(needed.contains(QLatin1String(lib))) << lib;
        EXPECT_FALSE(all.contains(QLatin1String(lib))) << lib << "\n" << all.toStdString();
    }
    EXPECT_TRUE(Needed(kPrintModule).contains(QLatin1String("libQt6PrintSupport")));
    EXPECT_TRUE(Needed(kPrintModule).contains(QLatin1String("libcups")));
    EXPECT_TRUE(Needed(kOptimizeModule).contains(QLatin1String("libglpk")));
}

// Beside the program, the modules are found where the build put them; installed, in the
// library directory of the program's prefix. Both from the program's directory alone.
TEST_F(ModulesTest, TheModulesAreFoundFromTheProgramsOwnDirectory) {
    const QStringList built = ModuleCandidates(QFileInfo(QStringLiteral(ZKT_PROGRAM)).absolutePath(), QStringLiteral("zkt-print.so"));
    ASSERT_FALSE(built.isEmpty());
    EXPECT_EQ(QFileInfo(built.first()).canonicalFilePath(), QFileInfo(kPrintModule).canonicalFilePath());
    const QStringList installed = ModuleCandidates(QStringLiteral("/usr/bin"), QStringLiteral("zkt-optimize.so"));
    ASSERT_EQ(installed.size(), 2);
    EXPECT_EQ(installed[1], QStringLiteral("/usr/" ZKT_MODULE_DIR "/zkt-optimize.so"));
    for (const QString& c : built + installed) EXPECT_TRUE(QDir::isAbsolutePath(c)) << c.toStdString();
}

// At the first paint neither module nor its libraries are there; each comes with its first
// use, and works: the solver's proposal, the PDF file.
TEST_F(ModulesTest, EachModuleIsLoadedAtItsFirstUseAndWorks) {
    Start();
    frm->repaint();
    for (const char* lib : kOptimizeLibraries) EXPECT_FALSE(Mapped(lib)) << lib;
    for (const char* lib : kPrintLibraries) EXPECT_FALSE(Mapped(lib)) << lib;

    bool reached = false;
    WhenModal([&](QWidget* d) {
        reached = true;
        EXPECT_TRUE(d->inherits("zkt::FrmOptimize")) << d->metaObject()->className();
        // TDN's upper bound lifted: the optimum worked by hand in test_optimize.
        Retype(Child(d, "TxtUpper(4)"), QString());
        EXPECT_EQ(Child<QPlainTextEdit>(d, "TxtMessage")->toPlainText(), QStringLiteral("条件を満たす最も安い給与量です。"));
        EXPECT_EQ(Child<Grid>(d, "GrdFeed")->TextMatrix(1, 5), QStringLiteral("6.30"));
        Child<QPushButton>(d, "CmdCancel")->click();
    });
    Action("MnuOptimize")->trigger();
    EXPECT_TRUE(reached);
    for (const char* lib : kOptimizeLibraries) EXPECT_TRUE(Mapped(lib)) << lib;
    for (const char* lib : kPrintLibraries) EXPECT_FALSE(Mapped(lib)) << lib;

    const QString pdf = File(QStringLiteral("結果.pdf"));
    ScriptedFileDialog files;
    files.Choose(pdf);
    InPrintDialog([](QDialog* d) {
        Child<QPushButton>(d, "CmdPdf")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(Get(pdf).starts_with("%PDF-"));
    for (const char* lib : kPrintLibraries) EXPECT_TRUE(Mapped(lib)) << lib;
}

// With a printer: the page reaches the queue, and the preview opens and prints.
TEST_F(ModulesTest, ThePrintModulePrintsAndPreviews) {
    if (!s_noQueue.isEmpty()) GTEST_SKIP() << "no private print queue on this machine: " << s_noQueue.toStdString();
    Start();
    InPrintDialog([](QDialog* d) { Child<QPushButton>(d, "CmdOk")->click(); });
    QElapsedTimer clock;
    clock.start();
    const QDir spool(Spool() + QStringLiteral("/spool"));
    while (spool.entryList({QStringLiteral("d*")}, QDir::Files).isEmpty() && clock.elapsed() < 10000) QThread::msleep(50);
    EXPECT_EQ(spool.entryList({QStringLiteral("d*")}, QDir::Files).size(), 1);

    // The preview opens once the print dialog has closed.
    bool previewed = false;
    InPrintDialog([&](QDialog* d) {
        WhenModal([&](QWidget* p) {
            previewed = true;
            EXPECT_TRUE(p->inherits("zkt::FrmPreview")) << p->metaObject()->className();
            auto* page = Child(p, "PicPreview");
            EXPECT_GT(page->height(), page->width());
            Child<QPushButton>(p, "CmdQuit")->click();
        }, d);
        Child<QPushButton>(d, "CmdPreview")->click();
    });
    EXPECT_TRUE(previewed);
}

// A module that is missing, not a library, of another build or without its entry: the user
// is told which part could not be read and why, nothing opens, the program goes on, and the
// next try reads the module again (here the real one).
TEST_F(ModulesTest, AModuleThatCannotBeReadIsReportedAndTheProgramGoesOn) {
    Start();
    const QString dir = File(QStringLiteral("modules"));
    ASSERT_TRUE(QDir().mkpath(dir));
    const struct {
        const char* name;
        const char* action;
        const char* file;
        const char* content; // null: none; "other build": the module of another build
        QString reason;
    } cases[] = {
        {"missing", "MnuOptimize", "zkt-optimize.so", nullptr, QStringLiteral("ファイルがありません。")},
        {"missing", "MnuPrintSeibun", "zkt-print.so", nullptr, QStringLiteral("ファイルがありません。")},
        {"not a library", "MnuPrintResult", "zkt-print.so", "not a library\n", QString()},
        {"another build", "MnuPrintResult", "zkt-print.so", "other build",
         QStringLiteral("部品はこのプログラム (" ZKT_VERSION ") のものではありません (0.9z)。")},
        {"without the entry", "MnuOptimize", "zkt-optimize.so", "other build",
         QStringLiteral("部品の入口 (zkt_optimize_module) がありません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir + QLatin1Char('/') + QLatin1String(c.file);
        QFile::remove(path);
        if (c.content && std::string_view(c.content) == "other build") ASSERT_TRUE(QFile::copy(QStringLiteral(ZKT_OTHER_BUILD_MODULE), path));
        else if (c.content) Put(path, c.content);
        SetModuleDirectory(dir);
        const QString part = QLatin1String(c.file) == QLatin1String("zkt-print.so") ? QStringLiteral("印刷") : QStringLiteral("最適化");
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk).Answer(kIdOk);
        Action(c.action)->trigger();
        Action(c.action)->trigger(); // tried again, told again
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        for (const Box& box : boxes.Boxes()) {
            const QStringList lines = box.text.split(QLatin1Char('\r'));
            ASSERT_EQ(lines.size(), 3) << box.text.toStdString();
            EXPECT_EQ(lines[0], part + QStringLiteral("の部品（") + path + QStringLiteral("）を読み込めませんでした。"));
            if (c.reason.isEmpty()) EXPECT_FALSE(lines[1].isEmpty());
            else EXPECT_EQ(lines[1], c.reason);
            EXPECT_EQ(lines[2], part + QStringLiteral("はできません。プログラムをインストールし直してください。"));
            EXPECT_EQ(box.style, kMbExclamation);
            EXPECT_EQ(box.title, kAppTitle);
        }
        EXPECT_TRUE(frm->isVisible());
    }

    // Back at the program's own place, the real module is read.
    SetModuleDirectory({});
    bool reached = false;
    WhenModal([&](QWidget* d) {
        reached = true;
        EXPECT_TRUE(d->inherits("zkt::FrmOptimize"));
        Child<QPushButton>(d, "CmdCancel")->click();
    });
    Action("MnuOptimize")->trigger();
    EXPECT_TRUE(reached);
}

} // namespace
