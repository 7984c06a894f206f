// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace zkt {

// The composition view: the name and twelve values of the fed feed that the opener has
// copied into scratch slot 0 of KyuyoTable. Read-only; OK, Enter or Escape close it.
class FrmFoodShow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmFoodShow)
public:
    // `parent` is the window it is opened from; it is placed from the main window above it.
    FrmFoodShow(const AppState& state, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::array<QLabel*, kFoodValues + 1> LblValue{}; // 0 the name, 1..12 the values
    std::array<QLabel*, kFoodValues> Lbl{};          // captions of values 1..12
    QPushButton* CmdOk = nullptr;
};

} // namespace zkt
