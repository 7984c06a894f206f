// SPDX-License-Identifier: MIT
#include "ui/views/ViewWindow.h"

#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace zkt {

ViewWindow::ViewWindow(MainRoutines& main, const QString& name, const QString& caption, float& left, float& top)
    : QMainWindow(main.Window()), m_main(main), m_client(new QWidget(this)), m_left(left), m_top(top) {
    setObjectName(name);
    setWindowTitle(caption);
    // A dialog of the main window, close button only: the window manager keeps it over the
    // main window and out of the task bar. Not Qt::Tool: while a tool window is active, Qt
    // matches its parent's shortcuts as if the parent were active, so the main window's menus
    // and keys would act here and this window's own menu keys would not.
    SetBorderStyle(this, BorderStyle::FixedDialog);
    setAttribute(Qt::WA_DeleteOnClose);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
}

void ViewWindow::FitClient(QSize client) {
    m_client->setFixedSize(client);
    const int menu = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    setFixedSize(client.width(), menu + client.height());
}

void ViewWindow::FinishLayout(QSize client) {
    FitClient(client);
    SetKeyPreview(this, true);
    m_placedAt = QPoint(PxX(m_left), PxY(m_top));
    move(m_placedAt);
}

bool ViewWindow::PreviewKey(QObject*, QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) return false;
    m_main.BringToFront();
    return true;
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* e) {
    // While one of its menus is open the keys are the menu's, also those the menu hands on to
    // the menu bar.
    if (e->type() == QEvent::KeyPress && !QApplication::activePopupWidget() &&
        PreviewKey(watched, static_cast<QKeyEvent*>(e)))
        return true;
    return QMainWindow::eventFilter(watched, e);
}

void ViewWindow::closeEvent(QCloseEvent* e) {
    // A window that was not moved keeps the twips it was placed from, so that the round trip
    // through whole pixels does not shift it a little at every run.
    const QPoint at = frameGeometry().topLeft();
    if (at != m_placedAt) {
        m_left = static_cast<float>(TwX(at.x()));
        m_top = static_cast<float>(TwY(at.y()));
    }
    QMainWindow::closeEvent(e);
    emit Closed();
}

} // namespace zkt
