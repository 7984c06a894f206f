// SPDX-License-Identifier: MIT
#pragma once

namespace zkt {

class MainRoutines;
struct AppState;

// What the main window asks of the least-cost ration. The program loads it from the
// least-cost module (zkt-optimize) when the dialog is first opened, so that the solver's
// libraries cost nothing at start-up; a program linked with this library may use the table
// directly.
struct OptimizeModule {
    const char* version; // the program version the module was built for
    unsigned size;       // sizeof(OptimizeModule) in that build
    // The least-cost dialog, modal over the main window.
    void (*Open)(AppState& state, MainRoutines& main);
};

} // namespace zkt

// The module's one entry, looked up by this name.
extern "C" const zkt::OptimizeModule* zkt_optimize_module();
