// SPDX-License-Identifier: MIT
#pragma once

#include "ui/main/MenuCommands.h"

class QAction;

namespace zkt {

// The dialogs that change the cow or the ration: the design book (File menu), and the cow
// settings, the feed selection, the prices and the least-cost ration (Edit menu). Whatever
// they change is told to the notifier, by them or here as they close.
class RationCommands final : public MenuCommands {
    Q_DISABLE_COPY_MOVE(RationCommands)
public:
    struct Items {
        QAction* MnuSekkei;
        QAction* MnuCowStates;
        QAction* MnuFoodGive;
        QAction* MnuCost;
        QAction* MnuOptimize;
    };
    RationCommands(AppState& state, MainRoutines& main, const Items& items);

private:
    void MnuSekkeiClick();
    void MnuCowStatesClick();
    void MnuCostClick();

    int m_sekkeiTopIndex = 0; // the design book's first visible line, kept for the run
};

} // namespace zkt
