// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/Keys.h"

#include <QStaticText>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <vector>

class QScrollBar;

namespace zkt {

// Alignment codes of a grid column.
enum GridAlignment : int { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

// A cell grid: rows and columns counted from 0, the first rows and columns optionally fixed
// (header cells in the button colour that cannot be selected), one current cell, sizes in
// twips. Cells are separated by one-pixel grid lines and the whole is framed by a one-pixel
// border; a column's width is that of the cell alone. Read-only cells. It paints its cells
// itself: an item view costs more to build than the whole of the rest of the main window.
// Screen readers see it as a table of cells (GridAccessible).
//
// A window handles keys through the key hooks: each sees the key before the grid does and
// returns true when it has taken it. Every signal carries the grid's index in its control
// array (0 for a grid not in one).
class Grid : public QWidget {
    Q_OBJECT
public:
    Grid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    bool IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    // The place in a control array (grdKyuyo(1), grdKyuyo(2)) that the events carry.
    void SetIndex(int index) { m_index = index; }
    int Index() const { return m_index; }

    // The current cell; Text reads and writes it. Code may make a fixed cell current.
    // Making a cell current reduces the selection to it.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void SetRow(int row) { SetCell(row, m_col); }
    void SetCol(int col) { SetCell(m_row, col); }
    void SetCell(int row, int col);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString& text) { SetTextMatrix(m_row, m_col, text); }

    // The selection: the rectangle between the current cell and a second corner, which
    // Shift with the arrow keys or a drag of the mouse moves.
    int SelStartRow() const { return std::min(m_row, m_rowSel); }
    int SelEndRow() const { return std::max(m_row, m_rowSel); }
    int SelStartCol() const { return std::min(m_col, m_colSel); }
    int SelEndCol() const { return std::max(m_col, m_colSel); }
    bool IsSelected(int row, int col) const;
    // Moves the second corner; the current cell stays.
    void SetSelectionEnd(int row, int col);
    // The selection back to the current cell alone.
    void ReduceSelection() { SetSelectionEnd(m_row, m_col); }

    // Any cell directly.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    void SetColWidth(int col, double twips);
    double ColWidth(int col) const { return m_colTwips[col]; }
    // The column width, in twips, that shows `text` whole in the grid's font, margins included;
    // and whether a cell's text shows whole, not cut at the cell's edges or the grid's border.
    double WidthToShow(const QString& text) const;
    bool TextFits(int row, int col) const;
    void SetRowHeight(int row, double twips);
    double RowHeight(int row) const { return m_rowTwips[row]; }

    // Alignment of the ordinary cells and of the fixed cells of a column.
    void SetColAlignment(int col, int alignment) { SetAlignment(m_colAlign[col], alignment); }
    void SetFixedAlignment(int col, int alignment) { SetAlignment(m_fixedAlign[col], alignment); }
    int ColAlignment(int col) const { return m_colAlign[col]; }
    int FixedAlignment(int col) const { return m_fixedAlign[col]; }

    // Offsets of a column and a row inside the grid's border, in twips, as the grid shows
    // them (a row below the fixed rows moves up as the grid scrolls).
    double ColPos(int col) const { return m_colX[col] * m_tppX; }
    double RowPos(int row) const { return RowY(row) * m_tppY; }
    // A cell in pixels, relative to the grid, without its grid lines; and the area inside
    // the border, less the scroll bar.
    QRect CellRect(int row, int col) const;
    QRect Inside() const;
    // Whether a text shows whole in a cell, on one line within its margins.
    bool FitsCell(int row, int col, const QString& text) const;
    // Whether a cell is in view (not scrolled away above the first visible row).
    bool CellVisible(int row, int col) const;
    // The cell under a point (a cell's grid lines count as the cell's), or false.
    bool CellAt(const QPoint& p, int& row, int& col) const;

    // The outer size of the grid, border included. When it leaves room beyond the last
    // column or row, that column or row takes it, so no empty strip shows.
    void SetSizeTwips(double width, double height);

