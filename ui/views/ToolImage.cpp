// SPDX-License-Identifier: MIT
#include "ui/views/ToolImage.h"

#include <QPainter>
#include <QPainterPath>

namespace zkt {
namespace {

// Draws the tool bar images in code. The constructor renders the normal and the pressed picture
// once through MakePicture, which picks one of the Draw functions; painting then just copies
// whichever pixmap Shown returns. The Draw functions share one square of 24 by 24 logical pixels,
// whatever the screen's scale. Entering the button emits its tip through TipChanged, and leaving
// it emits an empty string.
constexpr int kSide = 24; // pixels

void DrawFolder(QPainter& p) {
    p.setPen(QColor(120, 90, 20));
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(3, 7, 16, 12);
    p.drawRect(3, 5, 7, 2);
    // The open flap, leaning forward.
    p.setBrush(QColor(250, 220, 120));
    const QPointF flap[] = {{6, 10}, {22, 10}, {19, 19}, {3, 19}};
    p.drawPolygon(flap, 4);
}

void DrawDisk(QPainter& p) {
    p.setPen(QColor(20, 30, 80));
    p.setBrush(QColor(50, 70, 160));
    p.drawRect(3, 3, 18, 18);
    p.setBrush(Qt::white);
    p.drawRect(6, 3, 12, 7);       // label
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(8, 14, 8, 7);       // shutter
    // fillRect leaves no outline, unlike the drawRect calls above.
    p.fillRect(13, 15, 2, 5, QColor(50, 70, 160));
}

void DrawClipboard(QPainter& p) {
    p.setPen(QColor(90, 60, 20));
    p.setBrush(QColor(170, 120, 60));
    p.drawRect(4, 4, 16, 18);
    p.setBrush(Qt::white);
    p.drawRect(6, 7, 12, 13);
    p.setBrush(QColor(160, 160, 170));
    p.drawRect(9, 2, 6, 4);        // the clip
    p.setPen(QColor(100, 100, 100));
    for (int y = 10; y <= 17; y += 3) p.drawLine(8, y, 16, y);
}

void DrawClear(QPainter& p) {
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(5, 3, 13, 18);
    p.setPen(QPen(QColor(210, 30, 30), 2.5));
    p.drawLine(7, 7, 16, 17);
    p.drawLine(16, 7, 7, 17);
}

void DrawClose(QPainter& p) {
    // A door left ajar with an arrow going out.
    p.setPen(QColor(70, 50, 30));
    p.setBrush(QColor(200, 160, 110));
    p.drawRect(4, 3, 10, 18);
    p.setBrush(QColor(120, 90, 50));
    const QPointF door[] = {{4, 3}, {10, 5}, {10, 23}, {4, 21}};
    p.drawPolygon(door, 4);
    p.setPen(QPen(QColor(20, 120, 40), 2));
    p.drawLine(12, 12, 21, 12);
    p.drawLine(18, 9, 21, 12);
    p.drawLine(18, 15, 21, 12);
}

// The picture drawn on the tool bar's face; pressed, it sinks by a pixel into a sunken frame.
QPixmap MakePicture(ToolImage::Picture picture, bool pressed, const QPalette& pal, qreal dpr) {
    // The pixmap is sized in device pixels, 36 by 36 at a ratio of 1.5. The ratio is set on it
    // before the painter opens, so that all drawing goes on in logical units.
    QPixmap pm(QSize(kSide, kSide) * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined contents, so it is filled before anything is drawn.
    pm.fill(pal.color(QPalette::Button));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (pressed) {
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(0, 0, kSide - 1, 0);
        p.drawLine(0, 0, 0, kSide - 1);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(kSide - 1, 1, kSide - 1, kSide - 1);
        p.drawLine(1, kSide - 1, kSide - 1, kSide - 1);
        // Shifts only what follows: the frame is already drawn and stays at the edge.
        p.translate(1, 1);
    }
    switch (picture) {
    case ToolImage::Picture::Open: DrawFolder(p); break;
    case ToolImage::Picture::Save: DrawDisk(p); break;
    case ToolImage::Picture::Clip: DrawClipboard(p); break;
    case ToolImage::Picture::Clear: DrawClear(p); break;
    case ToolImage::Picture::Close: DrawClose(p); break;
    }
    return pm;
}

} // namespace

ToolImage::ToolImage(Picture picture, const QString& tip, QWidget* parent) : QToolButton(parent), m_tip(tip) {
    const qreal dpr = devicePixelRatioF();
    m_normal = MakePicture(picture, false, palette(), dpr);
    m_pressed = MakePicture(picture, true, palette(), dpr);
    setAccessibleName(tip);
    setFocusPolicy(Qt::NoFocus); // as an image, it never takes the focus from the grids
    // sizeHint divides the normal picture's size by its ratio, so m_normal must be made first: 36
    // / 1.5 = 24.
    setFixedSize(sizeHint());
}

void ToolImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The base class paint is not called, so no style frame or text is added to the picture.
    p.drawPixmap(0, 0, Shown());
}

void ToolImage::enterEvent(QEnterEvent* e) {
    QToolButton::enterEvent(e);
    emit TipChanged(m_tip);
}

void ToolImage::leaveEvent(QEvent* e) {
    QToolButton::leaveEvent(e);
    emit TipChanged(QString());
}

} // namespace zkt
