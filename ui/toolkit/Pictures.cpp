// SPDX-License-Identifier: MIT
#include "ui/toolkit/Pictures.h"

#include <QFont>
#include <QPainter>

namespace zkt {

// Draws each picture on a transparent square pixmap, in a 32-unit grid scaled to the size asked
// for. Shapes are painted in order, so later ones cover earlier ones.
QPixmap CowPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 64 the factor is 2: the left ear, at x 2 and 8 wide, covers pixels 4 to 20.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 6, 8, 5));  // ears
    p.drawEllipse(QRectF(22, 6, 8, 5));
    p.drawRoundedRect(QRectF(7, 4, 18, 22), 7, 7);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(14, 5, 9, 8)); // patch
    p.drawEllipse(QRectF(11, 13, 2.5, 2.5));
    p.drawEllipse(QRectF(18.5, 13, 2.5, 2.5));
    p.setBrush(QColor(0xF0, 0xB0, 0xB0));
    p.drawRoundedRect(QRectF(9, 18, 14, 9), 4, 4); // muzzle
    return pm;
}

QPixmap OkPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(0x1B, 0x5E, 0x20), 1.5));
    p.setBrush(QColor(0x4C, 0xAF, 0x50));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont f(QStringLiteral("DejaVu Sans"));
    // Measured in grid units, as the painter is scaled: at size 64 the letters come out 24 pixels
    // high.
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("OK"));
    return pm;
}

} // namespace zkt
