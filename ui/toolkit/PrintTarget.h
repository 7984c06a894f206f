// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace zkt {

// A page drawn like a line printer. The printouts draw through it without knowing whether
// the page goes to the printer, to the preview or to a test's recording.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    virtual void SetFont(const QString& name, double points, bool bold) = 0;
    // Prints an item at the current position; the position moves behind it.
    virtual void Print(const QString& item) = 0;
    // Moves to character column n (from 1), counted in the width of the current font's
    // half-width characters. A column already passed is reached on the next line.
    virtual void Tab(int column) = 0;
    virtual void Spaces(int n) = 0;
    // To the start of the next line, one line height of the current font lower.
    virtual void EndLine() = 0;
    // A straight line, or a box when `box` is set, in the page's co-ordinates (twips).
    virtual void Line(double x1, double y1, double x2, double y2, bool box) = 0;
    // A blank page, the position back at its top left corner.
    virtual void Cls() = 0;
    // Ends the page and sends it on.
    virtual void EndDoc() = 0;

    // How far printing `item` in the current font would move the position, in twips, so a
    // line can be fitted to the page before it is printed.
    virtual double TextWidth(const QString& item) = 0;

    // The printable area in twips.
    virtual double PrintableWidth() const = 0;
    virtual double PrintableHeight() const = 0;
};

} // namespace zkt
