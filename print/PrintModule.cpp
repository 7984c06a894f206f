// SPDX-License-Identifier: MIT
#include "print/PrintModule.h"

#include "print/FrmPreview.h"
#include "print/FrmPrint.h"
#include "print/Printer.h"

namespace zkt {
namespace {

// Runs the print dialog to its close, then acts on its result: prints on the system printer or
// opens the preview, also modal. Callers reach it through the constant table whose address the
// exported function returns.
void Print(AppState& state, PrintKind kind, QWidget* window) {
    FrmPrint dialog(state, kind, PdfFileName(kind, state), window);
    dialog.exec();
    switch (dialog.Result()) {
    case FrmPrint::Outcome::Print: PrintOnPrinter(state, kind); break;
    case FrmPrint::Outcome::Preview: {
        FrmPreview preview(state, kind, window);
        preview.exec();
        break;
    }
    case FrmPrint::Outcome::Closed:
    case FrmPrint::Outcome::SavedPdf: break;
    }
}

constexpr PrintModule kPrintModule{ZKT_VERSION, sizeof(PrintModule), &Print};

} // namespace
} // namespace zkt

extern "C" const zkt::PrintModule* zkt_print_module() { return &zkt::kPrintModule; }
