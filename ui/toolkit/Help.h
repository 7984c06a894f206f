// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace zkt {

// The help file beside the program: "zkw.hlp" after the directory and a separator, or
// "ZKW.HLP" when the directory already ends with one (the root).
QString HelpFilePath(const QString& programDir);

// The document actually shown: the HTML file of the help file's base name beside it
// ("zkw.html"), or for an installed program in its prefix's share/zkt/; also found when
// only its lower-case name exists.
QString HelpDocumentPath(const QString& helpFile);

// Opens the help document in the desktop's viewer (xdg-open) without waiting. A document
// that is missing, no viewer, a viewer that cannot be started or one that soon ends
// unsuccessfully (no browser to show the document) is reported in a message box; the
// last comes when the viewer ends, from the event loop.
void LaunchHelp(const QString& helpFile);

// Tests put a recorder in place of the desktop's viewer; an empty opener restores it.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace zkt
