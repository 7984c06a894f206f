// SPDX-License-Identifier: MIT
#include "print/PainterTarget.h"

#include "ui/toolkit/Fonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>

namespace zkt {

// Draws a printout on a paint device, with text at a running position and lines at fixed places.
// The position is kept in device units at the top left of the next text; Print, Tab, Spaces and
// EndLine move it, while Line takes twips and leaves it alone. SetFont renews the metrics these
// steps measure by, so it comes before the text it is for. A point is 20 twips, which gives the
// printable size of a paged device.
QSizeF PrintableTwips(const QPageLayout& layout) { return layout.paintRect(QPageLayout::Point).size() * 20; }

PainterTarget::PainterTarget(QPagedPaintDevice& page) : PainterTarget(page, PrintableTwips(page.pageLayout())) {}

PainterTarget::PainterTarget(QPaintDevice& device, QSizeF printableTwips)
    : m_device(device), m_printable(printableTwips), m_metrics(m_font, &device) {
    // If the device cannot be painted on, the painter stays inactive: drawing is skipped, the
    // position still advances, and EndDoc records a failure.
    if (!m_painter.begin(&device)) return;
    m_painter.setPen(Qt::black);
    SetFont(kGothic, 9.75, false);
}

PainterTarget::~PainterTarget() {
    if (m_painter.isActive()) m_painter.end();
}

// An inch has 1440 twips, so 720 twips at 96 dots per inch are 48 pixels.
double PainterTarget::DevX(double twips) const { return twips * m_device.logicalDpiX() / 1440.0; }
double PainterTarget::DevY(double twips) const { return twips * m_device.logicalDpiY() / 1440.0; }

void PainterTarget::SetFont(const QString& name, double points, bool bold) {
    m_font = ToolkitFont(name, points, bold);
    m_metrics = QFontMetricsF(m_font, &m_device);
    // The stored advances belong to the font before.
    m_advances.clear();
    if (m_painter.isActive()) m_painter.setFont(m_font);
}

double PainterTarget::HalfWidth() const {
    return m_metrics.horizontalAdvance(QLatin1Char('0'));
}

double PainterTarget::Advance(const QString& item) {
    // The IPA fonts have neither kerning nor ligatures: a text's advance is the sum of its
    // characters', each measured once, where shaping the text anew cost as much as drawing
    // it. Characters that need shaping, or another font, are measured in their text.
    double sum = 0;
    for (const QChar c : item) {
        auto advance = m_advances.constFind(c.unicode());
        if (advance == m_advances.cend()) {
            const bool single = !c.isSurrogate() && c.category() != QChar::Mark_NonSpacing &&
                                c.category() != QChar::Mark_SpacingCombining && c.category() != QChar::Mark_Enclosing &&
                                c.category() != QChar::Other_Format && c.unicode() >= 0x20 && m_metrics.inFont(c);
            // A stored -1 marks a character that cannot be measured alone; a single one sends the
            // whole text to be measured at once.
            advance = m_advances.insert(c.unicode(), single ? m_metrics.horizontalAdvance(c) : -1);
        }
        if (*advance < 0) return m_metrics.horizontalAdvance(item);
        sum += *advance;
    }
    return sum;
}

double PainterTarget::TextWidth(const QString& item) { return Advance(item) * 1440.0 / m_device.logicalDpiX(); }

void PainterTarget::Print(const QString& item) {
    // drawText places the baseline, so the ascent is added to the line's top.
    if (m_painter.isActive()) m_painter.drawText(QPointF(m_x, m_y + m_metrics.ascent()), item);
    m_x += Advance(item);
}

void PainterTarget::Tab(int column) {
    // Columns count from 1 in widths of the digit 0: column 11 starts ten digits from the left. A
    // position already past the column moves to the next line first.
    const double x = (column - 1) * HalfWidth();
    // A small tolerance: a text measured to end exactly at the column has not passed it.
    if (m_x > x + 0.01 * HalfWidth()) EndLine();
    m_x = x;
}

void PainterTarget::Spaces(int n) { m_x += n * m_metrics.horizontalAdvance(QLatin1Char(' ')); }

void PainterTarget::EndLine() {
    m_x = 0;
    // The font in force now sets the step, whatever the line was printed in.
    m_y += m_metrics.lineSpacing();
}

void PainterTarget::Line(double x1, double y1, double x2, double y2, bool box) {
    if (!m_painter.isActive()) return;
    const QPointF a(DevX(x1), DevY(y1)), b(DevX(x2), DevY(y2));
    // The corners may come in either order; normalizing avoids a negative width or height.
    if (box) m_painter.drawRect(QRectF(a, b).normalized());
    else m_painter.drawLine(a, b);
}

void PainterTarget::Cls() {
    if (m_painter.isActive()) m_painter.fillRect(QRectF(0, 0, m_device.width(), m_device.height()), Qt::white);
    m_x = m_y = 0;
}

void PainterTarget::EndDoc() {
    // A second call finds the painter inactive and sets m_sent to false.
    m_sent = m_painter.isActive() && m_painter.end();
}

} // namespace zkt
