// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmSyureiJ.h"

#include "state/Numbers.h"
#include "state/Ration.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zkt {
namespace {

// Turns a typed calf age into a milk estimate for the opener to collect. The constructor wires the
// OK button to Ok and the Cancel button to reject, and eventFilter sends Enter to the same Ok. Ok
// stores the estimate before it accepts, so the value is meaningful only after an accepted close;
// until then it is the initial 0.
constexpr double kWidth = 3150, kHeight = 1350;

} // namespace

FrmSyureiJ::FrmSyureiJ(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSyureiJ"));
    setWindowTitle(QStringLiteral("子牛週齢"));
    // No control box: it ends through its buttons, Enter or Escape only.
    SetBorderStyle(this, BorderStyle::FixedDialogNoControlBox);
    setFixedSize(ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::Fixed));

    TxtWeeks = new TextBox(this);
    TxtWeeks->setObjectName(QStringLiteral("TxtWeeks"));
    TxtWeeks->SetMaxLength(4);
    TxtWeeks->SetCharFilter(TextBox::DigitOrPoint);
    TxtWeeks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(TxtWeeks, 240, 300, 660, 300);
    m_weeks = new QLabel(QStringLiteral("週齢"), this);
    m_weeks->setObjectName(QStringLiteral("Label1"));
    m_weeks->setBuddy(TxtWeeks);
    PlaceTwips(m_weeks, 960, 345, 600, 240);
    TxtWeeks->setAccessibleName(QStringLiteral("子牛週齢"));
    CmdOk = MakeButton(this, "CmdOk", QStringLiteral("&OK"), 1800, 120, 1020, 330);
    CmdCancel = MakeButton(this, "CmdCancel", QStringLiteral("&Cancel"), 1800, 540, 1020, 330);
    connect(CmdOk, &QPushButton::clicked, this, &FrmSyureiJ::Ok);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Keys are seen before the controls: Enter anywhere is OK, Escape is Cancel.
    SetKeyPreview(this);
    MoveFromOpener(this, parent, 1100, 1300);
    TxtWeeks->setFocus();
}

bool FrmSyureiJ::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Returning true consumes the key, so Enter on a focused Cancel button runs Ok and does
        // not also press Cancel.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Ok();
            return true;
        }
    }
    if (RejectOnEscape(this, e)) return true;
    return QDialog::eventFilter(watched, e);
}

void FrmSyureiJ::Ok() {
    const std::string text = StdStr(TxtWeeks->text());
    const double w = NumericValue(text);
    // Zero counts only when typed exactly as 0: 0.5 and 40 pass, while 0.0, 40.5 and an empty
    // field get the message. The dialog then stays open with the entry and the stored estimate
    // untouched.
    if ((w > 0 && w <= 40) || text == "0") {
        m_syureiMilk = MilkOfCalfWeeks(w);
        accept();
        return;
    }
    MsgBox(QStringLiteral("0-40 週齢の範囲で入力してください"), kMbOk);
}

} // namespace zkt
