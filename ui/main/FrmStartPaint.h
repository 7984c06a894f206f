// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QSize>

class QPainter;

namespace zkt {

// The splash window's outer size in twips.
inline constexpr double kStartWidthTwips = 2985, kStartHeightTwips = 1485;

// The splash's panel, drawn onto any painter over a panel of the given size: the window
// paints it, and the build draws it once into the picture the window shows at the usual
// screen resolution (FrmStartPicture). The border takes the palette's dark colour.
void PaintStart(QPainter& p, QSize size, const QColor& border);

} // namespace zkt
