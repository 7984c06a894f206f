// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace zkt {

// 1440 / the screen's logical dots per inch, rounded (15 at 96 dpi).
int TwipsPerPixelX();
int TwipsPerPixelY();

// Twips to pixels, to the nearest pixel, and back.
int PxX(double twips);
int PxY(double twips);
int TwX(int pixels);
int TwY(int pixels);

// A rectangle given in twips, in pixels.
QRect TwipsRect(double left, double top, double width, double height);
// Places a child control at a rectangle given in twips.
void PlaceTwips(QWidget* w, double left, double top, double width, double height);

// The primary screen's size in twips.
double ScreenWidthTwips();
double ScreenHeightTwips();

// The width of a vertical scroll bar in pixels.
int VScrollBarWidth();

// The client size of a window whose outer size is given in twips. The usual frame of a
// fixed-border window (a 3-pixel border on each side and a caption bar) is taken off,
// since Qt sizes the client area and the window manager adds its own frame.
enum class FrameKind { Fixed, ToolWindow, None };
QSize ClientSizeOfOuterTwips(double width, double height, FrameKind frame);

} // namespace zkt
