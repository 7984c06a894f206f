// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

namespace zkt {

// The fonts the windows and printouts name: fixed pitch and proportional.
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Maps the two names onto the IPA fonts, so code can name the fonts as the windows do.
void RegisterFontSubstitutions();

QFont ToolkitFont(const QString& family, double points, bool bold = false);

} // namespace zkt
