// SPDX-License-Identifier: MIT
#include "ui/main/Main.h"

#include "files/SafeFile.h"
#include "files/SekkeiFile.h"
#include "files/SettingsFile.h"
#include "ui/main/FrmMain.h"
#include "ui/main/FrmStart.h"
#include "ui/toolkit/FileMessage.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/Program.h"
#include "ui/toolkit/QtText.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

namespace zkt {
namespace {

// The welcome prompt and the default files. The data files go beside the settings file,
// which names them by full path, so the next start finds them whatever the current
// directory is. False when the user cancels: nothing has been created then.
bool FirstRun(AppState& s, const std::string& dataDir) {
    const QString welcome = QStringLiteral("           はじめまして！\r"
                                           "      ZKT Win32 へようこそ\r"
                                           "\r"
                                           "    初期ファイルを作成します");
    if (MsgBox(welcome, kMbOkCancel, QStringLiteral("ZKT Win")) == kIdCancel) return false;
    // Only now, with the user's consent, is anything created: the data directory too.
    QDir().mkpath(QStr(dataDir)); // a failure shows when its files cannot be created
    s.Settings = FirstRunSettings(dataDir);
    if (WriteSettings(dataDir, s.Settings) != FileStatus::Ok) ReportNotCreated(SettingsPath(dataDir));
    if (!FileExists(s.Settings.FoodFile) && ReplaceFile(s.Settings.FoodFile, "") != FileStatus::Ok)
        ReportNotCreated(s.Settings.FoodFile);
    if (!FileExists(s.Settings.SekkeiFile) && MakeSekkeiFile(s.Settings.SekkeiFile) != FileStatus::Ok)
        ReportNotCreated(s.Settings.SekkeiFile);
    return true;
}

// Says once which settings file was read in which encoding, and what of it a save cannot
// write back; the file is then kept before it is first replaced.
void ReportSettingsText(AppState& s, const std::string& path, const SettingsText& text) {
    if (text.Encoding == TextEncoding::Cp932 && text.AlteredLines.empty()) return;
    QString message = QStringLiteral("設定ファイルを読み込みました。\r") + QStr(path);
    if (text.Encoding != TextEncoding::Cp932) message += QLatin1Char('\r') + EncodingText(text.Encoding);
    if (!text.AlteredLines.empty()) {
        QStringList lines;
        for (int line : text.AlteredLines) lines << QString::number(line);
        message += QStringLiteral("\r・%1 行目にシフト JIS (CP932) で保存できない文字があり、「?」に置き換えました。")
                       .arg(lines.join(QStringLiteral(", ")));
    }
    message += QStringLiteral("\r\r初めて保存するときに、元のファイルを次の名前で残します。\r") + QStr(BackupName(path));
    MsgBox(message, kMbExclamation);
    s.KeepOnReplace.insert(path);
}

} // namespace

std::unique_ptr<FrmMain> Main(AppState& s, const QString& programDir) {
    const SettingsPlace place = LocateSettings(StdStr(programDir), StdStr(UserDataDir()));
    const QString dataDir = QStr(place.WriteDir);
    const std::string dir = place.WriteDir;
    bool writeSettings = true;
    SettingsText text;
    switch (ReadSettings(place.ReadDir, s.Settings, &text)) {
    case SettingsRead::Read:
        // Seeding writes the settings elsewhere: the file read is never replaced then.
        if (!place.Seed) ReportSettingsText(s, SettingsPath(place.ReadDir), text);
        // An installed program's settings: what cannot be written where it is goes to the
        // user's data directory, once.
        if (place.Seed && SeedDataDirectory(dir, s.Settings) != FileStatus::Ok) ReportSettingsNotSeeded(dir);
        break;
    case SettingsRead::Missing:
        if (!FirstRun(s, dir)) return nullptr;
        break;
    case SettingsRead::Unreadable:
        // Never replaced by defaults: it may hold the user's settings behind a fault.
        ReportSettingsNotRead(SettingsPath(place.ReadDir));
        s.Settings = FirstRunSettings(dir);
        writeSettings = false;
        break;
    }

    // Saves killed half-way leave their temporary files; those of the files in use go now.
    for (const std::string& file : {SettingsPath(place.ReadDir), SettingsPath(dir), s.Settings.FoodFile,
                                    s.Settings.SekkeiFile})
        (void)RemoveStaleTemporaries(file);

    FrmStart splash;
    splash.Centre();
    splash.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // let it paint
    auto frm = std::make_unique<FrmMain>(s, programDir);
    frm->SetWriteSettingsAtExit(writeSettings);
    frm->SetDataDirectory(dataDir);
    frm->Load();
    splash.close();
    return frm;
}

int RunZkt(int argc, char** argv, RunOptions options) {
    QApplication app(argc, argv);
    SetUpApplication(app);
    auto state = std::make_unique<AppState>();
    const std::unique_ptr<FrmMain> frm = Main(*state, ProgramDir());
    if (!frm) return 0;
    if (options.quitWhenShown) QuitWhenFirstPainted(frm.get());
    return app.exec();
}

} // namespace zkt
