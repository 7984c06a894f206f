// SPDX-License-Identifier: MIT
#include "ui/toolkit/Dialog.h"

#include "ui/toolkit/Twips.h"

#include <QDialog>
#include <QKeyEvent>

namespace zkt {

// Gives windows their frame, key handling and position. The flags and key filters are set on the
// window itself; the two key helpers are meant for its event filter and return true once they have
// closed the dialog. The placing functions work from the opener's outer frame and leave the window
// where it is when there is no opener.
Qt::WindowFlags WindowFlagsOf(BorderStyle style) {
    // CustomizeWindowHint turns off the default title bar buttons, so each style has to name its
    // own.
    const Qt::WindowFlags caption = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (style) {
    case BorderStyle::FixedDialog: return Qt::Dialog | caption | Qt::WindowCloseButtonHint;
    case BorderStyle::FixedDialogNoControlBox: return Qt::Dialog | caption;
    case BorderStyle::FixedToolWindow: return Qt::Tool | caption | Qt::WindowCloseButtonHint;
    case BorderStyle::SizableToolWindow: return Qt::Tool | caption | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    case BorderStyle::Sizable:
        return Qt::Dialog | caption | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    }
    return Qt::Dialog | caption | Qt::WindowCloseButtonHint;
}

// Changing the flags hides a visible window, so this belongs before it is shown.
void SetBorderStyle(QWidget* window, BorderStyle style) { window->setWindowFlags(WindowFlagsOf(style)); }

void SetKeyPreview(QWidget* window, bool itself) {
    if (itself) window->installEventFilter(window);
    // Reaches only the controls that exist now; those made later are not filtered.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow()) w->installEventFilter(window);
}

bool RejectOnEscape(QDialog* dialog, const QEvent* e) {
    if (e->type() != QEvent::KeyPress || static_cast<const QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
    dialog->reject();
    return true;
}

bool AcceptOnEnterOrEscape(QDialog* dialog, const QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    dialog->accept();
    return true;
}

namespace {

// Climbs to the topmost parent, so a dialog opened from another dialog still finds the main
// window. The opener must not be null.
const QWidget* MainWindowOf(const QWidget* opener) {
    while (opener->parentWidget()) opener = opener->parentWidget();
    return opener;
}

} // namespace

void MoveFromOpener(QWidget* window, const QWidget* opener, double right, double down) {
    if (!opener) return;
    window->move(opener->frameGeometry().topLeft() + QPoint(PxX(right), PxY(down)));
}

void MoveFromMainWindow(QWidget* window, const QWidget* opener, double right, double down) {
    if (opener) MoveFromOpener(window, MainWindowOf(opener), right, down);
}

void CentreOnMainWindow(QWidget* window, const QWidget* opener, double width, double height) {
    if (!opener) return;
    const QRect m = MainWindowOf(opener)->frameGeometry();
    // Uses the size passed in, not the window's own: a main window at 100, 800 pixels wide, puts a
    // 300 pixel window at 100 + 500 / 2 = 350.
    window->move(m.left() + (m.width() - PxX(width)) / 2, m.top() + (m.height() - PxY(height)) / 2);
}

void DetachControls(QWidget* window) {
    // Cuts only connections received by the window; the controls' signals to other objects stay.
    for (QWidget* w : window->findChildren<QWidget*>()) QObject::disconnect(w, nullptr, window, nullptr);
}

} // namespace zkt
