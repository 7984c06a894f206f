// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QString;

namespace zkt {

class MainRoutines;
struct AppState;

// The exit dialog: asks whether to save the changed feed library before ending, or warns
// of a design that has not been saved. It closes with both change flags clear when the
// program is to end (OK), and changes nothing on Cancel.
class frmEnd final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmEnd)
public:
    frmEnd(AppState& state, MainRoutines& main);

    // After the library could not be saved: says why, and offers to end without it first.
    void SayNotSaved(const QString& why);

private:
    void Ok();

    AppState& m_state;
    MainRoutines& m_main;
    QLabel* imgCow = nullptr;
    QLabel* lblEnd = nullptr;
    QLabel* lblHidden = nullptr;
    std::array<QRadioButton*, 2> optEnd{}; // 1: save the feed file, then end; 0: end without
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace zkt
