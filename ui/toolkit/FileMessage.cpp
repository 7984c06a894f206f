// SPDX-License-Identifier: MIT
#include "ui/toolkit/FileMessage.h"

#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"

#include <QStringList>

#include <memory>

namespace zkt {

// Words the outcome of reading and writing files as message boxes for the user. A feed file that
// could not be read gets its reason from FoodFileFaultText, while one that was read with losses
// gets its lines from FoodFileLossLines. These builders only return text, and an empty result
// makes the Report function leave out the reason or show no box. Nothing is kept between calls,
// and "\r" separates the lines of a message.
QString FoodFileFaultText(FileStatus status, const FoodFileFault& f) {
    switch (status) {
    case FileStatus::OpenFailed:
        return QStringLiteral("通常のファイルではないか、読む権限がありません。");
    case FileStatus::TooLarge:
        return QStringLiteral("飼料成分ファイルとしては大きすぎます。");
    // Only this status goes on to the fault's details; the default, NotFound included, gives no
    // reason.
    case FileStatus::BadFormat: break;
    default: return {};
    }
    const QString line = QStringLiteral("%1 行目").arg(f.Line);
    switch (f.What) {
    case FoodFileFault::Kind::None: return {};
    case FoodFileFault::Kind::NulByte:
        return line + QStringLiteral("に文字でないバイト (NUL) があります。テキストのファイルではありません。");
    case FoodFileFault::Kind::NotANumber:
    case FoodFileFault::Kind::NumberTooLarge: break;
    }
    // The name is put in last, and the next line fills both places in one call, so a "%1" within a
    // name or field text from the file is not taken for a placeholder.
    const QString feed = QStringLiteral("（%1 番目の飼料「%2」）").arg(f.Code).arg(QStr(f.Name));
    const QString field = QStringLiteral("の %1「%2」").arg(QString::fromUtf8(FoodFieldName(f.Field)), QStr(f.Text));
    const QString why = f.What == FoodFileFault::Kind::NotANumber ? QStringLiteral("が数値ではありません。")
                                                                  : QStringLiteral("が大きすぎます。");
    return line + feed + field + why;
}

void ReportFoodFileNotRead(FileStatus status, const std::string& path, const QString& instead,
                           const FoodFileFault& fault) {
    const QString what = status == FileStatus::NotFound ? QStringLiteral("飼料成分ファイルが見つかりません。\r")
                                                        : QStringLiteral("飼料成分ファイルを読み込めません。\r");
    const QString why = FoodFileFaultText(status, fault);
    // The reason brings its own "\r", so without one no blank line is left between the path and
    // `instead`.
    MsgBox(what + QStr(path) + QLatin1Char('\r') + (why.isEmpty() ? QString() : why + QLatin1Char('\r')) + instead,
           kMbExclamation);
}

void ReportFoodFileNotRead(FileStatus status, const std::string& path, const QString& instead) {
    FoodFileFault fault;
    // Other statuses are worded without the fault, so the empty one will do and the file is not
    // read again.
    if (status == FileStatus::BadFormat) {
        // The second read fills a throwaway table, leaving the caller's own untouched. Its result
        // is dropped because the status passed in is the one reported.
        auto scratch = std::make_unique<FoodTable>();
        (void)ReadFoodFile(path, *scratch, &fault);
    }
    ReportFoodFileNotRead(status, path, instead, fault);
}

namespace {

// "1, 3, 5 行目", the first few of them where there are many.
QString LinesText(const std::vector<int>& lines) {
    // Nine lines show the first eight and then "ほか"; exactly eight show no "ほか".
    constexpr std::size_t kShown = 8;
    QStringList shown;
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) shown << QString::number(lines[i]);
    QString text = shown.join(QStringLiteral(", ")) + QStringLiteral(" 行目");
    if (lines.size() > kShown) text += QStringLiteral("ほか");
    return text;
}

} // namespace

QString EncodingText(TextEncoding e) {
    // "%1" stands twice in the text, and the single arg() fills both.
    return QStringLiteral("・このファイルは %1 で書かれているため、%1 として読み込みました。保存するとシフト JIS (CP932) で書き込みます。")
        .arg(QString::fromUtf8(TextEncodingName(e)));
}

