// SPDX-License-Identifier: MIT
#include "ui/toolkit/CellEditor.h"

#include "ui/toolkit/Grid.h"
#include "ui/toolkit/TextBox.h"

#include <utility>

namespace zkt {

// Runs one edit at a time in a borrowed text box, with m_grid doubling as the open flag. Open
// places and fills the box; the key hooks and the loss of focus all lead to End, which checks and
// stores the text, and then to Close, which gives the focus back and reports the end. A hook
// returning true keeps the key from the box.
CellEditor::CellEditor(TextBox* box) : QObject(box), m_box(box) {
    box->hide();
    box->SetKeyDownHook([this](int key, Qt::KeyboardModifiers) { return KeyDown(key); });
    box->SetKeyPressHook([this](int ch) { return KeyPress(ch); });
    connect(box, &TextBox::LostFocus, this, [this] { End(EditEnd::FocusLost); });
}

void CellEditor::SetNumberEntry(int maxLength) {
    m_number = true;
    m_box->setFrame(false);
    m_box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_box->SetMaxLength(maxLength);
    m_box->SetCharFilter(TextBox::DigitOrPoint); // what a paste may bring in, too
}

QRect CellEditor::OverCell(const Grid* grid, int row, int col) {
    const QRect cell = grid->CellRect(row, col);
    // CellRect counts from the grid's corner, so the grid's own position is added to reach its
    // parent's coordinates.
    return QRect(grid->geometry().topLeft() + cell.topLeft(), cell.size());
}

void CellEditor::PlaceOver(QWidget* control, const Grid* grid, int row, int col) {
    control->setFont(grid->font());
    control->setGeometry(OverCell(grid, row, col));
}

void CellEditor::Open(Grid* grid, int row, int col, const QString& text, std::optional<QString> typed) {
    m_grid = grid;
    m_row = row;
    m_col = col;
    m_box->SetText(typed ? *typed : text);
    PlaceOver(m_box, grid, row, col);
    m_box->show();
    m_box->raise();
    m_box->setFocus();
    // A typed first key must not be selected, or the second key would replace it.
    if (typed) m_box->end(false);
    else m_box->selectAll();
}

bool CellEditor::End(EditEnd how) {
    if (!IsOpen()) return true;
    const QString text = m_box->text();
    const bool storing = how != EditEnd::Cancel;
    if (storing && m_check && !m_check(text, how)) {
        if (how != EditEnd::FocusLost) {
            m_box->selectAll(); // for mending
            return false;
        }
        // The focus has already gone, so the refused text is dropped and the end reported as not
        // stored.
        Close(how, false);
        return false;
    }
    // Stores before Close, which clears m_grid.
    if (storing && m_store) m_store(m_grid, m_row, m_col, text);
    Close(how, storing);
    return true;
}

void CellEditor::Close(EditEnd how, bool stored) {
    // Closed from here on: the focus leaving the box below ends nothing more.
    Grid* grid = std::exchange(m_grid, nullptr);
    // After a loss of focus the grid's current cell and the focus stay where the user's click or
    // Tab put them.
    if (how != EditEnd::FocusLost) {
        grid->SetCell(m_row, m_col);
        switch (how) {
        case EditEnd::MoveUp: grid->MoveCurrent(-1, 0); break;
        case EditEnd::MoveDown: grid->MoveCurrent(1, 0); break;
        case EditEnd::MoveLeft: grid->MoveCurrent(0, -1); break;
        case EditEnd::MoveRight: grid->MoveCurrent(0, 1); break;
        default: break;
        }
        grid->setFocus();
    }
    m_box->hide();
    // Comes last, when the members are no longer needed, so the callback may open the next cell.
    if (m_ended) m_ended(how, stored);
}

// The arrow keys leave the cell from the text's ends only: within it they move the caret.
bool CellEditor::KeyDown(int key) {
    if (!IsOpen()) return false;
    // A selection counts from its start: with "123" wholly selected the caret is 0, so Left leaves
    // the cell at once while Right goes to the box.
    const int caret = m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
    switch (key) {
    case Qt::Key_Up: End(EditEnd::MoveUp); return true;
    case Qt::Key_Down: End(EditEnd::MoveDown); return true;
    case Qt::Key_Left:
        if (caret != 0) return false;
        End(EditEnd::MoveLeft);
        return true;
    case Qt::Key_Right:
        if (caret < m_box->text().size()) return false;
        End(EditEnd::MoveRight);
        return true;
    default: return false;
    }
}

bool CellEditor::KeyPress(int ch) {
    if (!IsOpen()) return false;
    if (ch == 27 || ch == 13) {
        End(ch == 27 ? EditEnd::Cancel : EditEnd::Commit);
        return true;
    }
    if (!m_number || (ch >= '0' && ch <= '9') || ch == 8) return false;
    if (ch != '.') return true;
    // Tests the text as it will be once the selection is replaced: "1.5" with ".5" selected leaves
    // "1", so the point is let through.
    QString after = m_box->text();
    if (m_box->hasSelectedText()) after.remove(m_box->selectionStart(), m_box->selectedText().size());
    return after.contains(QLatin1Char('.'));
}

} // namespace zkt
