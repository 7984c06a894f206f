// SPDX-License-Identifier: MIT
#include "ui/main/RationCommands.h"

#include "state/CowInput.h"
#include "ui/dialogs/FrmCowZKT.h"
#include "ui/dialogs/FrmFoodSelect.h"
#include "ui/dialogs/FrmKakaku.h"
#include "ui/dialogs/FrmSekkei.h"
#include "ui/dialogs/OptimizeModule.h"
#include "ui/main/Modules.h"
#include "ui/toolkit/StateNotifier.h"

#include <QAction>

namespace zkt {

RationCommands::RationCommands(AppState& state, MainRoutines& main, const Items& items) : MenuCommands(state, main) {
    connect(items.MnuSekkei, &QAction::triggered, this, &RationCommands::MnuSekkeiClick);
    connect(items.MnuCowStates, &QAction::triggered, this, &RationCommands::MnuCowStatesClick);
    connect(items.MnuCost, &QAction::triggered, this, &RationCommands::MnuCostClick);
    // The feed selection tells the notifier itself as it closes; the least-cost dialog when
    // its proposal is applied (cancelled, nothing has changed). The least-cost dialog lives
    // in its module, read when first opened.
    connect(items.MnuFoodGive, &QAction::triggered, this, [this] {
        FrmFoodSelect dialog(m_state, m_main);
        dialog.exec();
    });
    connect(items.MnuOptimize, &QAction::triggered, this, [this] {
        if (const OptimizeModule* optimize = OptimizeParts()) optimize->Open(m_state, m_main);
    });
}

// Whatever the book did, the main window shows the cow and the ration afresh.
void RationCommands::MnuSekkeiClick() {
    FrmSekkei dialog(m_state, m_main, m_sekkeiTopIndex);
    dialog.exec();
    // A design's cow comes with the gain stored for her, even where her parity takes none
    // (a free design holds 3.0).
    DropUnusedDailyGain(m_state.Cow);
    m_main.Notifier().Recalculate({.cow = true, .feeds = true});
}

// The dialog works on its own copies; whether it ends with OK or Cancel, the line and the
// results are shown afresh.
void RationCommands::MnuCowStatesClick() {
    FrmCowZKT dialog(m_state, m_main.Window());
    dialog.exec();
    m_main.Notifier().Recalculate({.cow = true});
}

// The prices change the cost only, which the calculation gives as the window showed it.
void RationCommands::MnuCostClick() {
    FrmKakaku dialog(m_state, m_main);
    dialog.exec();
    m_main.Notifier().Recalculate();
}

} // namespace zkt
