// SPDX-License-Identifier: MIT
// The design book (File menu) and the price window (Edit menu), and what the main window
// shows again after each of them.
#include "ui/main/FrmMain.h"

#include "state/CowInput.h"
#include "ui/dialogs/FrmKakaku.h"
#include "ui/dialogs/FrmSekkei.h"

#include <QAction>

namespace zkt {

void FrmMain::ConnectSekkeiMenus() {
    connect(MnuSekkei, &QAction::triggered, this, &FrmMain::MnuSekkeiClick);
    connect(MnuCost, &QAction::triggered, this, &FrmMain::MnuCostClick);
}

void FrmMain::SetCaption(const QString& caption) { setWindowTitle(caption); }

// Whatever the book did, the main window shows the cow and the ration afresh.
void FrmMain::MnuSekkeiClick() {
    FrmSekkei dialog(m_state, *this, m_sekkeiTopIndex);
    dialog.exec();
    // A design's cow comes with the gain stored for her, even where her parity takes none
    // (a free design holds 3.0).
    DropUnusedDailyGain(m_state.Cow);
    m_notifier.Recalculate({.cow = true, .feeds = true});
}

// The prices change the cost only, which the calculation gives as the window showed it.
void FrmMain::MnuCostClick() {
    FrmKakaku dialog(m_state, *this);
    dialog.exec();
    m_notifier.Recalculate();
}

} // namespace zkt
