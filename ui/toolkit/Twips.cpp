// SPDX-License-Identifier: MIT
#include "ui/toolkit/Twips.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace zkt {
namespace {

// Rounded to whole twips: 96 dpi gives 15, 110 dpi gives 13 (from 13.09). A dpi of zero, below
// zero or NaN fails the test and gives 15.
int TwipsPerPixel(double dpi) { return dpi > 0 ? static_cast<int>(std::lround(1440.0 / dpi)) : 15; }

// Null while no screen is attached, so callers test it before use.
QScreen* Screen() { return QGuiApplication::primaryScreen(); }

constexpr int kBorderPx = 3;
constexpr int kCaptionPx = 19;     // caption bar of a normal window
constexpr int kToolCaptionPx = 16; // caption bar of a tool window

} // namespace

int TwipsPerPixelX() { return Screen() ? TwipsPerPixel(Screen()->logicalDotsPerInchX()) : 15; }
int TwipsPerPixelY() { return Screen() ? TwipsPerPixel(Screen()->logicalDotsPerInchY()) : 15; }

namespace {

// Qt's widget co-ordinates end at 2^24 - 1; a stored position from a damaged file may be
// any number, and must neither wrap nor overflow.
constexpr double kMaxPx = 16777215;

int ToPixels(double twips, int tpp) {
    const double px = twips / tpp;
    // NaN would pass through the clamp unchanged, and lround has no defined result for it.
    if (!(px == px)) return 0; // NaN
    // Clamped while still a double, since the cast to int is only defined for values in range. At
    // 15 twips per pixel, 100 twips gives 7.
    return static_cast<int>(std::lround(std::clamp(px, -kMaxPx, kMaxPx)));
}

int ToTwips(int pixels, int tpp) {
    // Multiplied in 64 bits so that a large pixel count saturates below instead of overflowing.
    const long long t = static_cast<long long>(pixels) * tpp;
    return static_cast<int>(std::clamp<long long>(t, INT_MIN, INT_MAX));
}

} // namespace

int PxX(double twips) { return ToPixels(twips, TwipsPerPixelX()); }
int PxY(double twips) { return ToPixels(twips, TwipsPerPixelY()); }
int TwX(int pixels) { return ToTwips(pixels, TwipsPerPixelX()); }
int TwY(int pixels) { return ToTwips(pixels, TwipsPerPixelY()); }

QRect TwipsRect(double left, double top, double width, double height) {
    // Position and size are rounded separately, so edges can differ by a pixel: at 15, left 100
    // and width 100 end at 7 + 7 = 14, though 200 twips alone gives 13.
    return QRect(PxX(left), PxY(top), PxX(width), PxY(height));
}

void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwipsRect(left, top, width, height));
}

double ScreenWidthTwips() { return Screen() ? TwX(Screen()->geometry().width()) : 0; }
double ScreenHeightTwips() { return Screen() ? TwY(Screen()->geometry().height()) : 0; }

int VScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

QSize ClientSizeOfOuterTwips(double width, double height, FrameKind frame) {
    const QSize outer(PxX(width), PxY(height));
    switch (frame) {
    // At 15 twips per pixel, 3000 x 3000 twips is 200 x 200 outside and 194 x 175 inside.
    case FrameKind::Fixed: return outer - QSize(2 * kBorderPx, 2 * kBorderPx + kCaptionPx);
    case FrameKind::ToolWindow: return outer - QSize(2 * kBorderPx, 2 * kBorderPx + kToolCaptionPx);
    case FrameKind::None: break;
    }
    return outer;
}

} // namespace zkt
