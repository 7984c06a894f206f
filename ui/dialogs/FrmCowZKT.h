// SPDX-License-Identifier: MIT
#pragma once

#include "state/CowInput.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zkt {

class Label;
class TextBox;

// The cow dialog: the whole cow state in one window, on copies of its own, committed to
// the state only by OK. An entry out of range returns to the value in the state, never to
// the last one shown. The opener refreshes the main window after it closes.
class FrmCowZKT final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmCowZKT)
public:
    // `parent` is the main window, which it is placed from.
    FrmCowZKT(AppState& state, QWidget* parent);
    ~FrmCowZKT() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TextBox* Box(CowField field) const;
    void FieldCheck(CowField field);
    void EnterIn(QWidget* field);
    void SetLabelFocus(int label, bool focused);
    void OpenSyurei();
    void Ok();

    AppState& m_state;
    std::array<Label*, 5> Lbl{};
    std::array<QLabel*, 4> m_units{};
    TextBox* TxtBw = nullptr;
    TextBox* TxtSan = nullptr;
    QCheckBox* ChkNin = nullptr;
    TextBox* TxtMilk = nullptr;
    TextBox* TxtDg = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace zkt
