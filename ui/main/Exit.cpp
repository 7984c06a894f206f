// SPDX-License-Identifier: MIT
// The one way out of the program: the close box and the Quit item both come here.
#include "ui/main/FrmMain.h"

#include "files/FoodFile.h"
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "ui/dialogs/frmEnd.h"
#include "ui/main/FoodFileMessage.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QThread>

#include <memory>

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

// The file in use holds something the library does not: it could not be read when it was
// taken (and is still there), or it cannot be read now (the settings may name a file the
// program never read).
FrmMain::FoodFileInUse FrmMain::CheckFoodFileInUse() const {
    const std::string& path = m_state.CurrentFoodFile;
    FoodFileInUse in;
    auto scratch = std::make_unique<FoodTable>();
    in.status = ReadFoodFile(path, *scratch, &in.fault);
    const bool unreadAtStart = m_state.KeepOnReplace.count(path) > 0;
    in.notRead = in.status != FileStatus::NotFound && (unreadAtStart || in.status != FileStatus::Ok);
    // Only a file can be kept; a folder or device in its place makes the save fail and say so.
    in.regular = CheckRegularFile(path) == FileStatus::Ok;
    return in;
}

// A file whose content the library does not hold is replaced only when the user agrees,
// and it is then kept beside itself first, so that it can still be mended.
bool FrmMain::MayReplaceFoodFile(const FoodFileInUse& in) {
    if (!in.notRead || !in.regular) return true;
    const std::string& path = m_state.CurrentFoodFile;
    const QString why = FoodFileFaultText(in.status, in.fault);
    const QString question = QStringLiteral("飼料成分ファイルを読み込めなかったため、\r今の飼料成分はこのファイルの内容ではありません。\r") +
                             QStr(path) + QLatin1Char('\r') + (why.isEmpty() ? QString() : why + QLatin1Char('\r')) +
                             QStringLiteral("\rこのファイルを今の飼料成分で置き換えますか？\r元のファイルは次の名前で残します。\r") +
                             QStr(BackupName(path));
    if (MsgBox(question, kMbYesNo | kMbExclamation | kMbDefButton2, QStringLiteral("成分ファイル更新")) != kIdYes)
        return false;
    m_state.KeepOnReplace.insert(path);
    return true;
}

bool FrmMain::SaveFoodFile() {
    if (!MayReplaceFoodFile(CheckFoodFileInUse())) return false;
    if (WriteFoodFile(m_state) == FileStatus::Ok) return true;
    MsgBox(QStringLiteral("飼料成分ファイルを保存できません。\r") + QStr(m_state.CurrentFoodFile), kMbExclamation);
    return false;
}

void FrmMain::ExitRequest() {
    // A library that is only a stand-in for a file that was not read, and that the user
    // did not change, is not saved over that file: there is nothing of the user's to save.
    const bool standIn = !m_state.FoodChanged && CheckFoodFileInUse().notRead;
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
