// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/Program.h"

#include <QString>

#include <functional>

namespace zkt {

// Style codes: buttons plus an icon.
enum MsgBoxStyle : int {
    kMbOk = 0,
    kMbOkCancel = 1,
    kMbYesNo = 4,
    kMbStop = 16,
    kMbQuestion = 32,
    kMbExclamation = 48,
    kMbInformation = 64,
    kMbDefButton2 = 256, // the second button (No, Cancel) is the default: Enter alone does no harm
};
// Results.
enum MsgBoxResult : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Shows a message box and returns the button chosen. Lines of `text` may be joined by CR
// (code 13), as the callers build them, or by LF.
int MsgBox(const QString& text, int style = kMbOk, const QString& title = kAppTitle);

// Tests put a scripted box in place of the real one; an empty handler restores it.
using MsgBoxHandler = std::function<int(const QString& text, int style, const QString& title)>;
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// The real box, whatever handler is installed.
int ShowQtMsgBox(const QString& text, int style, const QString& title);

} // namespace zkt
