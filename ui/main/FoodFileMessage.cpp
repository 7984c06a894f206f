// SPDX-License-Identifier: MIT
#include "ui/main/FoodFileMessage.h"

#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"

#include <memory>

namespace zkt {

// Builds the messages for a feed file that could not be read. The status picks the reason, and
// only a bad format goes on to use the fault's details: a NUL byte needs just the line number, a
// bad number also the feed, the field and the text found. Other statuses give an empty string,
// which the reporting functions leave out along with its line break.
QString FoodFileFaultText(FileStatus status, const FoodFileFault& f) {
    switch (status) {
    case FileStatus::OpenFailed:
        return QStringLiteral("通常のファイルではないか、読む権限がありません。");
    case FileStatus::TooLarge:
        return QStringLiteral("飼料成分ファイルとしては大きすぎます。");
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
    const QString feed = QStringLiteral("（%1 番目の飼料「%2」）").arg(f.Code).arg(QStr(f.Name));
    const QString field = QStringLiteral("の %1「%2」").arg(QString::fromUtf8(FoodFieldName(f.Field)), QStr(f.Text));
    const QString why = f.What == FoodFileFault::Kind::NotANumber ? QStringLiteral("が数値ではありません。")
                                                                  : QStringLiteral("が大きすぎます。");
    return line + feed + field + why;
}

void ReportFoodFileNotRead(FileStatus status, const std::string& path, const QString& instead,
                           const FoodFileFault& fault) {
    // A missing file has no fault text, so its message is this headline, the path and the closing
    // line.
    const QString what = status == FileStatus::NotFound ? QStringLiteral("飼料成分ファイルが見つかりません。\r")
                                                        : QStringLiteral("飼料成分ファイルを読み込めません。\r");
    const QString why = FoodFileFaultText(status, fault);
    MsgBox(what + QStr(path) + QLatin1Char('\r') + (why.isEmpty() ? QString() : why + QLatin1Char('\r')) + instead,
           kMbExclamation);
}

// For callers that have only the status. A bad format is read again to find the fault, into a
// scratch table so that the feeds in use are not overwritten.
void ReportFoodFileNotRead(FileStatus status, const std::string& path, const QString& instead) {
    FoodFileFault fault;
    if (status == FileStatus::BadFormat) {
        auto scratch = std::make_unique<FoodTable>();
        (void)ReadFoodFile(path, *scratch, &fault);
    }
    ReportFoodFileNotRead(status, path, instead, fault);
}

} // namespace zkt
