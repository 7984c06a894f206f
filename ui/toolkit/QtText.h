// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zkt {

// The core keeps texts as UTF-8; Qt as QString.
inline QString QStr(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string StdStr(const QString& text) { return text.toStdString(); }

} // namespace zkt
