// SPDX-License-Identifier: MIT
#pragma once

#include <QTableWidget>

#include <vector>

namespace zkt {

// Alignment codes of a grid column.
enum GridAlignment : int { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

// A cell grid: rows and columns counted from 0, the first rows and columns optionally fixed
// (header cells in the button colour that cannot be selected), one current cell, sizes in
// twips. No headers of Qt's own, no scroll bars, no editing in the cells.
class Grid : public QTableWidget {
    Q_OBJECT
public:
    Grid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    bool IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    // The current cell; Text reads and writes it.
    int Row() const { return currentRow(); }
    int Col() const { return currentColumn(); }
    void SetRow(int row);
    void SetCol(int col);
    void SetCell(int row, int col);
    QString Text() const { return TextMatrix(Row(), Col()); }
    void SetText(const QString& text) { SetTextMatrix(Row(), Col(), text); }

    // Any cell directly.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    void SetColWidth(int col, double twips);
    double ColWidth(int col) const { return m_colTwips[col]; }
    void SetRowHeight(int row, double twips);
    double RowHeight(int row) const { return m_rowTwips[row]; }

    // Alignment of the ordinary cells and of the fixed cells of a column.
    void SetColAlignment(int col, int alignment);
    void SetFixedAlignment(int col, int alignment);
    int ColAlignment(int col) const { return m_colAlign[col]; }
    int FixedAlignment(int col) const { return m_fixedAlign[col]; }

    // Offsets of a column and a row inside the grid's border, in twips.
    double ColPos(int col) const;
    double RowPos(int row) const;

    // The outer size of the grid, border included.
    void SetSizeTwips(double width, double height);

    // Whether the selected cells are shown highlighted.
    void SetHighlight(bool on);
    bool Highlight() const { return m_highlight; }

protected:
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void ApplyAlignment(int row, int col);
    double DefaultRowTwips() const;
    bool PressOnFixedCell(const QPoint& pos) const;

    int m_fixedRows;
    int m_fixedCols;
    std::vector<double> m_colTwips;
    std::vector<double> m_rowTwips;
    std::vector<bool> m_rowSet; // rows whose height was given, not taken from the font
    std::vector<int> m_colAlign;
    std::vector<int> m_fixedAlign;
    bool m_highlight = true;
};

} // namespace zkt