    // A vertical scroll bar, shown while the rows do not all fit.
    void SetVerticalScrollBar(bool on);
    bool VerticalScrollBarShown() const;
    // The first row shown below the fixed rows. It is kept where the rows after it fill
    // the grid, so the grid never scrolls past its last row.
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    int MaxTopRow() const;

    // Whether the selection is shown highlighted.
    void SetHighlight(bool on);
    bool Highlight() const { return m_highlight; }

    // Moves the current cell by rows and columns as the arrow keys do: never onto a fixed
    // cell, and scrolled into view.
    void MoveCurrent(int dRow, int dCol) { MoveBy(dRow, dCol, false); }

    // The window's handling of a key pressed, of the character it types and of a key
    // released: a key taken neither moves the grid nor goes on to the window.
    void SetKeyDownHook(KeyHook hook) { m_keyDownHook = std::move(hook); }
    void SetKeyPressHook(CharHook hook) { m_keyPressHook = std::move(hook); }
    void SetKeyUpHook(KeyHook hook) { m_keyUpHook = std::move(hook); }

    QSize sizeHint() const override { return size(); }

signals:
    void CurrentCellChanged(int row, int col);
    void SelectionChanged(int index);
    void CellDoubleClicked(int row, int col);
    void DblClick(int index);
    void MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void GotFocus(int index);
    void Scrolled(int topRow);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Relayout();
    // Repaints only on a change: ShowResult sets the alignments on every recalculation,
    // and a whole grid painted again costs more than the recalculation.
    void SetAlignment(int& stored, int alignment);
    void UpdateScrollBar();
    double DefaultRowTwips() const;
    int RowY(int row) const;
    void UpdateSelection(int row1, int col1, int row2, int col2);
    void MoveBy(int dRow, int dCol, bool extend);
    void EnsureVisible(int row);
    // Tells screen readers about the current cell, a changed text or a scroll.
    void AnnounceFocus() const;
    void AnnounceText(int row, int col) const;
    void AnnounceScroll() const;
    // Draws a cell's text inside `box`, its glyphs laid out once per text and font.
    void DrawCellText(QPainter& p, const QRect& box, int alignment, int index);

    int m_rows, m_cols, m_fixedRows, m_fixedCols;
    int m_tppX, m_tppY;
    int m_index = 0;
    std::vector<QString> m_cells;
    // Each cell's text as laid out for painting: laying a text out and shaping it anew on
    // every paint was most of the cost of showing a recalculation.
    struct LaidOut {
        QStaticText text;
        double width = -1; // natural width in pixels; below 0 until laid out in the grid's font
    };
    std::vector<LaidOut> m_laidOut;
    std::vector<double> m_colTwips, m_rowTwips;
    std::vector<bool> m_rowSet; // rows whose height was given, not taken from the font
    std::vector<int> m_colX, m_rowY; // pixel offsets of each cell inside the border, unscrolled;
                                     // one more than cells, each step a cell and its grid line
    std::vector<int> m_colAlign, m_fixedAlign;
    int m_row = 0, m_col = 0;
    int m_rowSel = 0, m_colSel = 0;
    int m_topRow;
    bool m_highlight = true;
    bool m_wantVBar = false;
    QScrollBar* m_vbar = nullptr;
    KeyHook m_keyDownHook, m_keyUpHook;
    CharHook m_keyPressHook;
};

// While it lives, the grid's selection is its current cell alone, shown highlighted: the
// cell a pop-up menu, a question or a window opened from the grid acts on stands out.
// Afterwards the highlighting is as it was.
class GridCellLit {
public:
    explicit GridCellLit(Grid* grid) : m_grid(grid), m_was(grid->Highlight()) {
        grid->ReduceSelection();
        grid->SetHighlight(true);
    }
    ~GridCellLit() { m_grid->SetHighlight(m_was); }
    GridCellLit(const GridCellLit&) = delete;
    GridCellLit& operator=(const GridCellLit&) = delete;

private:
    Grid* m_grid;
    bool m_was;
};

} // namespace zkt
