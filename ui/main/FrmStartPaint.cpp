// SPDX-License-Identifier: MIT
#include "ui/main/FrmStartPaint.h"

#include "ui/toolkit/Fonts.h"

#include <QPainter>

namespace zkt {

void PaintStart(QPainter& p, QSize size, const QColor& border) {
    const QRect all(QPoint(0, 0), size);
    p.fillRect(all, QColor(0xFF, 0xFF, 0xC0));
    p.setPen(border);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size; without the -1
    // the right and bottom borders would fall outside the panel.
    p.drawRect(all.adjusted(0, 0, -1, -1));
    p.setPen(QColor(0x60, 0x40, 0x20));
    // A panel 99 pixels high gives 59 rows to the name and 40 to the line below.
    const QRect upper(0, 0, size.width(), size.height() * 3 / 5);
    const QRect lower(0, upper.bottom(), size.width(), size.height() - upper.height());
    p.setFont(ToolkitFont(kPGothic, 16, true));
    p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("和牛飼料計算"));
    p.setFont(ToolkitFont(kPGothic, 9));
    p.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("ZKT WIN32"));
}

} // namespace zkt
