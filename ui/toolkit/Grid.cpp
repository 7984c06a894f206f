// SPDX-License-Identifier: MIT
#include "ui/toolkit/Grid.h"

#include "ui/toolkit/GridAccessible.h"
#include "ui/toolkit/Twips.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace zkt {
namespace {

int QtAlignment(int a) {
    switch (a) {
    case kAlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    case kAlignCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

constexpr double kDefaultColTwips = 960;
constexpr double kMinRowTwips = 240;
constexpr int kTextMargin = 2; // pixels between a cell's edge and its text

// Cell offsets from the sizes: each step is a cell and the grid line after it. When the
// area inside the border is wider, the last cell takes the rest, its line being the border.
void Offsets(const std::vector<double>& twips, int (*px)(double), int inside, std::vector<int>& at) {
    for (size_t i = 0; i < twips.size(); ++i) at[i + 1] = at[i] + px(twips[i]) + 1;
    if (inside >= 0) at.back() = std::max(at.back(), inside + 1);
}

} // namespace

Grid::Grid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QWidget(parent), m_rows(rows), m_cols(cols), m_fixedRows(fixedRows), m_fixedCols(fixedCols),
      m_tppX(TwipsPerPixelX()), m_tppY(TwipsPerPixelY()), m_cells(static_cast<size_t>(rows * cols)),
      m_colTwips(cols, kDefaultColTwips), m_rowTwips(rows, 0), m_rowSet(rows, false), m_colX(cols + 1, 0),
      m_rowY(rows + 1, 0), m_colAlign(cols, kAlignLeft), m_fixedAlign(cols, kAlignLeft) {
    InstallGridAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    std::fill(m_rowTwips.begin(), m_rowTwips.end(), DefaultRowTwips());
    Relayout();
}

double Grid::DefaultRowTwips() const {
    return std::max<double>(kMinRowTwips, (fontMetrics().height() + 2) * m_tppY);
}

void Grid::Relayout() {
    const bool sized = minimumSize() == maximumSize(); // the owner gave the size: fill it
    Offsets(m_colTwips, PxX, sized ? width() - 2 : -1, m_colX);
    Offsets(m_rowTwips, PxY, sized ? height() - 2 : -1, m_rowY);
    update();
}

void Grid::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    for (int r = 0; r < m_rows; ++r)
        if (!m_rowSet[r]) m_rowTwips[r] = DefaultRowTwips();
    Relayout();
}

void Grid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout();
}

QString Grid::TextMatrix(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return {};
    return m_cells[row * m_cols + col];
}

void Grid::SetTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return;
    QString& cell = m_cells[row * m_cols + col];
    if (cell == text) return;
    cell = text;
    UpdateCell(row, col);
    AnnounceText(row, col);
}

void Grid::UpdateCell(int row, int col) { update(CellRect(row, col)); }

void Grid::SetCell(int row, int col) {
    row = std::clamp(row, 0, m_rows - 1);
    col = std::clamp(col, 0, m_cols - 1);
    if (row == m_row && col == m_col) return;
    UpdateCell(m_row, m_col);
    m_row = row;
    m_col = col;
    UpdateCell(m_row, m_col);
    AnnounceFocus();
    emit CurrentCellChanged(m_row, m_col);
}

void Grid::AnnounceFocus() const {
    if (!QAccessible::isActive() || !hasFocus()) return;
    QAccessibleEvent ev(const_cast<Grid*>(this), QAccessible::Focus);
    ev.setChild(m_row * m_cols + m_col);
    QAccessible::updateAccessibility(&ev);
}

void Grid::AnnounceText(int row, int col) const {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent ev(const_cast<Grid*>(this), QAccessible::NameChanged);
    ev.setChild(row * m_cols + col);
    QAccessible::updateAccessibility(&ev);
}

void Grid::SetColWidth(int col, double twips) {
    m_colTwips[col] = twips;
    Relayout();
}

