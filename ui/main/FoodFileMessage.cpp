// SPDX-License-Identifier: MIT
#include "ui/main/FoodFileMessage.h"

#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"

namespace zkt {

void ReportFoodFileNotRead(FileStatus status, const std::string& path, const QString& instead) {
    const QString what = status == FileStatus::NotFound ? QStringLiteral("飼料成分ファイルが見つかりません。\r")
                                                        : QStringLiteral("飼料成分ファイルを読み込めません。\r");
    MsgBox(what + QStr(path) + QLatin1Char('\r') + instead, kMbExclamation);
}

} // namespace zkt
