// SPDX-License-Identifier: MIT
#include "ui/toolkit/Twips.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace zkt {
namespace {

int TwipsPerPixel(double dpi) { return dpi > 0 ? static_cast<int>(std::lround(1440.0 / dpi)) : 15; }

QScreen* Screen() { return QGuiApplication::primaryScreen(); }

constexpr int kBorderPx = 3;
constexpr int kCaptionPx = 19;     // caption bar of a normal window
constexpr int kToolCaptionPx = 16; // caption bar of a tool window

} // namespace

int TwipsPerPixelX() { return Screen() ? TwipsPerPixel(Screen()->logicalDotsPerInchX()) : 15; }
int TwipsPerPixelY() { return Screen() ? TwipsPerPixel(Screen()->logicalDotsPerInchY()) : 15; }

int PxX(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelX())); }
int PxY(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelY())); }
int TwX(int pixels) { return pixels * TwipsPerPixelX(); }
int TwY(int pixels) { return pixels * TwipsPerPixelY(); }

QRect TwipsRect(double left, double top, double width, double height) {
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
    case FrameKind::Fixed: return outer - QSize(2 * kBorderPx, 2 * kBorderPx + kCaptionPx);
    case FrameKind::ToolWindow: return outer - QSize(2 * kBorderPx, 2 * kBorderPx + kToolCaptionPx);
    case FrameKind::None: break;
    }
    return outer;
}

} // namespace zkt
