// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zkt {

class Grid;
class TextBox;

// How an edit in place ends, as an item delegate's editor closes.
enum class EditEnd {
    Commit,    // Enter: checked; a refused text keeps the editor open
    Cancel,    // Escape: nothing is stored
    MoveUp,    // an arrow key leaving the text: checked and stored as Enter is, then the
    MoveDown,  // current cell moves one cell that way
    MoveLeft,
    MoveRight,
    FocusLost, // a click elsewhere, Tab, or the window closing: the editor cannot stay, so a
               // refused text is dropped
};

// One editor in place over a grid's cell: the window's text box laid exactly over the cell,
// inside its grid lines, in the grid's font. It opens on a cell with the cell's value wholly
// selected, or with the first key the user typed on the grid; Enter, Escape, the arrow keys
// that leave the text and the loss of the focus end it. The window checks the text (its
// check shows the window's own message when it refuses), stores it, and hears of every end.
// Enter, Escape and the arrows end the edit with the focus back on the grid and its current
// cell on the edited one, or moved from it.
//
// The box belongs to the window, which names it and gives it its accessible name; it must
// share the grid's parent. The editor is the box's child and goes with it.
class CellEditor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CellEditor)
public:
    explicit CellEditor(TextBox* box);

    // A borderless, right-aligned box for a number: digits and at most one point (a point
    // typed over a selection that holds the only one replaces it), at most `maxLength`
    // characters typed.
    void SetNumberEntry(int maxLength);

    // Whether `text` may be stored when the edit ends as `how` (never asked for Cancel).
    using Check = std::function<bool(const QString& text, EditEnd how)>;
    void SetCheck(Check check) { m_check = std::move(check); }
    // Stores the text of an edit that ended otherwise than by Cancel and was not refused.
    using Store = std::function<void(Grid* grid, int row, int col, const QString& text)>;
    void SetStore(Store store) { m_store = std::move(store); }
    // After every end, stored or not, once the box is hidden.
    using Ended = std::function<void(EditEnd how, bool stored)>;
    void SetEnded(Ended ended) { m_ended = std::move(ended); }

    // Opens the box over the cell with `text` wholly selected, so that typing replaces it;
    // or with `typed` (the first key's text, possibly empty) and the caret after it.
    void Open(Grid* grid, int row, int col, const QString& text, std::optional<QString> typed = std::nullopt);
    // Ends the edit; false when the check refused it (the editor then stays open, its text
    // selected, unless the focus is lost).
    bool End(EditEnd how);

    bool IsOpen() const { return m_grid != nullptr; }
    Grid* EditedGrid() const { return m_grid; }
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    TextBox* Box() const { return m_box; }

    // Where a control lies exactly over a cell inside its grid lines, in the coordinates of
    // the grid's parent; and a control placed there in the grid's font.
    static QRect OverCell(const Grid* grid, int row, int col);
    static void PlaceOver(QWidget* control, const Grid* grid, int row, int col);

private:
    bool KeyDown(int key);
    bool KeyPress(int ch);
    void Close(EditEnd how, bool stored);

    TextBox* m_box;
    bool m_number = false;
    Grid* m_grid = nullptr; // while open
    int m_row = 0, m_col = 0;
    Check m_check;
    Store m_store;
    Ended m_ended;
};

} // namespace zkt
