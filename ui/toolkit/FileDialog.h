// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace zkt {

// Flags of the file dialog, with the meanings the callers rely on.
enum FileDialogFlag : int {
    kOfnOverwritePrompt = 2,
    kOfnHideReadOnly = 4,
    kOfnPathMustExist = 2048,
    kOfnFileMustExist = 4096,
};

struct FileDialogOptions {
    QString DialogTitle;
    QString Filter;     // "description|pattern|description|pattern|"
    QString DefaultExt; // appended to a name typed without extension
    QString FileName;   // initial name or path
    int Flags = 0;
};

enum class FileDialogMode { Open, Save };

// Shows the dialog; the chosen full path, or nullopt when the user cancelled.
std::optional<QString> ShowFileDialog(FileDialogMode mode, const FileDialogOptions& options,
                                      QWidget* parent = nullptr);

// "飼料成分ファイル(ZKF)|*.zkf|全てのファイル|*.*|" as Qt's list of name filters:
// "飼料成分ファイル(ZKF) (*.zkf *.ZKF)", "全てのファイル (*)".
QStringList QtNameFilters(const QString& filter);

// Tests put planned answers in place of the real dialog; an empty handler restores it.
using FileDialogHandler = std::function<std::optional<QString>(FileDialogMode, const FileDialogOptions&)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

} // namespace zkt
