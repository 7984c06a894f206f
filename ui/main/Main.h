// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "state/AppState.h"

#include <QString>

#include <memory>
#include <string>

namespace zkt {

class FrmMain;

// The start-up: settings (or the first-run set-up), the splash, the main window load. The
// settings and first-run files are kept in DataDir(programDir). Returns the shown main
// window, or null when the user cancelled the first run.
std::unique_ptr<FrmMain> Main(AppState& state, const QString& programDir);


struct RunOptions {
    // Quit as soon as the main window has been painted once: for timing the start-up.
    bool quitWhenShown = false;
};

// The whole program: the application object, Main, the event loop.
int RunZkt(int argc, char** argv, RunOptions options = {});

} // namespace zkt
