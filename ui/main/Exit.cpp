// SPDX-License-Identifier: MIT
// The one way out of the program: the close box and the Quit item both come here.
#include "ui/main/FrmMain.h"

#include "files/FoodFile.h"
#include "files/SettingsFile.h"
#include "ui/dialogs/frmEnd.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QThread>

namespace zkt {

void FrmMain::closeEvent(QCloseEvent* e) {
    if (m_ended) {
        e->accept();
        return;
    }
    e->ignore();
    ExitRequest();
    // EndProgram's own close() does nothing while this close is in progress.
    if (m_ended) e->accept();
}

bool FrmMain::SaveFoodFile() {
    if (WriteFoodFile(m_state) == FileStatus::Ok) {
        m_unreadFoodFile.clear();
        return true;
    }
    MsgBox(QStringLiteral("飼料成分ファイルを保存できません。\r") + QStr(m_state.CurrentFoodFile), kMbExclamation);
    return false;
}

void FrmMain::ExitRequest() {
    // An empty library that stands in for a file that could not be read is not saved over it.
    const bool standIn = !m_unreadFoodFile.empty() && m_unreadFoodFile == m_state.CurrentFoodFile && !m_state.FoodChanged;
    if (m_state.Settings.FoodFileSave == 0 && !standIn && !SaveFoodFile()) {
        // Not in the file, so the exit dialog offers to try again, to end without it, or to go on.
        m_state.FoodChanged = true;
    }
    if (!m_state.FoodChanged && !m_state.SekkeiChanged) {
        EndProgram();
        return;
    }
    frmEnd dialog(m_state, *this);
    dialog.exec();
    if (!m_state.FoodChanged && !m_state.SekkeiChanged) EndProgram();
}

void FrmMain::EndProgram() {
    // Each view stores its own position as it closes.
    for (const QPointer<QWidget>& view : m_views)
        if (view) view->close();
    // A window that was not moved keeps the twips it was placed from: the round trip
    // through whole pixels would move it by a few twips at every run (1000 to 1005).
    if (!m_keepStoredPosition || frameGeometry().topLeft() != m_placedAt) {
        m_state.Settings.Ml = static_cast<float>(TwX(frameGeometry().x()));
        m_state.Settings.Mt = static_cast<float>(TwY(frameGeometry().y()));
    }
    if (m_writeSettings && WriteSettings(StdStr(m_dataDir), m_state.Settings) != FileStatus::Ok)
        MsgBox(QStringLiteral("設定ファイルを保存できません。\r") + QStr(SettingsPath(StdStr(m_dataDir))), kMbExclamation);
    m_ended = true;
    close();
    // Every window of ours is closed by now; quit() would ask them all once more. Outside an
    // event loop there is nothing to end, and exit() would end the next loop at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

} // namespace zkt
