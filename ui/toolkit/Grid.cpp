// SPDX-License-Identifier: MIT
#include "ui/toolkit/Grid.h"

#include "ui/toolkit/GridAccessible.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zkt {
namespace {

constexpr double kDefaultColTwips = 960;
constexpr double kMinRowTwips = 240;
constexpr int kTextMargin = 2; // pixels between a cell's edge and its text
constexpr int kWheelRows = 3;

// Cell offsets from the sizes: each step is a cell and the grid line after it. When the
// area inside the border is wider, the last cell takes the rest, its line being the border.
void Offsets(const std::vector<double>& twips, int (*px)(double), int inside, std::vector<int>& at) {
    for (size_t i = 0; i < twips.size(); ++i) at[i + 1] = at[i] + px(twips[i]) + 1;
    if (inside >= 0) at.back() = std::max(at.back(), inside + 1);
}

// Measured as the cells are painted, so that what fits here is never cut there.
double NaturalWidth(const QString& text, const QFont& font) {
    QStaticText t(text);
    t.setTextFormat(Qt::PlainText);
    t.prepare(QTransform(), font);
    return t.size().width();
}

} // namespace

Grid::Grid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QWidget(parent), m_rows(rows), m_cols(cols), m_fixedRows(fixedRows), m_fixedCols(fixedCols),
      m_tppX(TwipsPerPixelX()), m_tppY(TwipsPerPixelY()), m_cells(static_cast<size_t>(rows * cols)),
      m_laidOut(m_cells.size()),
      m_colTwips(cols, kDefaultColTwips), m_rowTwips(rows, 0), m_rowSet(rows, false), m_colX(cols + 1, 0),
      m_rowY(rows + 1, 0), m_colAlign(cols, kAlignLeft), m_fixedAlign(cols, kAlignLeft), m_topRow(fixedRows) {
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
    Offsets(m_rowTwips, PxY, sized ? height() - 2 : -1, m_rowY);
    UpdateScrollBar();
    Offsets(m_colTwips, PxX, sized ? Inside().width() : -1, m_colX);
    update();
}

void Grid::SetAlignment(int& stored, int alignment) {
    if (stored == alignment) return;
    stored = alignment;
    update();
}

void Grid::SetVerticalScrollBar(bool on) {
    m_wantVBar = on;
    if (on && !m_vbar) {
        m_vbar = new QScrollBar(Qt::Vertical, this);
        m_vbar->setObjectName(QStringLiteral("VScroll"));
        m_vbar->setFocusPolicy(Qt::NoFocus); // the grid keeps the focus and its current cell
        m_vbar->hide();
        connect(m_vbar, &QScrollBar::valueChanged, this, [this](int v) { SetTopRow(m_fixedRows + v); });
    }
    Relayout();
}

bool Grid::VerticalScrollBarShown() const { return m_vbar && !m_vbar->isHidden(); }

int Grid::MaxTopRow() const {
    const int insideBottom = height() - 2 + 1; // the last line may be the border
    int top = m_fixedRows;
    while (top < m_rows - 1 && m_rowY[m_rows] - m_rowY[top] + m_rowY[m_fixedRows] > insideBottom) ++top;
    return top;
}

void Grid::UpdateScrollBar() {
    const int maxTop = MaxTopRow();
    if (m_vbar) {
        const bool show = m_wantVBar && maxTop > m_fixedRows;
        const int w = VScrollBarWidth();
        m_vbar->setGeometry(width() - 1 - w, 1, w, std::max(0, height() - 2));
        m_vbar->setVisible(show);
        const QSignalBlocker block(m_vbar);
        m_vbar->setRange(0, maxTop - m_fixedRows);
        m_vbar->setPageStep(std::max(1, m_rows - maxTop));
        m_vbar->setValue(std::min(m_topRow, maxTop) - m_fixedRows);
    }
    if (m_topRow > maxTop) SetTopRow(maxTop);
}

