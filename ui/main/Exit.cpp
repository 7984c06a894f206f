// SPDX-License-Identifier: MIT
// The one way out of the program: the close box and the Quit item both come here.
#include "ui/main/FrmMain.h"

#include "files/FoodFile.h"
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "ui/dialogs/frmEnd.h"
#include "ui/main/Main.h"
#include "ui/toolkit/FileMessage.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <optional>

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
// program never read); or it reads, but not whole (`loss`).
FrmMain::FoodFileInUse FrmMain::CheckFoodFileInUse() const {
    const std::string& path = m_state.CurrentFoodFile;
    FoodFileInUse in;
    auto scratch = std::make_unique<FoodTable>();
    in.status = ReadFoodFile(path, *scratch, &in.fault, &in.loss);
    const bool unreadAtStart = m_state.KeepOnReplace.count(path) > 0 && !in.loss.Any();
    in.notRead = in.status != FileStatus::NotFound && (unreadAtStart || in.status != FileStatus::Ok);
    // Only a file can be kept; a folder or device in its place makes the save fail and say so.
    in.regular = CheckRegularFile(path) == FileStatus::Ok;
    return in;
}

// A file whose content the library does not hold is replaced only when the user agrees,
// and it is then kept beside itself first, so that it can still be mended. A file that was
// read but not whole is kept so too, and replaced by fewer feeds than it holds only when
// the user agrees.
bool FrmMain::MayReplaceFoodFile(const FoodFileInUse& in) {
    if (!in.regular) return true;
    const std::string& path = m_state.CurrentFoodFile;
    const QString keep = QStringLiteral("\r元のファイルは次の名前で残します。\r") + QStr(BackupName(path));
    if (in.notRead) {
        const QString why = FoodFileFaultText(in.status, in.fault);
        const QString question = QStringLiteral("飼料成分ファイルを読み込めなかったため、\r今の飼料成分はこのファイルの内容ではありません。\r") +
                                 QStr(path) + QLatin1Char('\r') + (why.isEmpty() ? QString() : why + QLatin1Char('\r')) +
                                 QStringLiteral("\rこのファイルを今の飼料成分で置き換えますか？") + keep;
        if (MsgBox(question, kMbYesNo | kMbExclamation | kMbDefButton2, QStringLiteral("成分ファイル更新")) != kIdYes)
            return false;
    } else if (in.status == FileStatus::Ok && in.loss.Any()) {
        const int written = FeedsToWrite(m_state.FoodTable);
        if (written < in.loss.FeedsInFile) {
            const QString question = QStringLiteral("飼料成分ファイルには飼料が %1 件ありますが、保存すると %2 件になります。\r")
                                         .arg(in.loss.FeedsInFile)
                                         .arg(written) +
                                     QStr(path) + QLatin1Char('\r') + FoodFileLossLines(in.loss).join(QLatin1Char('\r')) +
                                     QStringLiteral("\r\rこのファイルを今の飼料成分で置き換えますか？") + keep;
            if (MsgBox(question, kMbYesNo | kMbExclamation | kMbDefButton2, QStringLiteral("成分ファイル更新")) != kIdYes)
                return false;
        }
    } else {
        return true;
    }
    m_state.KeepOnReplace.insert(path);
    return true;
}

FrmMain::FoodSave FrmMain::TrySaveFoodFile() {
    if (!MayReplaceFoodFile(CheckFoodFileInUse())) return FoodSave::Declined;
    const FileStatus st = WriteFoodFile(m_state);
    if (st == FileStatus::Ok) return FoodSave::Saved;
    ReportFoodFileNotSaved(st, m_state.CurrentFoodFile);
    return st == FileStatus::ReadOnly ? FoodSave::ReadOnly : FoodSave::Failed;
}

bool FrmMain::SaveFoodFile() { return TrySaveFoodFile() == FoodSave::Saved; }

void FrmMain::ExitRequest() {
    const FoodFileInUse in = CheckFoodFileInUse();
    const bool unchanged = !m_state.FoodChanged;
    // A library that is only a stand-in for a file that was not read, and that the user
    // did not change, is not saved over that file: there is nothing of the user's to save.
    // Nor is a file the settings named that was not there: the exit never creates it.
    const bool standIn = unchanged && (in.notRead || (in.status == FileStatus::NotFound &&
                                                      m_state.CurrentFoodFile == m_missingAtStart));
    // Nor is an unchanged library that its file holds and that cannot be written (a shared,
    // write-protected library): trying would only fail at every exit.
    const bool cannotWrite = unchanged && in.status == FileStatus::Ok && !CanReplaceFile(m_state.CurrentFoodFile);
    std::optional<FoodSave> notSaved;
    if (m_state.Settings.FoodFileSave == 0 && !standIn && !cannotWrite) {
        const FoodSave saved = TrySaveFoodFile();
        // Leaving the file as it was, with what was read from it unchanged, loses nothing;
        // anything else not in the file goes to the exit dialog.
        if (saved != FoodSave::Saved && !(saved == FoodSave::Declined && unchanged)) {
            m_state.FoodChanged = true;
            notSaved = saved;
        }
    }
    if (!m_state.FoodChanged && !m_state.SekkeiChanged) {
        EndProgram();
        return;
    }
    frmEnd dialog(m_state, *this);
    if (notSaved) {
        // Saving again would fail again: ending without it is offered first.
        dialog.SayNotSaved(*notSaved == FoodSave::ReadOnly   ? QStringLiteral("飼料成分ファイルは書込禁止です。")
                           : *notSaved == FoodSave::Declined ? QStringLiteral("飼料成分ファイルは更新していません。")
                                                             : QStringLiteral("飼料成分ファイルを保存できません。"));
    }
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
    if (m_writeSettings && WriteSettings(StdStr(m_dataDir), m_state.Settings, m_state.KeepOnReplace) != FileStatus::Ok)
        ReportSettingsNotSaved(StdStr(m_dataDir));
    m_ended = true;
    close();
    // Every window of ours is closed by now; quit() would ask them all once more. Outside an
    // event loop there is nothing to end, and exit() would end the next loop at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

} // namespace zkt
