// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace zkt {

// Alignment codes of a grid column.
enum GridAlignment : int { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

// A cell grid: rows and columns counted from 0, the first rows and columns optionally fixed
// (header cells in the button colour that cannot be selected), one current cell, sizes in
// twips. Cells are separated by one-pixel grid lines and the whole is framed by a one-pixel
// border; a column's width is that of the cell alone. Read-only cells; no scroll bars. It
// paints its cells itself: an item view costs more to build than the whole of the rest of
// the main window. Screen readers see it as a table of cells (GridAccessible).
class Grid : public QWidget {
    Q_OBJECT
public:
    Grid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    bool IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    // The current cell; Text reads and writes it. Code may make a fixed cell current.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void SetRow(int row) { SetCell(row, m_col); }
    void SetCol(int col) { SetCell(m_row, col); }
    void SetCell(int row, int col);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString& text) { SetTextMatrix(m_row, m_col, text); }

    // Any cell directly.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    void SetColWidth(int col, double twips);
    double ColWidth(int col) const { return m_colTwips[col]; }
    void SetRowHeight(int row, double twips);
    double RowHeight(int row) const { return m_rowTwips[row]; }

    // Alignment of the ordinary cells and of the fixed cells of a column.
    void SetColAlignment(int col, int alignment) { m_colAlign[col] = alignment; update(); }
    void SetFixedAlignment(int col, int alignment) { m_fixedAlign[col] = alignment; update(); }
    int ColAlignment(int col) const { return m_colAlign[col]; }
    int FixedAlignment(int col) const { return m_fixedAlign[col]; }

    // Offsets of a column and a row inside the grid's border, in twips.
    double ColPos(int col) const { return m_colX[col] * m_tppX; }
    double RowPos(int row) const { return m_rowY[row] * m_tppY; }
    // A cell in pixels, relative to the grid, without its grid lines; and the area inside
    // the border.
    QRect CellRect(int row, int col) const;
    QRect Inside() const { return rect().adjusted(1, 1, -1, -1); }
    // The cell under a point (a cell's grid lines count as the cell's), or false.
    bool CellAt(const QPoint& p, int& row, int& col) const;

    // The outer size of the grid, border included. When it leaves room beyond the last
    // column or row, that column or row takes it, so no empty strip shows.
    void SetSizeTwips(double width, double height);

    // Whether the current cell is shown highlighted.
    void SetHighlight(bool on);
    bool Highlight() const { return m_highlight; }

    QSize sizeHint() const override { return size(); }

signals:
    void CurrentCellChanged(int row, int col);
    void CellDoubleClicked(int row, int col);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void Relayout();
    double DefaultRowTwips() const;
    void UpdateCell(int row, int col);
    // Tells screen readers about the current cell or a changed text.
    void AnnounceFocus() const;
    void AnnounceText(int row, int col) const;

    int m_rows, m_cols, m_fixedRows, m_fixedCols;
    int m_tppX, m_tppY;
    std::vector<QString> m_cells;
    std::vector<double> m_colTwips, m_rowTwips;
    std::vector<bool> m_rowSet; // rows whose height was given, not taken from the font
    std::vector<int> m_colX, m_rowY; // pixel offsets of each cell inside the border; one more
                                     // than cells, each step a cell and its grid line
    std::vector<int> m_colAlign, m_fixedAlign;
    int m_row = 0, m_col = 0;
    bool m_highlight = true;
};

} // namespace zkt
