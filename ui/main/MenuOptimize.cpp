// SPDX-License-Identifier: MIT
// The least-cost ration (Edit menu). The dialog refreshes the main window itself when its
// proposal is applied; cancelled, nothing has changed and nothing is shown again.
#include "ui/main/FrmMain.h"

#include "ui/dialogs/FrmOptimize.h"

#include <QAction>

namespace zkt {

void FrmMain::ConnectOptimizeMenu() { connect(MnuOptimize, &QAction::triggered, this, &FrmMain::MnuOptimizeClick); }

void FrmMain::MnuOptimizeClick() {
    FrmOptimize dialog(m_state, *this);
    dialog.exec();
}

} // namespace zkt
