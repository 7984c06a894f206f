// SPDX-License-Identifier: MIT
// Printing through a real print queue: a private CUPS daemon of our own with a PDF queue
// (scripts/print-queue), reached through CUPS_SERVER. Skips, saying why, on a machine
// that cannot run the daemon.
#include "print/FrmPreview.h"
#include "print/FrmPrint.h"
#include "print/Printer.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <memory>

using namespace zkt;
using namespace zkt::test;

namespace {

const QString kScript = QStringLiteral(ZKT_SOURCE_DIR "/scripts/print-queue");

class PrintQueueTest : public MainWindowTest {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        QProcess p;
        p.start(kScript, {QStringLiteral("start"), Spool()});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            s_skip = QString::fromUtf8(p.readAllStandardError()).trimmed();
            if (s_skip.isEmpty()) s_skip = QStringLiteral("scripts/print-queue failed (exit %1)").arg(p.exitCode());
            return;
        }
        // Before the first use of the printers, so that Qt's CUPS connection goes there.
        setenv("CUPS_SERVER", p.readAllStandardOutput().trimmed().constData(), 1);
    }
    static void TearDownTestSuite() {
        if (s_skip.isEmpty()) QProcess::execute(kScript, {QStringLiteral("stop"), Spool()});
        s_dir.reset();
    }
    static QString Spool() { return s_dir->path() + QStringLiteral("/cups"); }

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

    static std::unique_ptr<QTemporaryDir> s_dir;
    static QString s_skip;
};

std::unique_ptr<QTemporaryDir> PrintQueueTest::s_dir;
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

} // namespace
