// SPDX-License-Identifier: MIT
#include "print/PrintModule.h"
#include "ui/dialogs/OptimizeModule.h"
#include "ui/main/Modules.h"

namespace zkt {

// Registers the print and optimize modules through direct calls, resolved at link time.
void UseLinkedModules() { UseModules(zkt_print_module(), zkt_optimize_module()); }

} // namespace zkt
