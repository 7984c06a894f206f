// SPDX-License-Identifier: MIT
// The Option and Help menus: the settings dialog, the help document and the about box.
#include "ui/main/FrmMain.h"

#include "ui/dialogs/FrmAboutZKT.h"
#include "ui/dialogs/FrmIni.h"
#include "ui/toolkit/Help.h"

#include <QAction>

namespace zkt {

void FrmMain::ConnectOptionAndHelp() {
    connect(MnuIni, &QAction::triggered, this, &FrmMain::MnuIniClick);
    connect(MnuHelp, &QAction::triggered, this, [this] { LaunchHelp(m_helpFile); });
    connect(MnuAbout, &QAction::triggered, this, [this] {
        FrmAboutZKT about(m_dataDir, this);
        about.exec();
    });
}

void FrmMain::MnuIniClick() {
    FrmIni ini(m_state, m_dataDir, this);
    ini.exec();
    m_notifier.SettingsStored();
}

} // namespace zkt
