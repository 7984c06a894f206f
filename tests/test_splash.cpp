// SPDX-License-Identifier: MIT
// The splash window: the picture drawn at build time shows the very pixels its paint routine
// draws, and wherever the picture does not fit the window paints with the routine itself.
#include "ui/main/FrmStart.h"
#include "ui/main/FrmStartPaint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

using namespace zkt;

namespace {

// What the paint routine draws over an image of the window's size at the given device pixel
// ratio, the fonts sized at 96 dots per inch.
QImage Routine(const FrmStart& w, qreal scale) {
    QImage image(w.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    const int dotsPerMeter = qRound(96 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::black);
    QPainter p(&image);
    PaintStart(p, w.size(), w.palette().color(QPalette::Dark));
    return image;
}

// The first differing pixel, for the failure message.
QString Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return QStringLiteral("sizes %1x%2, %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at %1,%2: %3 against %4").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
    return {};
}

TEST(Splash, PictureIsWhatTheRoutineDraws) {
    FrmStart w;
    const QImage picture = FrmStart::Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), w.size()); // the test platform is at 96 dpi, as the picture
    const QImage routine = Routine(w, 1);
    EXPECT_EQ(picture, routine) << Difference(picture, routine).toStdString();
    // Not a blank: the texts are in it.
    EXPECT_GT(picture.convertToFormat(QImage::Format_Indexed8).colorCount(), 16);
}

TEST(Splash, WindowShowsThePictureAtItsSizeAndTheRoutineAtAnyOther) {
    FrmStart w;
    const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = FrmStart::Picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, picture) << Difference(shown, picture).toStdString();

    // At twice the scale the picture would be blown up, each pixel a block of four: the texts
    // are drawn afresh at the finer pixels instead.
    QImage twice(w.size() * 2, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::black);
    w.render(&twice);
    const QImage routine = Routine(w, 2);
    EXPECT_EQ(twice, routine) << Difference(twice, routine).toStdString();
    EXPECT_NE(twice, picture.scaled(picture.size() * 2).convertToFormat(QImage::Format_RGB32));
}

} // namespace
