// SPDX-License-Identifier: MIT
#include "ui/toolkit/Help.h"

#include "ui/toolkit/MsgBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// An installed program finds its document in the shared data directory of its prefix
// (share/zkt beside bin/); the build sets the exact relative path.
#ifndef ZKT_SHARE_FROM_BIN
#define ZKT_SHARE_FROM_BIN "../share/zkt"
#endif

namespace zkt {
namespace {

UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

void ViewerFailed(const QString& why, const QString& doc) {
    MsgBox(QStringLiteral("ヘルプを表示できません。\r") + why +
               QStringLiteral("\rウェブブラウザーと xdg-utils をインストールするか、\r次のファイルをブラウザーで開いてください。\r") +
               doc,
           kMbExclamation);
}

const QString kNoViewer = QStringLiteral("HTML 文書を開くプログラム (xdg-open やウェブブラウザー) が見つかりません。");

// An end later than this says nothing about opening the document: the viewer was
// showing it (xdg-open without a desktop waits for the browser it started).
constexpr qint64 kOpeningMs = 10000;

// xdg-open opens the document with the program its user chose. Its start and its end
// are watched, not waited for: "no method available" (no browser) is an exit status that
// QDesktopServices never looks at, as it starts the viewer detached. A viewer still
// running when the program ends is left running, so its QProcess is never destroyed
// while it runs (that would kill it).
void StartXdgOpen(const QString& program, const QUrl& url, const QString& doc) {
    auto* viewer = new QProcess;
    QElapsedTimer clock;
    clock.start();
    viewer->setProgram(program);
    viewer->setArguments({url.toString(QUrl::FullyEncoded)});
    viewer->setProcessChannelMode(QProcess::ForwardedChannels);
    viewer->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(viewer, &QProcess::errorOccurred, viewer, [viewer, doc](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        viewer->deleteLater();
        ViewerFailed(QStringLiteral("xdg-open を起動できません。"), doc);
    });
    QObject::connect(viewer, &QProcess::finished, viewer,
                     [viewer, clock, doc](int code, QProcess::ExitStatus status) {
                         const bool early = clock.elapsed() < kOpeningMs;
                         viewer->deleteLater();
                         if (!early || (status == QProcess::NormalExit && code == 0)) return;
                         ViewerFailed(status == QProcess::CrashExit
                                          ? QStringLiteral("xdg-open が文書を開けませんでした (異常終了)。")
                                          : QStringLiteral("xdg-open が文書を開けませんでした (終了コード %1)。").arg(code),
                                      doc);
                     });
    viewer->start();
}

} // namespace

QString HelpFilePath(const QString& programDir) {
    if (programDir.endsWith(QLatin1Char('/'))) return programDir.chopped(1) + QStringLiteral("/ZKW.HLP");
    return programDir + QStringLiteral("/zkw.hlp");
}

QString HelpDocumentPath(const QString& helpFile) {
    const QFileInfo help(helpFile);
    const QString dir = help.path() == QLatin1String("/") ? QString() : help.path();
    const QString installed = QDir::cleanPath(help.path() + QStringLiteral("/" ZKT_SHARE_FROM_BIN));
    const QString same = dir + QLatin1Char('/') + help.completeBaseName() + QStringLiteral(".html");
    for (const QString& d : {dir, installed}) {
        for (const QString& base : {help.completeBaseName(), help.completeBaseName().toLower()}) {
            const QString doc = d + QLatin1Char('/') + base + QStringLiteral(".html");
            if (QFileInfo::exists(doc)) return doc;
        }
    }
    return same;
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener old = std::move(Opener());
    Opener() = std::move(opener);
    return old;
}

void LaunchHelp(const QString& helpFile) {
    const QString doc = HelpDocumentPath(helpFile);
    if (!QFileInfo(doc).isFile()) {
        MsgBox(QStringLiteral("ヘルプファイルが見つかりません。\r") + doc, kMbExclamation);
        return;
    }
    // A URL as one argument, never a command line: no file name can change what is run.
    const QUrl url = QUrl::fromLocalFile(doc);
    if (Opener()) {
        if (!Opener()(url)) ViewerFailed(kNoViewer, doc);
        return;
    }
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) return StartXdgOpen(xdgOpen, url, doc);
    // Without xdg-open, Qt looks for a desktop's opener or a browser it knows.
    if (!QDesktopServices::openUrl(url)) ViewerFailed(kNoViewer, doc);
}

} // namespace zkt
