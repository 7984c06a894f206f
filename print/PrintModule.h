// SPDX-License-Identifier: MIT
#pragma once

#include "print/Printouts.h"

class QWidget;

namespace zkt {

// What the main window asks of printing. The program loads it from the print module
// (zkt-print) when first asked for, so that Qt's printing and CUPS cost nothing at start-up;
// a program linked with this library may use the table directly.
struct PrintModule {
    const char* version; // the program version the module was built for
    unsigned size;       // sizeof(PrintModule) in that build
    // The print dialog for `kind` over the main window, then the printer or the preview it
    // asks for (the PDF file it writes itself).
    void (*Print)(AppState& state, PrintKind kind, QWidget* window);
};

} // namespace zkt

// The module's one entry, looked up by this name.
extern "C" const zkt::PrintModule* zkt_print_module();
