// SPDX-License-Identifier: MIT
#include "ui/main/FrmStart.h"

#include "ui/main/FrmStartPaint.h"
#include "ui/toolkit/Twips.h"

#include <QPainter>

#include <iterator>

namespace zkt {
namespace {

#include "FrmStartPicture.inc"

} // namespace

FrmStart::FrmStart(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmStart"));
    setFixedSize(ClientSizeOfOuterTwips(kStartWidthTwips, kStartHeightTwips, FrameKind::None));
}

void FrmStart::Centre() {
    const double left = (ScreenWidthTwips() - kStartWidthTwips) / 2;
    const double top = (ScreenHeightTwips() - kStartHeightTwips) / 2;
    move(PxX(left), PxY(top));
}

QImage FrmStart::Picture() {
    QImage picture(kPicturePixels, kPictureWidth, kPictureHeight, kPictureStride, QImage::Format_Indexed8);
    picture.setColorTable(QList<QRgb>(std::begin(kPictureColours), std::end(kPictureColours)));
    return picture;
}

void FrmStart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor border = palette().color(QPalette::Dark);
    // The picture where it is what the routine would draw: one image pixel to one device
    // pixel, fonts sized at its resolution, the same border colour. Anywhere else (another
    // resolution or scale, a grab at another scale) the routine itself.
    if (size() == QSize(kPictureWidth, kPictureHeight) && p.deviceTransform().type() <= QTransform::TxTranslate &&
        logicalDpiX() == kPictureDpi && logicalDpiY() == kPictureDpi && border.rgba() == kPictureBorder)
        p.drawImage(0, 0, Picture());
    else
        PaintStart(p, size(), border);
}

} // namespace zkt
