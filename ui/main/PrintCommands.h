// SPDX-License-Identifier: MIT
#pragma once

#include "ui/main/MenuCommands.h"

class QAction;

namespace zkt {

enum class PrintKind;

// The File menu's two printouts: the print dialog, then the printer or the preview.
class PrintCommands final : public MenuCommands {
    Q_DISABLE_COPY_MOVE(PrintCommands)
public:
    struct Items {
        QAction* MnuPrintResult;
        QAction* MnuPrintSeibun;
    };
    PrintCommands(AppState& state, MainRoutines& main, const Items& items);

private:
    void MnuPrintClick(PrintKind kind);
};

} // namespace zkt
