// SPDX-License-Identifier: MIT
#include "ui/dialogs/frmEnd.h"

#include "state/AppState.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace zkt {
namespace {

constexpr double kWidth = 3930, kHeight = 2085;

} // namespace

frmEnd::frmEnd(AppState& state, MainRoutines& main) : QDialog(main.Window()), m_state(state), m_main(main) {
    setObjectName(QStringLiteral("frmEnd"));
    setWindowTitle(QStringLiteral("Zkt Win32 の終了"));
    // Fixed tool window: a close button only, not in the task bar.
    SetBorderStyle(this, BorderStyle::FixedToolWindow);
    setFixedSize(ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::ToolWindow));

    imgCow = new QLabel(this);
    imgCow->setObjectName(QStringLiteral("imgCow"));
    PlaceTwips(imgCow, 120, 120, 480, 480);
    imgCow->setPixmap(CowPicture(imgCow->width()));
    lblEnd = new QLabel(this);
    lblEnd->setObjectName(QStringLiteral("lblEnd"));
    PlaceTwips(lblEnd, 720, 150, 3000, 240);
    lblHidden = new QLabel(this);
    lblHidden->setObjectName(QStringLiteral("lblHidden"));
    PlaceTwips(lblHidden, 720, 420, 3000, 240);
    optEnd[1] = new QRadioButton(QStringLiteral("飼料成分ファイルを更新後、終了する。(&S)"), this);
    PlaceTwips(optEnd[1], 240, 720, 3540, 270);
    optEnd[0] = new QRadioButton(QStringLiteral("更新せずに終了する。(&Q)"), this);
    PlaceTwips(optEnd[0], 240, 1020, 3540, 270);
    for (int i = 0; i < 2; ++i) optEnd[i]->setObjectName(QStringLiteral("optEnd(%1)").arg(i));
    cmdOk = MakeButton(this, "cmdOk", QStringLiteral("&OK"), 1200, 1350, 1080, 330);
    cmdOk->setDefault(true);
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"), 2400, 1350, 1080, 330);
    connect(cmdOk, &QPushButton::clicked, this, &frmEnd::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too

    // Over the middle of the main window, outer sizes against outer sizes.
    CentreOnMainWindow(this, main.Window(), kWidth, kHeight);

    if (m_state.FoodChanged) {
        lblEnd->setText(QStringLiteral("次の方法で終了してもよろしいですか？"));
        optEnd[1]->setChecked(true);
    } else {
        lblEnd->setText(QStringLiteral("設計内容を保存していません。"));
        lblHidden->setText(QStringLiteral("このまま終了してもよろしいですか？"));
        optEnd[0]->setChecked(true);
        optEnd[0]->hide();
        optEnd[1]->hide();
    }
}

void frmEnd::SayNotSaved(const QString& why) {
    if (!m_state.FoodChanged) return;
    lblHidden->setText(why);
    optEnd[0]->setChecked(true);
}

void frmEnd::Ok() {
    // The design is never saved here. A library that cannot be saved keeps the dialog open,
    // so that the user can end without it or go back to work.
    if (optEnd[1]->isChecked() && !m_main.SaveFoodFile()) return;
    m_state.FoodChanged = false;
    m_state.SekkeiChanged = false;
    accept();
}

} // namespace zkt
