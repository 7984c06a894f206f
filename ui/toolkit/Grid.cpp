// SPDX-License-Identifier: MIT
#include "ui/toolkit/Grid.h"

#include "ui/toolkit/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

namespace zkt {
namespace {

Qt::Alignment QtAlignment(int a) {
    switch (a) {
    case kAlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    case kAlignCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

constexpr double kDefaultColTwips = 960;
constexpr double kMinRowTwips = 240;

} // namespace

Grid::Grid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QTableWidget(rows, cols, parent), m_fixedRows(fixedRows), m_fixedCols(fixedCols),
      m_colTwips(cols, kDefaultColTwips), m_rowTwips(rows, 0), m_rowSet(rows, false),
      m_colAlign(cols, kAlignLeft), m_fixedAlign(cols, kAlignLeft) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setMinimumSectionSize(0);
        h->setSectionResizeMode(QHeaderView::Fixed);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setTextElideMode(Qt::ElideNone); // a long text is cut at the cell's edge, not shortened
    setWordWrap(false);

    const QBrush fixedBrush = palette().button();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto* item = new QTableWidgetItem;
            if (IsFixed(r, c)) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixedBrush);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            item->setTextAlignment(QtAlignment(kAlignLeft));
            setItem(r, c, item);
        }
    }
    for (int c = 0; c < cols; ++c) SetColWidth(c, kDefaultColTwips);
    for (int r = 0; r < rows; ++r) {
        m_rowTwips[r] = DefaultRowTwips();
        setRowHeight(r, PxY(m_rowTwips[r]));
    }
}

double Grid::DefaultRowTwips() const {
    return std::max<double>(kMinRowTwips, TwY(fontMetrics().height() + 2));
}

void Grid::changeEvent(QEvent* e) {
    QTableWidget::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    for (int r = 0; r < rowCount(); ++r) {
        if (m_rowSet[r]) continue;
        m_rowTwips[r] = DefaultRowTwips();
        setRowHeight(r, PxY(m_rowTwips[r]));
    }
}

void Grid::SetRow(int row) { SetCell(row, Col() < 0 ? 0 : Col()); }
void Grid::SetCol(int col) { SetCell(Row() < 0 ? 0 : Row(), col); }
void Grid::SetCell(int row, int col) { setCurrentCell(row, col); }

QString Grid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void Grid::SetTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = item(row, col)) it->setText(text);
}

void Grid::SetColWidth(int col, double twips) {
    m_colTwips[col] = twips;
    setColumnWidth(col, PxX(twips));
}

void Grid::SetRowHeight(int row, double twips) {
    m_rowTwips[row] = twips;
    m_rowSet[row] = true;
    setRowHeight(row, PxY(twips));
}

void Grid::ApplyAlignment(int row, int col) {
    if (QTableWidgetItem* it = item(row, col))
        it->setTextAlignment(QtAlignment(IsFixed(row, col) ? m_fixedAlign[col] : m_colAlign[col]));
}

void Grid::SetColAlignment(int col, int alignment) {
    m_colAlign[col] = alignment;
    for (int r = m_fixedRows; r < rowCount(); ++r) ApplyAlignment(r, col);
}

void Grid::SetFixedAlignment(int col, int alignment) {
    m_fixedAlign[col] = alignment;
    for (int r = 0; r < rowCount(); ++r)
        if (IsFixed(r, col)) ApplyAlignment(r, col);
}

double Grid::ColPos(int col) const { return TwX(columnViewportPosition(col)); }
double Grid::RowPos(int row) const { return TwY(rowViewportPosition(row)); }

void Grid::SetSizeTwips(double width, double height) { setFixedSize(PxX(width), PxY(height)); }

void Grid::SetHighlight(bool on) {
    m_highlight = on;
    QPalette p = palette();
    const QPalette normal = QApplication::palette(this);
    for (auto g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, normal.color(g, on ? QPalette::Highlight : QPalette::Base));
        p.setColor(g, QPalette::HighlightedText, normal.color(g, on ? QPalette::HighlightedText : QPalette::Text));
    }
    setPalette(p);
}

bool Grid::PressOnFixedCell(const QPoint& pos) const {
    const QModelIndex i = indexAt(pos);
    return i.isValid() && IsFixed(i.row(), i.column());
}

void Grid::mousePressEvent(QMouseEvent* e) {
    if (PressOnFixedCell(e->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QTableWidget::mousePressEvent(e);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (PressOnFixedCell(e->position().toPoint())) return;
    QTableWidget::mouseDoubleClickEvent(e);
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
    if (!to.isValid()) return to;
    return model()->index(std::max(to.row(), m_fixedRows), std::max(to.column(), m_fixedCols));
}

} // namespace zkt
