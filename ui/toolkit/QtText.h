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

// A control character (C0, DEL, C1) or a line or paragraph separator: what would break a
// line, move the caret or vanish unseen.
inline bool IsControlChar(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A text from a file shown on one line (a caption, a list line): each control character
// shows as "?", as a byte code page 932 cannot decode does, so the text can still be told
// from one without it and is written back as the user sees it.
inline QString OneLine(QString text) {
    for (QChar& c : text)
        if (IsControlChar(c)) c = QLatin1Char('?');
    return text;
}

} // namespace zkt