QStringList FoodFileLossLines(const FoodFileLoss& loss) {
    QStringList lines;
    if (loss.Encoding != TextEncoding::Cp932) lines << EncodingText(loss.Encoding);
    // The limit is written into the text as 300 and 301, so a change of the limit must be made
    // here too.
    if (loss.BeyondLimit > 0)
        lines << QStringLiteral("・飼料は 300 件までしか登録できないため、301 件目から後の %1 件（%2 行目から）は読み込みません。")
                     .arg(loss.BeyondLimit)
                     .arg(loss.BeyondFirstLine);
    if (!loss.NoDmLines.empty())
        lines << QStringLiteral("・DM が 0 以下の飼料 %1 件（%2）は、保存すると残りません。")
                     .arg(loss.NoDmLines.size())
                     .arg(LinesText(loss.NoDmLines));
    if (loss.UnclosedQuoteLine > 0)
        lines << QStringLiteral("・%1 行目の「\"」が閉じていないため、そこからファイルの終わりまでを一つの項目として読みました。")
                     .arg(loss.UnclosedQuoteLine);
    if (!loss.AlteredNameLines.empty())
        lines << QStringLiteral("・飼料名 %1 件（%2）にシフト JIS (CP932) で保存できない文字があり、「?」などに置き換えました。")
                     .arg(loss.AlteredNameLines.size())
                     .arg(LinesText(loss.AlteredNameLines));
    return lines;
}

void ReportFoodFileLoss(const std::string& path, const FoodFileLoss& loss) {
    const QStringList lines = FoodFileLossLines(loss);
    if (lines.isEmpty()) return;
    // With 305 feeds in the file, 5 beyond the limit and 2 without DM, 298 are saved. A feed
    // counted in both groups would be subtracted twice, so the groups must not overlap. Each arg()
    // binds to its own literal before the joining, which keeps a "%1" in the path as it is.
    const QString text = QStringLiteral("飼料成分ファイルを読み込みましたが、次のものはファイルのとおりには残りません。\r") + QStr(path) +
                         QLatin1Char('\r') + lines.join(QLatin1Char('\r')) +
                         QStringLiteral("\rファイルにある飼料 %1 件のうち、保存されるのは %2 件です。")
                             .arg(loss.FeedsInFile)
                             .arg(loss.FeedsInFile - loss.BeyondLimit - static_cast<int>(loss.NoDmLines.size())) +
                         QStringLiteral("\r\r初めて保存するときに、元のファイルを次の名前で残します。\r") +
                         QStr(BackupName(path));
    MsgBox(text, kMbExclamation);
}

void ReportFoodFileNotSaved(FileStatus status, const std::string& path) {
    MsgBox(QStringLiteral("飼料成分ファイルを保存できません。\r") + QStr(path) +
               (status == FileStatus::ReadOnly ? QStringLiteral("\rこのファイルは書込禁止（読み取り専用）です。") : QString()),
           kMbExclamation);
}

// Takes the directory and derives the file's path from it, unlike ReportSettingsNotRead, which is
// given the path itself.
void ReportSettingsNotSaved(const std::string& dir) {
    MsgBox(QStringLiteral("設定ファイルを保存できません。\r") + QStr(SettingsPath(dir)), kMbExclamation);
}

void ReportSettingsNotRead(const std::string& path) {
    MsgBox(QStringLiteral("設定ファイルを読み込めません。\r") + QStr(path) +
               QStringLiteral("\r初期値で始めます。設定ファイルは書き換えません。"),
           kMbExclamation);
}

void ReportSettingsNotSeeded(const std::string& dataDir) {
    MsgBox(QStringLiteral("設定をデータの保存先に写せません。\r") + QStr(dataDir), kMbExclamation);
}

// `what` is the whole first line of the message, so the caller passes a finished sentence.
void ReportNotCreated(const QString& what, const std::string& path, const QString& instead) {
    MsgBox(what + QLatin1Char('\r') + QStr(path) + QLatin1Char('\r') + instead, kMbExclamation);
}

void ReportNotCreated(const std::string& path) {
    MsgBox(QStringLiteral("ファイルを作成できません。\r") + QStr(path), kMbExclamation);
}

void ReportClipFileFailed(FileAccess access) {
    MsgBox(access == FileAccess::Read ? QStringLiteral("ファイル読込エラー") : QStringLiteral("ファイル書込エラー"), kMbOk,
           QStringLiteral("File Error"));
}

void ReportSekkeiFileFailed() { MsgBox(QStringLiteral("ファイルエラーです。"), kMbOk, QStringLiteral("Plv Win")); }

void ReportPdfNotSaved(const QString& path, const QString& title) {
    MsgBox(QStringLiteral("PDFファイルを保存できませんでした。\r") + path, kMbExclamation, title);
}

} // namespace zkt