void Grid::SetRowHeight(int row, double twips) {
    m_rowTwips[row] = twips;
    m_rowSet[row] = true;
    Relayout();
}

QRect Grid::CellRect(int row, int col) const {
    return QRect(1 + m_colX[col], 1 + m_rowY[row], m_colX[col + 1] - m_colX[col] - 1, m_rowY[row + 1] - m_rowY[row] - 1);
}

bool Grid::CellAt(const QPoint& p, int& row, int& col) const {
    const int x = p.x() - 1, y = p.y() - 1;
    const auto c = std::upper_bound(m_colX.begin(), m_colX.end(), x) - m_colX.begin() - 1;
    const auto r = std::upper_bound(m_rowY.begin(), m_rowY.end(), y) - m_rowY.begin() - 1;
    if (x < 0 || y < 0 || x >= width() - 2 || y >= height() - 2 || c >= m_cols || r >= m_rows) return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

void Grid::SetSizeTwips(double width, double height) {
    setFixedSize(PxX(width), PxY(height));
    Relayout(); // a hidden widget hears of its new size only when it is shown
}

void Grid::SetHighlight(bool on) {
    m_highlight = on;
    UpdateCell(m_row, m_col);
}

void Grid::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window)); // beyond the last cells of a clipped grid
    p.setClipRect(Inside());
    const QPen line(pal.color(QPalette::Mid));
    const QPen fixedLine(pal.color(QPalette::Dark));
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            const QRect cell = CellRect(r, c);
            const QRect withLines = cell.adjusted(0, 0, 1, 1);
            if (!e->rect().intersects(withLines)) continue;
            const bool fixed = IsFixed(r, c);
            const bool lit = m_highlight && !fixed && r == m_row && c == m_col;
            p.fillRect(cell, pal.color(fixed ? QPalette::Button : (lit ? QPalette::Highlight : QPalette::Base)));
            p.setPen(fixed ? fixedLine : line);
            p.drawLine(withLines.topRight(), withLines.bottomRight());
            p.drawLine(withLines.bottomLeft(), withLines.bottomRight());
            const QString& text = m_cells[r * m_cols + c];
            if (!text.isEmpty()) {
                // A text longer than its cell is cut at the cell's edge, never shortened.
                p.save();
                p.setClipRect(cell, Qt::IntersectClip);
                p.setPen(pal.color(lit ? QPalette::HighlightedText : (fixed ? QPalette::ButtonText : QPalette::Text)));
                p.drawText(cell.adjusted(kTextMargin, 0, -kTextMargin, 0),
                           QtAlignment(fixed ? m_fixedAlign[c] : m_colAlign[c]) | Qt::TextSingleLine, text);
                p.restore();
            }
            if (hasFocus() && r == m_row && c == m_col) {
                p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
                p.drawRect(cell.adjusted(1, 1, -2, -2));
            }
        }
    }
    p.setClipping(false);
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Grid::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    UpdateCell(m_row, m_col);
    // After the application has announced the grid itself, so the cell is what is spoken.
    if (QAccessible::isActive()) QTimer::singleShot(0, this, [this] { AnnounceFocus(); });
}

void Grid::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    UpdateCell(m_row, m_col);
}

void Grid::keyPressEvent(QKeyEvent* e) {
    int r = m_row, c = m_col;
    switch (e->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Home: c = m_fixedCols; break;
    case Qt::Key_End: c = m_cols - 1; break;
    default: QWidget::keyPressEvent(e); return;
    }
    // The keys never take the current cell onto a fixed one.
    SetCell(std::clamp(r, m_fixedRows, m_rows - 1), std::clamp(c, m_fixedCols, m_cols - 1));
}

void Grid::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    int r, c;
    if (CellAt(e->position().toPoint(), r, c) && !IsFixed(r, c)) SetCell(r, c);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    int r, c;
    if (CellAt(e->position().toPoint(), r, c) && !IsFixed(r, c)) emit CellDoubleClicked(r, c);
}

} // namespace zkt
