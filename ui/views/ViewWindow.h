// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QPoint>

namespace zkt {

class MainRoutines;

// What the three windows beside the main window share: a window kept over the main window,
// opened at a position kept in the settings (twips) and storing its position there as it
// closes; Escape anywhere in it brings the main window to the front.
class ViewWindow : public QMainWindow {
    Q_OBJECT
public:
    // `left` and `top` are the settings values the window is placed from and stores into.
    ViewWindow(MainRoutines& main, const QString& name, const QString& caption, float& left, float& top);

signals:
    // The window has closed and stored its position; the opener clears its menu tick.
    void Closed();

protected:
    // The area below the menu bar that the controls go in.
    QWidget* Client() const { return m_client; }
    // Once every control is made: a fixed client size, key preview (the window sees the keys
    // of all its controls first) and the stored position.
    void FinishLayout(QSize client);
    // A new fixed client size, for a window whose controls have grown or shrunk.
    void FitClient(QSize client);
    // Keys seen before the control that has the focus; true takes the key away from it.
    virtual bool PreviewKey(QObject* watched, QKeyEvent* e);

    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    MainRoutines& m_main;

private:
    QWidget* m_client;
    float& m_left;
    float& m_top;
    QPoint m_placedAt;
};

} // namespace zkt
