// SPDX-License-Identifier: MIT
#include "ui/toolkit/Help.h"

#include "ui/toolkit/MsgBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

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
    // A URL, never a command line: no file name can change what is run.
    const QUrl url = QUrl::fromLocalFile(doc);
    const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    if (!opened) MsgBox(QStringLiteral("ヘルプを表示できません。\r") + doc, kMbExclamation);
}

} // namespace zkt
