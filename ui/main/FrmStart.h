// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QWidget>

namespace zkt {

// The splash window shown while the main window loads: a pale yellow panel with the
// program's name, a single border, no caption bar, not in the task bar.
class FrmStart final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmStart)
public:
    explicit FrmStart(QWidget* parent = nullptr);

    // In the middle of the screen.
    void Centre();

    // The panel as drawn at build time at 96 dots per inch, which the window shows there
    // instead of drawing its texts (no font to load at start-up).
    static QImage Picture();

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace zkt
