// SPDX-License-Identifier: MIT
// The Edit menu's feed selection: the dialog redraws the main window itself as it closes.
#include "ui/main/FrmMain.h"

#include "ui/dialogs/FrmFoodSelect.h"

#include <QAction>

namespace zkt {

void FrmMain::ConnectFoodGive() { connect(MnuFoodGive, &QAction::triggered, this, &FrmMain::MnuFoodGiveClick); }

void FrmMain::MnuFoodGiveClick() {
    FrmFoodSelect dialog(m_state, *this);
    dialog.exec();
}

} // namespace zkt
