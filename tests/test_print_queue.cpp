// SPDX-License-Identifier: MIT
// Printing through a real print queue: a private CUPS daemon of our own with a PDF queue
// (scripts/print-queue), reached through CUPS_SERVER. Skips, saying why, on a machine
// that cannot run the daemon.
#include "print/FrmPreview.h"
#include "print/FrmPrint.h"
#include "print/Printer.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "tests/support/PrintQueue.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <memory>

#include <pwd.h>
#include <unistd.h>

using namespace zkt;
using namespace zkt::test;

namespace {

class PrintQueueTest : public MainWindowTest {
protected:
    static void SetUpTestSuite() { s_skip = s_queue.Start(); }
    static void TearDownTestSuite() { s_queue.Stop(); }
    static QString Spool() { return s_queue.Spool(); }

    void SetUp() override {
        if (!s_skip.isEmpty()) GTEST_SKIP() << "no private print queue on this machine: " << s_skip.toStdString();
        MainWindowTest::SetUp();
        Start();
        const AppState worked = WorkedExample();
        state.Cow = worked.Cow;
        state.KyuyoTable = worked.KyuyoTable;
        state.CostTable = worked.CostTable;
        Recalculate();
    }

    void InPrintDialog(const std::function<void(FrmPrint*)>& act) {
        WhenModal([act](QWidget* w) {
            auto* d = qobject_cast<FrmPrint*>(w);
            ASSERT_NE(d, nullptr);
            act(d);
            if (d->isVisible()) Child<QPushButton>(d, "CmdCancel")->click();
        });
        Action("MnuPrintResult")->trigger();
    }

    // The documents the daemon has spooled, waiting up to ten seconds for the first.
    static QStringList SpooledDocuments() {
        QElapsedTimer clock;
        clock.start();
        QStringList docs;
        while (docs.isEmpty() && clock.elapsed() < 10000) {
            docs = QDir(Spool() + QStringLiteral("/spool")).entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name);
            if (docs.isEmpty()) QThread::msleep(50);
        }
        for (QString& d : docs) d = Spool() + QStringLiteral("/spool/") + d;
        return docs;
    }

    static int SpooledCount() {
        return static_cast<int>(QDir(Spool() + QStringLiteral("/spool")).entryList({QStringLiteral("d*")}, QDir::Files).size());
    }

    static PrivatePrintQueue s_queue;
    static QString s_skip;
};

// A CUPS command on the private queue (CUPS_SERVER is set); the test fails when it fails.
void Cups(const QStringList& command) {
    QProcess p;
    p.start(command.first(), command.mid(1));
    ASSERT_TRUE(p.waitForFinished(10000)) << command.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(p.exitCode(), 0) << command.join(QLatin1Char(' ')).toStdString() << ": " << p.readAllStandardError().toStdString();
}

// The queue refuses jobs while it lives, and takes them again after, whatever the test did.
class Refusal {
public:
    Refusal(const QStringList& refuse, QStringList restore) : m_restore(std::move(restore)) { Cups(refuse); }
    ~Refusal() { Cups(m_restore); }
    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;

private:
    QStringList m_restore;
};

const QString kNotPrinted = QStringLiteral("印刷できませんでした。\rプリンタの状態を確かめてください。");

