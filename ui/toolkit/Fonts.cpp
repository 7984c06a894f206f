// SPDX-License-Identifier: MIT
#include "ui/toolkit/Fonts.h"

namespace zkt {

void RegisterFontSubstitutions() {
    // IPAGothic's half-width glyphs are exactly half its full-width ones, as the columns of
    // the grids and printouts need; the generic monospace family is not.
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
}

QFont ToolkitFont(const QString& family, double points, bool bold) {
    // The substitute's own name: a name that is not installed costs fontconfig an alias
    // look-up for every new font, a quarter of the start-up's own time.
    QFont f(QFont::substitute(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    // The fonts' own hinting. The desktop's usual slight hinting sends every glyph of a
    // TrueType font through FreeType's auto-hinter, which first scans each font's 12,000
    // characters: a sixth of the start-up's instructions and 2 MB of its memory.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

} // namespace zkt
