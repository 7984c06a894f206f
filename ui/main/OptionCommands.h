// SPDX-License-Identifier: MIT
#pragma once

#include "ui/main/MenuCommands.h"

#include <QString>

class QAction;

namespace zkt {

// The Option and Help menus: the settings dialog, the help document and the about box.
class OptionCommands final : public MenuCommands {
    Q_DISABLE_COPY_MOVE(OptionCommands)
public:
    struct Items {
        QAction* MnuIni;
        QAction* MnuHelp;
        QAction* MnuAbout;
    };
    // `dataDir` and `helpFile` are the main window's, read as each command runs: both are
    // set after the window is made.
    OptionCommands(AppState& state, MainRoutines& main, const Items& items, const QString& dataDir,
                   const QString& helpFile);

private:
    void MnuIniClick();

    const QString& m_dataDir;
    const QString& m_helpFile;
};

} // namespace zkt