void Grid::SetTopRow(int row) {
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    if (row == m_topRow) return;
    m_topRow = row;
    if (m_vbar) {
        const QSignalBlocker block(m_vbar);
        m_vbar->setValue(row - m_fixedRows);
    }
    update();
    AnnounceScroll();
    emit Scrolled(row);
}

void Grid::EnsureVisible(int row) {
    if (row < m_fixedRows) return;
    if (row < m_topRow) {
        SetTopRow(row);
        return;
    }
    const int bottom = Inside().height();
    int top = m_topRow;
    while (top < row && m_rowY[row + 1] - m_rowY[top] + m_rowY[m_fixedRows] > bottom + 1) ++top;
    SetTopRow(top);
}

void Grid::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    for (LaidOut& l : m_laidOut) l.width = -1;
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
    m_laidOut[row * m_cols + col].width = -1;
    update(CellRect(row, col));
    AnnounceText(row, col);
}

bool Grid::IsSelected(int row, int col) const {
    return row >= SelStartRow() && row <= SelEndRow() && col >= SelStartCol() && col <= SelEndCol();
}

void Grid::SetCell(int row, int col) {
    row = std::clamp(row, 0, m_rows - 1);
    col = std::clamp(col, 0, m_cols - 1);
    const bool moved = row != m_row || col != m_col;
    if (!moved && m_rowSel == row && m_colSel == col) return;
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    update();
    if (moved) {
        AnnounceFocus();
        emit CurrentCellChanged(m_row, m_col);
    }
    emit SelectionChanged(m_index);
}

void Grid::SetSelectionEnd(int row, int col) {
    row = std::clamp(row, 0, m_rows - 1);
    col = std::clamp(col, 0, m_cols - 1);
    if (row == m_rowSel && col == m_colSel) return;
    m_rowSel = row;
    m_colSel = col;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent ev(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&ev);
    }
    emit SelectionChanged(m_index);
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

// Every cell below the fixed rows has moved: tools that follow the focus are told again
// where the current cell now is.
void Grid::AnnounceScroll() const {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent ev(const_cast<Grid*>(this), QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&ev);
    if (CellVisible(m_row, m_col)) AnnounceFocus();
}

void Grid::SetColWidth(int col, double twips) {
    m_colTwips[col] = twips;
    Relayout();
}

double Grid::WidthToShow(const QString& text) const {
    return (std::ceil(NaturalWidth(text, font())) + 2 * kTextMargin) * m_tppX;
}

bool Grid::TextFits(int row, int col) const {
    // What shows of the cell: a grid sized a little short hides part of its last column.
    const QRect cell = CellRect(row, col), inside = Inside();
    const int shown = std::min(cell.right(), inside.right()) - std::max(cell.left(), inside.left()) + 1;
    return NaturalWidth(OneLine(TextMatrix(row, col)), font()) <= shown - 2 * kTextMargin;
}

void Grid::SetRowHeight(int row, double twips) {
    m_rowTwips[row] = twips;
    m_rowSet[row] = true;
    Relayout();
}

int Grid::RowY(int row) const {
    if (row < m_fixedRows) return m_rowY[row];
    return m_rowY[row] - m_rowY[m_topRow] + m_rowY[m_fixedRows];
}

QRect Grid::CellRect(int row, int col) const {
    return QRect(1 + m_colX[col], 1 + RowY(row), m_colX[col + 1] - m_colX[col] - 1, m_rowY[row + 1] - m_rowY[row] - 1);
}

QRect Grid::Inside() const {
    QRect r = rect().adjusted(1, 1, -1, -1);
    if (VerticalScrollBarShown()) r.setRight(r.right() - m_vbar->width());
    return r;
}

bool Grid::CellVisible(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return false;
    if (row >= m_fixedRows && row < m_topRow) return false;
    return RowY(row) < Inside().height() && m_colX[col] < Inside().width();
}

