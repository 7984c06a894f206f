// SPDX-License-Identifier: MIT
#include "ui/main/PrintCommands.h"

#include "print/PrintModule.h"
#include "ui/main/Modules.h"

#include <QAction>

namespace zkt {

PrintCommands::PrintCommands(AppState& state, MainRoutines& main, const Items& items) : MenuCommands(state, main) {
    connect(items.MnuPrintResult, &QAction::triggered, this, [this] { MnuPrintClick(PrintKind::Result); });
    connect(items.MnuPrintSeibun, &QAction::triggered, this, [this] { MnuPrintClick(PrintKind::Seibun); });
}

// The dialogs live in the print module, read when first asked for.
void PrintCommands::MnuPrintClick(PrintKind kind) {
    if (const PrintModule* print = PrintParts()) print->Print(m_state, kind, m_main.Window());
}

} // namespace zkt
