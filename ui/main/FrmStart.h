// SPDX-License-Identifier: MIT
#pragma once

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

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace zkt
