// SPDX-License-Identifier: MIT
// The File menu's two printouts: the print dialog, then the printer or the preview.
#include "ui/main/FrmMain.h"

#include "print/FrmPreview.h"
#include "print/FrmPrint.h"
#include "print/Printer.h"

#include <QAction>

namespace zkt {

void FrmMain::ConnectPrintMenu() {
    connect(MnuPrintResult, &QAction::triggered, this, [this] { MnuPrintClick(PrintKind::Result); });
    connect(MnuPrintSeibun, &QAction::triggered, this, [this] { MnuPrintClick(PrintKind::Seibun); });
}

void FrmMain::MnuPrintClick(PrintKind kind) {
    FrmPrint dialog(m_state, kind, PdfFileName(kind, m_state), this);
    dialog.exec();
    switch (dialog.Result()) {
    case FrmPrint::Outcome::Print: PrintOnPrinter(m_state, kind); break;
    case FrmPrint::Outcome::Preview: {
        FrmPreview preview(m_state, kind, this);
        preview.exec();
        break;
    }
    case FrmPrint::Outcome::Closed:
    case FrmPrint::Outcome::SavedPdf: break;
    }
}

} // namespace zkt
