// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/PrintTarget.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QSizeF>

class QPageLayout;
class QPaintDevice;
class QPagedPaintDevice;

namespace zkt {

// The line printer on a real surface: the system printer, a PDF file or the preview page.
// Positions are kept in the device's own units; columns are the half-width character of
// the current font, as measured on that device.
class PainterTarget final : public PrintTarget {
public:
    // A printer or PDF page, its printable area from its page layout.
    explicit PainterTarget(QPagedPaintDevice& page);
    // Any surface whose printable area is given, such as the preview's page image.
    PainterTarget(QPaintDevice& device, QSizeF printableTwips);
    ~PainterTarget() override;

    // False when the device could not be opened (a printer gone, a file not writable).
    bool Active() const { return m_painter.isActive(); }
    // After EndDoc: whether the page was handed on completely.
    bool Sent() const { return m_sent; }

    void SetFont(const QString& name, double points, bool bold) override;
    void Print(const QString& item) override;
    void Tab(int column) override;
    void Spaces(int n) override;
    void EndLine() override;
    void Line(double x1, double y1, double x2, double y2, bool box) override;
    void Cls() override;
    void EndDoc() override;
    // How far printing `item` in the current font moves the position, in device units: as
    // far as the shaped text reaches.
    double Advance(const QString& item);
    double TextWidth(const QString& item) override;
    double PrintableWidth() const override { return m_printable.width(); }
    double PrintableHeight() const override { return m_printable.height(); }

private:
    double HalfWidth() const;
    double DevX(double twips) const;
    double DevY(double twips) const;

    QPaintDevice& m_device;
    QPainter m_painter;
    QSizeF m_printable; // twips
    QFont m_font;
    // The current font's metrics on the device, and the advances of the characters printed
    // in it (-1: one to be measured in its text).
    QFontMetricsF m_metrics;
    QHash<char16_t, double> m_advances;
    double m_x = 0, m_y = 0; // device units from the top left of the printable area
    bool m_sent = false;
};

// The printable area of a page layout in twips.
QSizeF PrintableTwips(const QPageLayout& layout);

} // namespace zkt