bool Grid::CellAt(const QPoint& p, int& row, int& col) const {
    const QRect inside = Inside();
    if (!inside.contains(p)) return false;
    const int x = p.x() - 1;
    int y = p.y() - 1;
    if (y >= m_rowY[m_fixedRows]) y += m_rowY[m_topRow] - m_rowY[m_fixedRows]; // the scrolled rows
    const auto c = std::upper_bound(m_colX.begin(), m_colX.end(), x) - m_colX.begin() - 1;
    const auto r = std::upper_bound(m_rowY.begin(), m_rowY.end(), y) - m_rowY.begin() - 1;
    if (c >= m_cols || r >= m_rows) return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

void Grid::SetSizeTwips(double width, double height) {
    setFixedSize(PxX(width), PxY(height));
    Relayout(); // a hidden widget hears of its new size only when it is shown
}

void Grid::SetHighlight(bool on) {
    if (m_highlight == on) return;
    m_highlight = on;
    update();
}

void Grid::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect inside = Inside();
    p.fillRect(rect(), pal.color(QPalette::Window)); // beyond the last cells of a clipped grid
    p.setClipRect(inside);
    const QColor line = pal.color(QPalette::Mid), fixedLine = pal.color(QPalette::Dark);
    for (int r = 0; r < m_rows; ++r) {
        if (!CellVisible(r, 0)) continue;
        for (int c = 0; c < m_cols; ++c) {
            const QRect cell = CellRect(r, c);
            const QRect withLines = cell.adjusted(0, 0, 1, 1);
            if (!e->region().intersects(withLines)) continue;
            const bool fixed = IsFixed(r, c);
            const bool lit = m_highlight && !fixed && IsSelected(r, c);
            p.fillRect(cell, pal.color(fixed ? QPalette::Button : (lit ? QPalette::Highlight : QPalette::Base)));
            // The grid lines right of and below the cell, filled: a one-pixel line drawn with a
            // pen costs ten times as much.
            const QColor& lineColour = fixed ? fixedLine : line;
            p.fillRect(QRect(withLines.right(), withLines.top(), 1, withLines.height()), lineColour);
            p.fillRect(QRect(withLines.left(), withLines.bottom(), withLines.width(), 1), lineColour);
            if (!m_cells[r * m_cols + c].isEmpty()) {
                p.setPen(pal.color(lit ? QPalette::HighlightedText : (fixed ? QPalette::ButtonText : QPalette::Text)));
                DrawCellText(p, cell, fixed ? m_fixedAlign[c] : m_colAlign[c], r * m_cols + c);
            }
            if (hasFocus() && r == m_row && c == m_col) {
                p.setPen(QPen(pal.color(lit ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
                p.drawRect(cell.adjusted(1, 1, -2, -2));
            }
        }
    }
    p.setClipping(false);
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Not QWidget's handlers: they repaint the whole grid, where only the current cell's focus
// rectangle comes or goes; painting thirty cells again doubled the cost of an edit.
void Grid::DrawCellText(QPainter& p, const QRect& cell, int alignment, int index) {
    LaidOut& l = m_laidOut[index];
    if (l.width < 0) {
        // A name from a file may hold a line break or a tab; the cell stays one line.
        l.text = QStaticText(OneLine(m_cells[index]));
        l.text.setTextFormat(Qt::PlainText);
        l.text.prepare(QTransform(), font());
        l.width = l.text.size().width();
    }
    // A one-line text aligned in the cell less its margins. One longer than that is cut at
    // the inner edge of the margin, never shortened.
    const QRectF box = QRectF(cell).adjusted(kTextMargin, 0, -kTextMargin, 0);
    const double height = QFontMetricsF(font()).height();
    double x = box.left();
    if (alignment == kAlignRight) x = box.right() - l.width;
    else if (alignment == kAlignCentre) x = box.left() + (box.width() - l.width) / 2;
    const double y = box.top() + (box.height() - height) / 2;
    p.save();
    p.setClipRect(cell, Qt::IntersectClip);
    if (l.width > box.width() || height > box.height()) p.setClipRect(box, Qt::IntersectClip);
    p.drawStaticText(QPointF(x, y), l.text);
    p.restore();
}

bool Grid::FitsCell(int row, int col, const QString& text) const {
    return QFontMetricsF(font()).horizontalAdvance(OneLine(text)) <= CellRect(row, col).width() - 2 * kTextMargin;
}

void Grid::focusInEvent(QFocusEvent*) {
    update(CellRect(m_row, m_col));
    // After the application has announced the grid itself, so the cell is what is spoken.
    if (QAccessible::isActive()) QTimer::singleShot(0, this, [this] { AnnounceFocus(); });
    emit GotFocus(m_index);
}

void Grid::focusOutEvent(QFocusEvent*) {
    update(CellRect(m_row, m_col));
}

// The keys never take the current cell or the selection onto a fixed cell; a moved cell
// is scrolled into view.
void Grid::MoveBy(int dRow, int dCol, bool extend) {
    const int fromRow = extend ? m_rowSel : m_row, fromCol = extend ? m_colSel : m_col;
    const int r = std::clamp(fromRow + dRow, m_fixedRows, m_rows - 1);
    const int c = std::clamp(fromCol + dCol, m_fixedCols, m_cols - 1);
    if (extend) SetSelectionEnd(r, c);
    else SetCell(r, c);
    EnsureVisible(r);
}

void Grid::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    if (m_keyDownHook && m_keyDownHook(key, e->modifiers())) key = 0;
    const int page = std::max(1, m_rows - MaxTopRow());
    bool used = key == 0;
    switch (key) {
    case Qt::Key_Up: MoveBy(-1, 0, extend); used = true; break;
    case Qt::Key_Down: MoveBy(1, 0, extend); used = true; break;
    case Qt::Key_Left: MoveBy(0, -1, extend); used = true; break;
    case Qt::Key_Right: MoveBy(0, 1, extend); used = true; break;
    case Qt::Key_PageUp: MoveBy(-page, 0, extend); used = true; break;
    case Qt::Key_PageDown: MoveBy(page, 0, extend); used = true; break;
    case Qt::Key_Home: MoveBy(0, -m_cols, extend); used = true; break;
    case Qt::Key_End: MoveBy(0, m_cols, extend); used = true; break;
    default: break;
    }
    if (const int ch = TypedChar(e); ch && m_keyPressHook && m_keyPressHook(ch)) used = true;
    // A key nobody used goes on to the window, as any control's does.
    if (!used) QWidget::keyPressEvent(e);
}

void Grid::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return; // one key up for a key held down
    if (m_keyUpHook && m_keyUpHook(e->key(), e->modifiers())) return;
    QWidget::keyReleaseEvent(e);
}

// The left button makes the cell under the pointer current, or with Shift extends the
// selection to it. The right button leaves the current cell as it is, as the desktop's grid
// control does: a pop-up menu opened by it acts on the cell already current.
void Grid::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    int r, c;
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton && CellAt(at, r, c) && !IsFixed(r, c)) {
        if (e->modifiers() & Qt::ShiftModifier) SetSelectionEnd(r, c);
        else SetCell(r, c);
    }
    emit MouseDown(m_index, e->button(), e->modifiers(), at.x(), at.y());
}

void Grid::mouseMoveEvent(QMouseEvent* e) {
    int r, c;
    if ((e->buttons() & Qt::LeftButton) && CellAt(e->position().toPoint(), r, c) && !IsFixed(r, c)) {
        SetSelectionEnd(r, c);
        EnsureVisible(r);
    }
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    int r, c;
    if (e->button() == Qt::LeftButton && CellAt(e->position().toPoint(), r, c) && !IsFixed(r, c)) {
        SetCell(r, c); // the press before it has done so, unless it was sent alone
        emit CellDoubleClicked(r, c);
        emit DblClick(m_index);
    }
}

void Grid::wheelEvent(QWheelEvent* e) {
    if (!VerticalScrollBarShown()) {
        QWidget::wheelEvent(e);
        return;
    }
    SetTopRow(m_topRow - e->angleDelta().y() / 120 * kWheelRows);
    e->accept();
}

} // namespace zkt
