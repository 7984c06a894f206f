// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zkt {

class TextBox;

// The calf-age dialog: estimates the cow's milk yield from the age of her calf in weeks.
// Accepted only with an age of 0 to 40 weeks; SyureiMilk then holds the estimate.
class FrmSyureiJ final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmSyureiJ)
public:
    // `parent` is the cow dialog, which it is placed from.
    explicit FrmSyureiJ(QWidget* parent);

    // kg per day to one decimal, in single precision.
    float SyureiMilk() const { return m_syureiMilk; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Ok();

    TextBox* TxtWeeks = nullptr;
    QLabel* m_weeks = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    float m_syureiMilk = 0;
};

} // namespace zkt