// The jobs waiting on the queue, as lpstat lists them.
QByteArray Jobs() {
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("ZKT-PDF")});
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// Whether a process still runs (a zombie waiting for its parent has ended).
bool Running(pid_t pid) {
    if (kill(pid, 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

PrivatePrintQueue PrintQueueTest::s_queue;
QString PrintQueueTest::s_skip;

TEST_F(PrintQueueTest, PrintSendsTheJapanesePageToTheQueue) {
    ASSERT_TRUE(PrinterInstalled());
    InPrintDialog([](FrmPrint* d) {
        Child<TextBox>(d, "TxtName")->SetText(QStringLiteral("山田"));
        Child<QPushButton>(d, "CmdOk")->click();
        EXPECT_FALSE(d->isVisible());
    });
    const QStringList docs = SpooledDocuments();
    ASSERT_EQ(docs.size(), 1) << "no job reached the queue";

    QProcess jobs;
    jobs.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("ZKT-PDF")});
    ASSERT_TRUE(jobs.waitForFinished(10000));
    EXPECT_TRUE(jobs.readAllStandardOutput().startsWith("ZKT-PDF-1 "));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {docs[0], QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"和牛飼料計算", "山田", "乾草", "配合飼料", "１日 280.0 円", "要求量"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
}

TEST_F(PrintQueueTest, WithTheQueueThePreviewOpens) {
    InPrintDialog([](FrmPrint* d) {
        WhenModal([](QWidget* w) {
            auto* p = qobject_cast<FrmPreview*>(w);
            ASSERT_NE(p, nullptr);
            // The page has the size of the queue's paper at 60 %.
            auto* page = Child<QWidget>(p, "PicPreview");
            EXPECT_GT(page->height(), page->width());
            // The real page set-up dialog on the queue, accepted as it comes.
            WhenModal([](QWidget* setup) {
                EXPECT_NE(qobject_cast<QDialog*>(setup), nullptr);
                static_cast<QDialog*>(setup)->accept();
            }, p);
            Child<QPushButton>(p, "CmdSettei")->click();
            EXPECT_GT(page->height(), page->width());
            p->reject();
        }, d);
        Child<QPushButton>(d, "CmdPreview")->click();
    });
}

// A queue that rejects jobs (as a paused or offline shared printer does), and one that
// takes jobs but not of this user: Qt reports both as printed. Either way, from the dialog
// and from the preview, the page is said not to be printed and no job is left.
TEST_F(PrintQueueTest, AJobTheQueueRefusesIsReported) {
    const QString user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    const QString queue = QStringLiteral("ZKT-PDF");
    const struct {
        const char* name;
        QStringList refuse, restore;
    } refusals[] = {
        {"rejecting jobs", {QStringLiteral("cupsreject"), queue}, {QStringLiteral("cupsaccept"), queue}},
        {"user not allowed",
         {QStringLiteral("lpadmin"), QStringLiteral("-p"), queue, QStringLiteral("-u"), QStringLiteral("deny:") + user},
         {QStringLiteral("lpadmin"), QStringLiteral("-p"), queue, QStringLiteral("-u"), QStringLiteral("allow:all")}},
    };
    const int spooled = SpooledCount();
    const QByteArray jobs = Jobs();
    for (const auto& r : refusals) {
        const Refusal refusal(r.refuse, r.restore);
        {
            ScriptedMsgBox boxes;
            boxes.Answer(kIdOk, kNotPrinted);
            InPrintDialog([](FrmPrint* d) { Child<QPushButton>(d, "CmdOk")->click(); });
            ASSERT_EQ(boxes.Boxes().size(), 1u) << r.name << ", from the print dialog";
            EXPECT_EQ(boxes.Boxes()[0].style, kMbExclamation);
            EXPECT_EQ(boxes.Boxes()[0].title, kAppTitle);
        }
        InPrintDialog([&](FrmPrint* d) {
            WhenModal([&](QWidget* w) {
                auto* p = qobject_cast<FrmPreview*>(w);
                ASSERT_NE(p, nullptr);
                ScriptedMsgBox boxes;
                boxes.Answer(kIdOk, kNotPrinted);
                Child<QPushButton>(p, "CmdPrint")->click();
                EXPECT_EQ(boxes.Boxes().size(), 1u) << r.name << ", from the preview";
                EXPECT_TRUE(p->isVisible());
                p->reject();
            }, d);
            Child<QPushButton>(d, "CmdPreview")->click();
        });
    }
    EXPECT_EQ(SpooledCount(), spooled);
    EXPECT_EQ(Jobs(), jobs);
}

// Nothing of a test outlives it: the daemon ends with the process that started it, also
// when that one is killed before it can stop the daemon.
TEST(PrintQueueScript, TheDaemonEndsWithTheProcessThatStartedIt) {
    QTemporaryDir dir;
    const QString spool = dir.path() + QStringLiteral("/cups");
    QProcess owner;
    owner.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("\"$0\" start \"$1\" >/dev/null || exit $?; kill -9 $$"),
                                         PrivatePrintQueue::Script(), spool});
    ASSERT_TRUE(owner.waitForFinished(30000));
    if (owner.exitStatus() == QProcess::NormalExit)
        GTEST_SKIP() << "no private print queue on this machine: " << owner.readAllStandardError().trimmed().toStdString();
    QFile pidFile(spool + QStringLiteral("/daemon.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t daemon = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(daemon, 0);
    QElapsedTimer clock;
    clock.start();
    while (Running(daemon) && clock.elapsed() < 5000) QThread::msleep(50);
    EXPECT_FALSE(Running(daemon)) << "cupsd " << daemon << " outlived the process that started it";
    if (Running(daemon)) kill(daemon, SIGTERM);
}

} // namespace
