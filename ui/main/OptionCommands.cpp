// SPDX-License-Identifier: MIT
#include "ui/main/OptionCommands.h"

#include "ui/dialogs/FrmAboutZKT.h"
#include "ui/dialogs/FrmIni.h"
#include "ui/toolkit/Help.h"
#include "ui/toolkit/StateNotifier.h"

#include <QAction>

namespace zkt {

// Binds the three menu actions to handlers that read the data directory and help file only when
// clicked. Each dialog is a local run with exec, so its handler resumes after it has closed.
OptionCommands::OptionCommands(AppState& state, MainRoutines& main, const Items& items, const QString& dataDir,
                               const QString& helpFile)
    : MenuCommands(state, main), m_dataDir(dataDir), m_helpFile(helpFile) {
    connect(items.MnuIni, &QAction::triggered, this, &OptionCommands::MnuIniClick);
    connect(items.MnuHelp, &QAction::triggered, this, [this] { LaunchHelp(m_helpFile); });
    connect(items.MnuAbout, &QAction::triggered, this, [this] {
        FrmAboutZKT about(m_dataDir, m_main.Window());
        about.exec();
    });
}

void OptionCommands::MnuIniClick() {
    FrmIni ini(m_state, m_dataDir, m_main.Window());
    ini.exec();
    // Sent after OK and Cancel alike, because the result of exec is not looked at.
    m_main.Notifier().SettingsStored();
}

} // namespace zkt
