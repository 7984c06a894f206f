// SPDX-License-Identifier: MIT
#include "print/RecordingTarget.h"

#include <cmath>

namespace zkt {

// Keeps printed text as lines of items, with half the font size as one column. Print, Tab and
// Spaces move one shared position, and EndLine hands the open line to the finished ones, which
// Text, Texts and Find read. SetFont must come before Print, which divides by the font size.
RecordingTarget::RecordingTarget(double widthTwips, double heightTwips) : m_width(widthTwips), m_height(heightTwips) {}

int RecordingTarget::Columns(const QString& text) {
    int n = 0;
    for (const char32_t c : text.toUcs4()) n += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
    return n;
}

void RecordingTarget::SetFont(const QString& name, double points, bool bold) {
    m_font = name;
    m_points = points;
    m_bold = bold;
}

void RecordingTarget::Print(const QString& item) {
    // The column counts in the item's own font: 40 blanks at 9.75 points reach 195 points, so a
    // 13-point title starts in column 31.
    m_open.Items.push_back({m_x / HalfWidth() + 1, item, m_points, m_bold});
    m_x += Columns(item) * HalfWidth();
}

void RecordingTarget::Tab(int column) {
    const double x = (column - 1) * HalfWidth();
    // A column already passed is taken on the next line; the tolerance keeps rounding in the
    // summed position from ending a line at an exact fit.
    if (m_x > x + 1e-9) EndLine();
    m_x = x;
}

void RecordingTarget::Spaces(int n) { m_x += n * HalfWidth(); }

void RecordingTarget::EndLine() {
    m_open.Points = m_points;
    m_lines.push_back(std::move(m_open));
    m_open = {};
    m_x = 0;
}

// The printouts draw their rules as text; a drawn line has nothing to record.
void RecordingTarget::Line(double, double, double, double, bool) {}

void RecordingTarget::Cls() {
    m_lines.clear();
    m_open = {};
    m_x = 0;
}

QString RecordingTarget::Text(std::size_t line) const {
    QString out;
    int at = 1;
    for (const Item& item : m_lines.at(line).Items) {
        const int column = static_cast<int>(std::lround(item.Column));
        if (column > at) out += QString(column - at, QLatin1Char(' '));
        out += item.Text;
        // An item that overlaps the one before follows it without blanks, and the maximum keeps
        // the position from moving back.
        at = std::max(at, column) + Columns(item.Text);
    }
    return out;
}

QStringList RecordingTarget::Texts() const {
    QStringList out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) out << Text(i);
    return out;
}

const RecordingTarget::Item* RecordingTarget::Find(std::size_t line, const QString& text) const {
    if (line >= m_lines.size()) return nullptr;
    for (const Item& item : m_lines[line].Items)
        if (item.Text.contains(text)) return &item;
    return nullptr;
}

} // namespace zkt
