// SPDX-License-Identifier: MIT
#include "ui/main/FileCommands.h"

#include "files/FoodFile.h"
#include "files/SafeFile.h"
#include "files/SekkeiFile.h"
#include "state/FoodTable.h"
#include "ui/dialogs/FrmFoodEdit.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/FileMessage.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"

#include <QAction>

#include <optional>

namespace zkt {
namespace {

constexpr int kNewFileFlags = kOfnPathMustExist | kOfnHideReadOnly | kOfnOverwritePrompt; // 2054
constexpr int kOpenFileFlags = kOfnFileMustExist | kNewFileFlags;                          // 6150

enum class FileKind { Food, Sekkei };

std::optional<std::string> AskFile(QWidget* parent, FileKind kind, FileDialogMode mode, const QString& title,
                                   const QString& fileName) {
    const bool food = kind == FileKind::Food;
    FileDialogOptions o;
    o.DialogTitle = title;
    o.Filter = food ? QStringLiteral("飼料成分ファイル(ZKF)|*.zkf|全てのファイル|*.*|")
                    : QStringLiteral("設計ファイル(ZKP)|*.zkp|全てのファイル|*.*|");
    o.DefaultExt = food ? QStringLiteral("ZKF") : QStringLiteral("ZKP");
    o.FileName = fileName;
    o.Flags = mode == FileDialogMode::Save ? kNewFileFlags : kOpenFileFlags;
    const std::optional<QString> path = ShowFileDialog(mode, o, parent);
    if (!path) return std::nullopt;
    return StdStr(*path);
}

const QString kKeepFoods = QStringLiteral("今までの飼料成分をそのまま使います。");

} // namespace

FileCommands::FileCommands(AppState& state, MainRoutines& main, const Items& items) : MenuCommands(state, main) {
    connect(items.MnuTMR, &QAction::triggered, this, &FileCommands::MnuTMRClick);
    connect(items.MnuWriteFood, &QAction::triggered, this, &FileCommands::MnuWriteFoodClick);
    connect(items.MnuNewFoodFile, &QAction::triggered, this, &FileCommands::MnuNewFoodFileClick);
    connect(items.MnuChangeFoodFile, &QAction::triggered, this, &FileCommands::MnuChangeFoodFileClick);
    connect(items.MnuNewSekkeiFile, &QAction::triggered, this, &FileCommands::MnuNewSekkeiFileClick);
    connect(items.MnuChangeSekkeiFile, &QAction::triggered, this, &FileCommands::MnuChangeSekkeiFileClick);
}

// The mix is offered at the first free code with an empty name: the user must name it in
// the editor before it can be stored.
void FileCommands::MnuTMRClick() {
    const int code = FirstFreeCode(m_state.FoodTable);
    if (code == 0) {
        MsgBox(QStringLiteral("登録できる場所がありません。\r飼料リストに空きを作れば登録できるようになります。"));
        return;
    }
    m_main.Notifier().Recalculate(); // the mix of the ration as it stands
    FoodRecord mix;
    for (int i = 1; i <= kFoodValues; ++i) mix.FoodValue[i] = m_state.MixValue[i];
    m_state.EditEntry = mix;
    m_state.EditCode = code;
    FrmFoodEdit edit(m_state, m_main.Window());
    edit.exec();
}

void FileCommands::MnuWriteFoodClick() {
    if (MsgBox(QStringLiteral("飼料成分ファイルを更新します。"), kMbOkCancel, QStringLiteral("成分ファイル更新")) == kIdOk)
        m_main.SaveFoodFile();
}

// True when there is nothing unsaved in the library or the user goes on without it.
bool FileCommands::MayDropFoodChanges() {
    if (!m_state.FoodChanged) return true;
    return MsgBox(QStringLiteral("飼料成分の変更を記憶してません.\n処理を続けますか？"), kMbYesNo | kMbQuestion,
                  QStringLiteral("確認")) == kIdYes;
}

// The library is replaced only by a file that could be read; otherwise the library and the
// file in use stay as they were, so nothing is lost or later saved over the wrong file.
bool FileCommands::TakeFoodFile(const std::string& path) {
    FoodFileFault fault;
    FoodFileLoss loss;
    const FileStatus st = ReadFoodFile(path, m_state.FoodTable, &fault, &loss);
    if (st != FileStatus::Ok) {
        ReportFoodFileNotRead(st, path, kKeepFoods, fault);
        return false;
    }
    (void)RemoveStaleTemporaries(path); // of saves of this file killed half-way
    m_state.CurrentFoodFile = path;
    m_state.FoodChanged = false;
    m_state.KeepOnReplace.erase(path); // read now: the library holds what it holds
    ReportFoodFileLoss(path, loss);
    return true;
}

void FileCommands::MnuNewFoodFileClick() {
    if (!MayDropFoodChanges()) return;
    const auto path = AskFile(m_main.Window(), FileKind::Food, FileDialogMode::Save, QStringLiteral("新規飼料成分ファイル作成"),
                              QStringLiteral("新規.ZKF"));
    if (!path) return;
    if (ReplaceFile(*path, "") != FileStatus::Ok) {
        ReportNotCreated(QStringLiteral("飼料成分ファイルを作成できません。"), *path, kKeepFoods);
        return;
    }
    TakeFoodFile(*path);
}

void FileCommands::MnuChangeFoodFileClick() {
    if (!MayDropFoodChanges()) return;
    const auto path = AskFile(m_main.Window(), FileKind::Food, FileDialogMode::Open, QStringLiteral("飼料成分ファイル読込"),
                              QStr(m_state.CurrentFoodFile));
    if (path) TakeFoodFile(*path);
}

// A new design file does not touch the ration in memory nor whether it is saved.
void FileCommands::MnuNewSekkeiFileClick() {
    const auto path = AskFile(m_main.Window(), FileKind::Sekkei, FileDialogMode::Save, QStringLiteral("新規設計ファイル作成"),
                              QStringLiteral("新規.ZKP"));
    if (!path) return;
    if (MakeSekkeiFile(*path) != FileStatus::Ok) {
        ReportNotCreated(QStringLiteral("設計ファイルを作成できません。"), *path,
                         QStringLiteral("今までの設計ファイルをそのまま使います。"));
        return;
    }
    m_state.CurrentSekkeiFile = *path;
}

// The design book reads the file when it next opens.
void FileCommands::MnuChangeSekkeiFileClick() {
    const auto path = AskFile(m_main.Window(), FileKind::Sekkei, FileDialogMode::Open, QStringLiteral("設計ファイル読込"),
                              QStr(m_state.CurrentSekkeiFile));
    if (!path) return;
    (void)RemoveStaleTemporaries(*path); // written in place, so no later save removes them
    m_state.CurrentSekkeiFile = *path;
}

} // namespace zkt
