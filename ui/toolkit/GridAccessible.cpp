// SPDX-License-Identifier: MIT
#include "ui/toolkit/GridAccessible.h"

#include "ui/toolkit/Grid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace zkt {
namespace {

// Presents a Grid to assistive tools through Qt's accessibility interfaces, as a table with one
// child per cell. Once the factory is installed, Qt calls it for a grid and gets a table, which
// makes a cell interface when one is first asked for and keeps its id for later requests. A cell
// stores only its grid and position and reads text, state and place live from the grid, so no copy
// has to be refreshed. Calls run both ways: cells find their table by querying Qt for the grid's
// interface, and header lookups go from a cell back through that table.
class GridTable;

// One cell. Cells are no objects of their own, so the table keeps their interfaces and
// hands out the same one each time, as assistive tools expect.
class GridCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCell(Grid* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

    bool isValid() const override { return !m_grid.isNull(); }
    QObject* object() const override { return nullptr; }
    // With no QObject behind a cell, the window has to come from the grid's top-level widget; its
    // handle is null until the native window exists.
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!m_grid || t != QAccessible::Name) return {};
        return m_grid->TextMatrix(m_row, m_col);
    }
    void setText(QAccessible::Text, const QString&) override {}

    // A cell scrolled out of view has no place on the screen.
    QRect rect() const override {
        if (!m_grid || !m_grid->CellVisible(m_row, m_col)) return {};
        // A cell partly past the border or under the scroll bar reports only the part that shows.
        const QRect r = m_grid->CellRect(m_row, m_col).intersected(m_grid->Inside());
        return QRect(m_grid->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override {
        // Rows are tested first, so a corner cell counts as a column header. With one fixed row
        // and one fixed column, (0,0) is a ColumnHeader, (3,0) a RowHeader and (3,2) a Cell.
        if (m_grid && m_row < m_grid->FixedRows()) return QAccessible::ColumnHeader;
        if (m_grid && m_col < m_grid->FixedCols()) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!m_grid) {
            s.invalid = true;
            return s;
        }
        const bool current = m_grid->Row() == m_row && m_grid->Col() == m_col;
        s.readOnly = true;
        s.focusable = !m_grid->IsFixed(m_row, m_col);
        s.selectable = s.focusable;
        s.focused = current && m_grid->hasFocus();
        // The selection rectangle can cover fixed cells; masking with selectable keeps this in
        // step with selectedCells, which skips them.
        s.selected = m_grid->IsSelected(m_row, m_col) && s.selectable;
        s.offscreen = !m_grid->CellVisible(m_row, m_col);
        s.invisible = !m_grid->isVisible() || s.offscreen;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast shifts the pointer to the second base class; a plain `this` turned into void*
        // would carry the wrong address.
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_col; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<Grid> m_grid;
    int m_row, m_col;
};

class GridTable final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(Grid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // Qt's registry owns the cell interfaces, so they are deleted by id, which also drops their
    // registration.
    ~GridTable() override {
        for (QAccessible::Id id : std::as_const(m_cells)) QAccessible::deleteAccessibleInterface(id);
    }

    // The cast holds because GridFactory makes this table only for a zkt::Grid.
    Grid* grid() const { return static_cast<Grid*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return grid()->Rows() * grid()->Cols(); }
    QAccessibleInterface* child(int i) const override {
        // This also guards the division below: a grid without columns has no children and returns
        // here. Children are numbered row by row, so with 5 columns child 13 is row 2, column 3.
        if (i < 0 || i >= childCount()) return nullptr;
        return cellAt(i / grid()->Cols(), i % grid()->Cols());
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        const auto* cell = c ? const_cast<QAccessibleInterface*>(c)->tableCellInterface() : nullptr;
        // The inverse of child(). Comparing parents turns away cells of another grid, whose row
        // and column would otherwise give a plausible but wrong index.
        if (!cell || c->parent() != this) return -1;
        return cell->rowIndex() * grid()->Cols() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        int r, c;
        if (!grid()->CellAt(grid()->mapFromGlobal(QPoint(x, y)), r, c)) return nullptr;
        return cellAt(r, c);
    }
    QAccessibleInterface* focusChild() const override {
        return grid()->hasFocus() ? cellAt(grid()->Row(), grid()->Col()) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int col) const override {
        if (row < 0 || row >= grid()->Rows() || col < 0 || col >= grid()->Cols()) return nullptr;
        // The key equals the child index, so it depends on the column count: were that to change,
        // cached keys would lead to the wrong cells.
        const int key = row * grid()->Cols() + col;
        auto it = m_cells.constFind(key);
        if (it != m_cells.constEnd()) return QAccessible::accessibleInterface(*it);
        auto* cell = new GridCell(grid(), row, col);
        // Registering hands the cell to Qt and yields the id that finds it again.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        const Grid* g = grid();
        // Both ends are inclusive, so a lone current cell counts as one. Rows 0 to 2 and columns 1
        // to 2 with one fixed row and one fixed column give 4 cells, as row 0 is left out.
        for (int r = g->SelStartRow(); r <= g->SelEndRow(); ++r)
            for (int c = g->SelStartCol(); c <= g->SelEndCol(); ++c)
                if (!g->IsFixed(r, c)) out << cellAt(r, c);
        return out;
    }
    QString columnDescription(int col) const override {
        // Only the first fixed row supplies the description, even when there are several.
        return grid()->FixedRows() > 0 ? grid()->TextMatrix(0, col).trimmed() : QString();
    }
    QString rowDescription(int row) const override {
        return grid()->FixedCols() > 0 ? grid()->TextMatrix(row, 0).trimmed() : QString();
    }
    // Selection is reported by cell only: whole rows and columns count as unselected even when all
    // their cells are selected, and requests to select them are refused.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->Cols(); }
    int rowCount() const override { return grid()->Rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Mutable because the const cellAt fills it on demand.
    mutable QHash<int, QAccessible::Id> m_cells;
};

// The fixed cells heading a cell's column (columns true) or its row.
QList<QAccessibleInterface*> HeaderCells(Grid* grid, int row, int col, bool columns) {
    QList<QAccessibleInterface*> out;
    const int fixed = columns ? grid->FixedRows() : grid->FixedCols();
    // A header has no headers of its own kind: a cell in a fixed row gets no column headers,
    // though it may still have row headers.
    if ((columns ? row : col) < fixed) return out;
    auto* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    // Listed from the outer edge inwards. With 2 fixed rows and 1 fixed column, cell (4,2) has
    // column headers (0,2) and (1,2), and row header (4,0).
    for (int i = 0; i < fixed; ++i) out << (columns ? table->cellAt(i, col) : table->cellAt(row, i));
    return out;
}

QList<QAccessibleInterface*> GridCell::columnHeaderCells() const {
    return m_grid ? HeaderCells(m_grid.data(), m_row, m_col, true) : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> GridCell::rowHeaderCells() const {
    return m_grid ? HeaderCells(m_grid.data(), m_row, m_col, false) : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
    // The name must include the namespace, as Qt's meta-object reports it. Returning null for
    // other objects lets Qt go on to its other factories.
    if (className == QLatin1String("zkt::Grid") && object && object->isWidgetType())
        return new GridTable(static_cast<Grid*>(object));
    return nullptr;
}

} // namespace

void InstallGridAccessibility() {
    // The static's initialiser runs once, so later calls do nothing; the comma supplies a value
    // because installFactory returns void.
    static const bool installed = (QAccessible::installFactory(GridFactory), true);
    (void)installed;
}

} // namespace zkt
