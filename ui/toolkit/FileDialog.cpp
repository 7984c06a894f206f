// SPDX-License-Identifier: MIT
#include "ui/toolkit/FileDialog.h"

#include "files/SafeFile.h"
#include "ui/toolkit/MsgBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeDatabase>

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

// Qt's own provider tells a file's type (the detail view's column, and icons under an icon
// theme) by reading its first bytes on the GUI thread: a listing of /proc then hangs on
// /proc/kmsg, a FIFO waits for a writer. Here the name alone says it, and nothing is read.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("フォルダー");
        if (!info.isFile()) return QStringLiteral("特殊ファイル");
        const QMimeType mime = m_mime.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        if (!mime.isDefault()) return mime.comment();
        return info.suffix().isEmpty() ? QStringLiteral("ファイル") : info.suffix().toUpper();
    }

private:
    QMimeDatabase m_mime;
};

// The file a typed name means. A name without an extension, or with the default extension in
// another case, takes an existing file of that name whatever the case of its extension
// (Food finds Food.zkf and Food.ZKF); otherwise it names a new file with the extension in
// lower case, as the program's own files have it. An open dialog also takes an existing
// file of exactly the typed name. Any other extension is left as typed.
QString WithDefaultExtension(const QString& path, const QString& ext, FileDialogMode mode) {
    const QFileInfo typed(path);
    if (ext.isEmpty() || path.isEmpty() || typed.isDir()) return path;
    const QString name = typed.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool noExt = dot < 0;
    if (!noExt && name.mid(dot + 1).compare(ext, Qt::CaseInsensitive) != 0) return path;
    const QString base = noExt ? name : name.left(dot);
    const QDir dir = typed.dir();
    // The lower-case name first, then the upper-case one, then any other case.
    const QString lower = base + QLatin1Char('.') + ext.toLower();
    for (const QString& candidate : {lower, base + QLatin1Char('.') + ext.toUpper()})
        if (QFileInfo(dir.filePath(candidate)).isFile()) return dir.filePath(candidate);
    const QStringList same = dir.entryList({base + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : same)
        if (entry.compare(lower, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    if (noExt && mode == FileDialogMode::Open && typed.exists()) return path;
    return dir.filePath(lower);
}

// Qt's dialog with the program's own default extension: Qt's would add it in the case the
// caller wrote it ("ZKF") and then miss Food.zkf.
class ZktFileDialog final : public QFileDialog {
public:
    ZktFileDialog(QWidget* parent, const QString& title, const QString& ext, FileDialogMode mode)
        : QFileDialog(parent, title), m_ext(ext), m_mode(mode) {}

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
            const QString resolved = WithDefaultExtension(files.first(), m_ext, m_mode);
            // Only the name changes, in the folder shown. selectFile() leaves the name box
            // alone while it has the focus, as it has when Enter was pressed there.
            auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            const QString typedName = QFileInfo(files.first()).fileName();
            if (resolved != files.first() && name && name->text().endsWith(typedName)) {
                QString text = name->text();
                text.chop(typedName.size());
                name->setText(text + QFileInfo(resolved).fileName());
            } else if (resolved != files.first()) {
                selectFile(resolved);
            }
        }
        QFileDialog::accept();
    }

private:
    QString m_ext;
    FileDialogMode m_mode;
};

std::optional<QString> RunQtDialog(FileDialogMode mode, const FileDialogOptions& o, QWidget* parent) {
    ZktFileDialog dlg(parent, o.DialogTitle, o.DefaultExt, mode);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    NameOnlyIconProvider icons;
    dlg.setIconProvider(&icons);
    dlg.setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(o.Flags & kOfnFileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!(o.Flags & kOfnOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(o.Filter);
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    if (!o.FileName.isEmpty()) {
        const QFileInfo initial(o.FileName);
        if (initial.isAbsolute() && initial.dir().exists()) dlg.setDirectory(initial.dir());
        dlg.selectFile(initial.fileName());
    }
    for (;;) {
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dlg.selectedFiles().first();
        if ((o.Flags & kOfnPathMustExist) && !QFileInfo(path).dir().exists()) {
            MsgBox(QStringLiteral("フォルダが見つかりません。\r") + QFileInfo(path).absolutePath(),
                   kMbExclamation, o.DialogTitle);
            continue;
        }
        // Only a regular file is handed on: a device, a FIFO or a file of /proc would block
        // or never end when read. Judged without reading it.
        if (CheckRegularFile(QFile::encodeName(path).toStdString()) == FileStatus::OpenFailed) {
            MsgBox(QStringLiteral("通常のファイルではないため使えません。\r") + path, kMbExclamation, o.DialogTitle);
            continue;
        }
        return path;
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
