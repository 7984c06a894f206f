// SPDX-License-Identifier: MIT
#include "ui/main/PrintCommands.h"

#include "print/FrmPreview.h"
#include "print/FrmPrint.h"
#include "print/Printer.h"

#include <QAction>

namespace zkt {

PrintCommands::PrintCommands(AppState& state, MainRoutines& main, const Items& items) : MenuCommands(state, main) {
    connect(items.MnuPrintResult, &QAction::triggered, this, [this] { MnuPrintClick(PrintKind::Result); });
    connect(items.MnuPrintSeibun, &QAction::triggered, this, [this] { MnuPrintClick(PrintKind::Seibun); });
}

void PrintCommands::MnuPrintClick(PrintKind kind) {
    FrmPrint dialog(m_state, kind, PdfFileName(kind, m_state), m_main.Window());
    dialog.exec();
    switch (dialog.Result()) {
    case FrmPrint::Outcome::Print: PrintOnPrinter(m_state, kind); break;
    case FrmPrint::Outcome::Preview: {
        FrmPreview preview(m_state, kind, m_main.Window());
        preview.exec();
        break;
    }
    case FrmPrint::Outcome::Closed:
    case FrmPrint::Outcome::SavedPdf: break;
    }
}

} // namespace zkt
