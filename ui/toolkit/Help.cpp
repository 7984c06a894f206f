// SPDX-License-Identifier: MIT
#include "ui/toolkit/Help.h"

#include "ui/toolkit/MsgBox.h"

#include <QDesktopServices>
#include <QFileInfo>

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
    const QString same = dir + QLatin1Char('/') + help.completeBaseName() + QStringLiteral(".html");
    if (QFileInfo::exists(same)) return same;
    const QString lower = dir + QLatin1Char('/') + help.completeBaseName().toLower() + QStringLiteral(".html");
    return QFileInfo::exists(lower) ? lower : same;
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
