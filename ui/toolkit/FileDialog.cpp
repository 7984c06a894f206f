// SPDX-License-Identifier: MIT
#include "ui/toolkit/FileDialog.h"

#include "ui/toolkit/MsgBox.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zkt {
namespace {

FileDialogHandler& Handler() {
    static FileDialogHandler handler;
    return handler;
}

// "*.zkf" also matches "*.ZKF": names keep the case they were given on other systems.
QString QtPatterns(const QString& patterns) {
    QStringList out;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = p.trimmed();
        if (pattern == QLatin1String("*.*")) {
            out << QStringLiteral("*");
            continue;
        }
        out << pattern;
        const QString upper = pattern.toUpper();
        if (upper != pattern) out << upper;
    }
    return out.join(QLatin1Char(' '));
}

std::optional<QString> RunQtDialog(FileDialogMode mode, const FileDialogOptions& o, QWidget* parent) {
    QFileDialog dlg(parent, o.DialogTitle);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(o.Flags & kOfnFileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!(o.Flags & kOfnOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(o.Filter);
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    if (!o.DefaultExt.isEmpty()) dlg.setDefaultSuffix(o.DefaultExt);
    if (!o.FileName.isEmpty()) {
        const QFileInfo initial(o.FileName);
        if (initial.isAbsolute() && initial.dir().exists()) dlg.setDirectory(initial.dir());
        dlg.selectFile(initial.fileName());
    }
    for (;;) {
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dlg.selectedFiles().first();
        if (!(o.Flags & kOfnPathMustExist) || QFileInfo(path).dir().exists()) return path;
        MsgBox(QStringLiteral("フォルダが見つかりません。\r") + QFileInfo(path).absolutePath(),
               kMbExclamation, o.DialogTitle);
    }
}

} // namespace

QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        out << parts[i] + QStringLiteral(" (") + QtPatterns(parts[i + 1]) + QLatin1Char(')');
    }
    return out;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    FileDialogHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

std::optional<QString> ShowFileDialog(FileDialogMode mode, const FileDialogOptions& options, QWidget* parent) {
    if (Handler()) return Handler()(mode, options);
    return RunQtDialog(mode, options, parent);
}

} // namespace zkt
