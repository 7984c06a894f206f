// SPDX-License-Identifier: MIT
#include "ui/toolkit/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zkt {

// Forwards to the application's clipboard object, so a QGuiApplication must exist before any of
// these is called.
void ClipboardClear() { QGuiApplication::clipboard()->clear(); }
void ClipboardSetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

} // namespace zkt
