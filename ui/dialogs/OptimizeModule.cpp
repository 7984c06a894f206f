// SPDX-License-Identifier: MIT
#include "ui/dialogs/OptimizeModule.h"

#include "ui/dialogs/FrmOptimize.h"

namespace zkt {
namespace {

// The dialog tells the notifier itself when its proposal is applied; cancelled, nothing
// has changed.
void Open(AppState& state, MainRoutines& main) {
    FrmOptimize dialog(state, main);
    dialog.exec();
}

constexpr OptimizeModule kOptimizeModule{ZKT_VERSION, sizeof(OptimizeModule), &Open};

} // namespace
} // namespace zkt

extern "C" const zkt::OptimizeModule* zkt_optimize_module() { return &zkt::kOptimizeModule; }
