// SPDX-License-Identifier: MIT
#include "ui/toolkit/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zkt {
namespace {

// Shows a message box through the installed handler or, when there is none, through a modal
// QMessageBox, and returns the answer as a result code. The handler lives in one static shared by
// SetMsgBoxHandler and MsgBox; ShowQtMsgBox never consults it, so a handler may call that without
// recursing.
MsgBoxHandler& Handler() {
    static MsgBoxHandler handler;
    return handler;
}

QMessageBox::Icon IconOf(int style) {
    // The icon is one value within these bits, not separate flags: 48 is kMbExclamation, though it
    // equals 16 + 32.
    switch (style & 0x70) {
    case kMbStop: return QMessageBox::Critical;
    case kMbQuestion: return QMessageBox::Question;
    case kMbExclamation: return QMessageBox::Warning;
    case kMbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString LinesOf(QString text) {
    // Pairs go first, or each CR LF would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
    MsgBoxHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

int MsgBox(const QString& text, int style, const QString& title) {
    if (Handler()) return Handler()(text, style, title);
    return ShowQtMsgBox(text, style, title);
}

int ShowQtMsgBox(const QString& text, int style, const QString& title) {
    QMessageBox box(IconOf(style), title, LinesOf(text), QMessageBox::NoButton, QApplication::activeWindow());
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
    QAbstractButton* yes = nullptr;
    // For 292 = 4 + 32 + 256 this is true, the low four bits give Yes/No and the icon is the
    // question mark.
    const bool second = style & kMbDefButton2;
    switch (style & 0x0f) {
    case kMbOkCancel:
        ok = box.addButton(QMessageBox::Ok);
        cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(second ? QMessageBox::Cancel : QMessageBox::Ok);
        box.setEscapeButton(cancel);
        break;
    case kMbYesNo:
        // No escape button: as on the desktop it was written for, Yes/No must be answered.
        yes = box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
        box.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
        break;
    default:
        ok = box.addButton(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(ok);
        break;
    }
    box.exec();
    QAbstractButton* chosen = box.clickedButton();
    if ((style & 0x0f) == kMbYesNo) return chosen == yes ? kIdYes : kIdNo;
    // Only the OK/Cancel box sets cancel, so there anything but OK counts as Cancel.
    if (cancel && chosen != ok) return kIdCancel;
    return kIdOk;
}

} // namespace zkt
