// SPDX-License-Identifier: MIT
#pragma once

#include "ui/main/MenuCommands.h"

#include <string>

class QAction;

namespace zkt {

// The File menu's commands on whole files, and the home mix registered as a library feed.
// They change which files are in use for this run, never the settings.
class FileCommands final : public MenuCommands {
    Q_DISABLE_COPY_MOVE(FileCommands)
public:
    struct Items {
        QAction* MnuTMR;
        QAction* MnuWriteFood;
        QAction* MnuNewFoodFile;
        QAction* MnuNewSekkeiFile;
        QAction* MnuChangeFoodFile;
        QAction* MnuChangeSekkeiFile;
    };
    FileCommands(AppState& state, MainRoutines& main, const Items& items);

private:
    void MnuTMRClick();
    void MnuWriteFoodClick();
    void MnuNewFoodFileClick();
    void MnuChangeFoodFileClick();
    void MnuNewSekkeiFileClick();
    void MnuChangeSekkeiFileClick();
    bool MayDropFoodChanges();
    bool TakeFoodFile(const std::string& path);
};

} // namespace zkt
