// SPDX-License-Identifier: MIT
// The fed-feed grids of the main window: the amount typed in place over its cell, the
// moves between the cells and the two grids, the feed picker and the composition view,
// and the clearing and deleting of feeds by key and pop-up menu. Every change of the
// ration ends with the calculation and the result grids.
#include "ui/main/FrmMain.h"

#include "calc/ResultText.h"
#include "state/Numbers.h"
#include "state/Text.h"
#include "ui/dialogs/FrmFoodShow.h"
#include "ui/dialogs/FrmKyuyo.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace zkt {
namespace {

constexpr int kNumberCol = 0, kNameCol = 1, kAmountCol = 2;
constexpr int kLastRow = 9;

int SlotOf(int grid, int row) { return row + 1 + 10 * (grid - 1); }

bool IsDigit(int ch) { return ch >= '0' && ch <= '9'; }

// The editor takes 6 characters; of what they can hold, amounts under kAmountLimit (10000 kg)
// show whole in the amount cell ("9999.9"), and 10000 would show as "10000.0", which the cell
// cuts to "0000.0". A larger amount is refused rather than shown with its first digits missing.

void EmptySlot(KyuyoSlot& slot) {
    slot.Name.clear();
    slot.Value.fill(0);
}

float TypedAmount(const QString& text) { return static_cast<float>(NumericValue(StdStr(text))); }

void TellAmountLimit() {
    MsgBox(QStringLiteral("給与量は 10000 kg 未満で入力してください。"), kMbOk | kMbExclamation);
}

} // namespace

void FrmMain::ConnectKyuyoGrids() {
    for (int i = 1; i <= 2; ++i) {
        Grid* g = grdKyuyo[i];
        g->SetIndex(i);
        connect(g, &Grid::MouseDown, this,
                [this](int index, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { GrdKyuyoMouseDown(index, b, x, y); });
        connect(g, &Grid::DblClick, this, [this](int index) {
            CurGrid = index;
            OpenCell();
        });
        connect(g, &Grid::KeyDown, this, [this](int index, int& key, Qt::KeyboardModifiers) { GrdKyuyoKeyDown(index, key); });
        connect(g, &Grid::KeyPress, this, &FrmMain::GrdKyuyoKeyPress);
        connect(g, &Grid::KeyUp, this, [this](int, int& key, Qt::KeyboardModifiers) { GrdKyuyoKeyUp(key); });
    }
    txtKyuyo->SetCharFilter(TextBox::DigitOrPoint); // what a paste may bring in, too
    connect(txtKyuyo, &TextBox::GotFocus, this, &FrmMain::TxtKyuyoGotFocus);
    connect(txtKyuyo, &TextBox::LostFocus, this, &FrmMain::TxtKyuyoLostFocus);
    connect(txtKyuyo, &TextBox::KeyPress, this, &FrmMain::TxtKyuyoKeyPress);
    connect(txtKyuyo, &TextBox::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) { TxtKyuyoKeyDown(key); });

    connect(mnuSelect, &QAction::triggered, this, [this] { SelectRequested = true; });
    connect(mnuViewFood, &QAction::triggered, this, &FrmMain::MnuViewFoodClick);
    connect(mnuClear, &QAction::triggered, this, &FrmMain::MnuClearClick);
    connect(mnuDelete, &QAction::triggered, this, &FrmMain::MnuDeleteClick);
    connect(mnuAllClear, &QAction::triggered, this, &FrmMain::ClearAllFeeds);
}

void FrmMain::RefreshRation() { m_notifier.Recalculate({.feeds = true}); }

// The right button opens the pop-up menu for the current cell, wherever the pointer is (the
// grid leaves the current cell to the left button), and the picker after the menu when it
// was asked for.
void FrmMain::GrdKyuyoMouseDown(int index, Qt::MouseButton button, int x, int y) {
    CurGrid = index;
    Grid* g = grdKyuyo[index];
    GridCellLit lit(g);
    if (button == Qt::RightButton) {
        CurRow = g->Row();
        CurCol = g->Col();
        m_state.KyuyoNo = SlotOf(CurGrid, CurRow);
        const bool hasFeed = m_state.KyuyoTable[m_state.KyuyoNo].HasFeed();
        mnuViewFood->setEnabled(hasFeed);
        mnuDelete->setEnabled(hasFeed);
        R_menu->exec(g->mapToGlobal(QPoint(x, y)));
        if (SelectRequested) ShowPicker();
        RefreshRation();
        g->SetCell(CurRow, CurCol);
    }
    SelectRequested = false;
}

void FrmMain::OpenCell() {
    Grid* g = grdKyuyo[CurGrid];
    CurRow = g->Row();
    CurCol = g->Col();
    m_state.KyuyoNo = SlotOf(CurGrid, CurRow);
    const bool hasFeed = m_state.KyuyoTable[m_state.KyuyoNo].HasFeed();
    if (CurCol == kNameCol && hasFeed) {
        ShowFoodOfSlot();
    } else if (CurCol == kNumberCol) {
        ShowPicker(); // whether or not a feed was picked, the grids show the slot afresh
        RefreshRation();
    } else if (CurCol == kAmountCol && hasFeed) {
        OpenAmountEditor(CurRow);
    }
    g->SetCell(CurRow, CurCol);
}

void FrmMain::ShowPicker() {
    GridCellLit lit(grdKyuyo[CurGrid]);
    FrmKyuyo picker(m_state, this);
    picker.exec();
}

// The view shows the scratch slot, a copy of the slot of the cell.
void FrmMain::ShowFoodOfSlot() {
    GridCellLit lit(grdKyuyo[CurGrid]);
    m_state.KyuyoTable[0] = m_state.KyuyoTable[m_state.KyuyoNo];
    FrmFoodShow view(m_state, this);
    view.exec();
}

// The editor lies exactly over the amount cell, inside its grid lines.
void FrmMain::OpenAmountEditor(int row) {
    Grid* g = grdKyuyo[CurGrid];
    const QRect cell = g->CellRect(row, kAmountCol);
    txtKyuyo->setFont(g->font());
    txtKyuyo->setGeometry(QRect(g->geometry().topLeft() + cell.topLeft(), cell.size()));
    txtKyuyo->show();
    txtKyuyo->raise();
    txtKyuyo->setFocus();
}

void FrmMain::TxtKyuyoGotFocus() {
    Grid* g = grdKyuyo[CurGrid];
    CurRow = g->Row();
    CurCol = g->Col();
    EditGrid = CurGrid;
    EditCancelled = false;
    if (PendingKey) {
        txtKyuyo->SetText(*PendingKey);
        txtKyuyo->end(false);
    } else {
        const float amount = m_state.KyuyoTable[m_state.KyuyoNo].Value[Amount];
        txtKyuyo->SetText(amount == 0 ? QString() : QStr(PlainSingle(amount)));
        txtKyuyo->selectAll();
    }
    PendingKey.reset();
}

// Enter and Escape end the edit by giving the focus back to the grid; a point is taken
// only when the text would still hold one point at most (a point typed over a selected
// amount replaces it).
void FrmMain::TxtKyuyoKeyPress(int& ch) {
    if (ch == 13 || ch == 27) {
        if (ch == 27) EditCancelled = true;
        else if (RefusesAmount(txtKyuyo->text())) {
            ch = 0;
            return;
        }
        ch = 0;
        Grid* g = grdKyuyo[CurGrid];
        g->SetCell(CurRow, CurCol);
        g->setFocus();
        return;
    }
    if (IsDigit(ch) || ch == 8) return;
    if (ch == '.') {
        QString after = txtKyuyo->text();
        if (txtKyuyo->hasSelectedText()) after.remove(txtKyuyo->selectionStart(), txtKyuyo->selectedText().size());
        if (!after.contains(QLatin1Char('.'))) return;
    }
    ch = 0;
}

// The arrow keys that leave the cell store the amount first.
void FrmMain::TxtKyuyoKeyDown(int& key) {
    const QString text = txtKyuyo->text();
    const int caret = txtKyuyo->hasSelectedText() ? txtKyuyo->selectionStart() : txtKyuyo->cursorPosition();
    const bool leaves = key == Qt::Key_Up || key == Qt::Key_Down || (key == Qt::Key_Left && caret == 0) ||
                        (key == Qt::Key_Right && caret >= text.size());
    if (!leaves) return;
    if (RefusesAmount(text)) {
        key = 0;
        return;
    }
    const float amount = static_cast<float>(NumericValue(StdStr(text)));
    m_state.KyuyoTable[m_state.KyuyoNo].Value[Amount] = amount;
    txtKyuyo->SetText(QStr(PlainSingle(amount)));
    Grid* g = grdKyuyo[EditGrid];
    const int row = g->Row();
    if (key == Qt::Key_Up && row > 0) g->SetRow(row - 1);
    else if (key == Qt::Key_Down && row < kLastRow) g->SetRow(row + 1);
    else if (key == Qt::Key_Left) g->SetCol(kNameCol);
    key = 0;
    g->setFocus();
}

void FrmMain::TxtKyuyoLostFocus() {
    Grid* g = grdKyuyo[CurGrid];
    const int row = g->Row(), col = g->Col();
    // Left by a click elsewhere: the amount cannot be kept, and the refusal is said once the
    // click is over.
    if (!EditCancelled && TypedAmount(txtKyuyo->text()) >= kAmountLimit) {
        EditCancelled = true;
        QTimer::singleShot(0, this, [] { TellAmountLimit(); });
    }
    if (!EditCancelled) {
        KyuyoSlot& slot = m_state.KyuyoTable[m_state.KyuyoNo];
        slot.Value[Amount] = static_cast<float>(NumericValue(StdStr(txtKyuyo->text())));
        Grid* edited = grdKyuyo[EditGrid];
        edited->SetCell(CurRow, CurCol);
        edited->SetText(AmountCellText(m_state.KyuyoNo));
        if (slot.Value[Amount] > 0) m_state.SekkeiChanged = true;
    }
    m_notifier.Recalculate();
    txtKyuyo->SetText(QString());
    txtKyuyo->hide();
    g->SetCell(row, col);
}

// An amount too large to show is refused in the editor, which keeps it selected for mending.
bool FrmMain::RefusesAmount(const QString& text) {
    if (TypedAmount(text) < kAmountLimit) return false;
    TellAmountLimit();
    txtKyuyo->selectAll();
    return true;
}

// The amount as "#0.0#"; one that still does not fit (read from a design, or proposed by
// the optimiser) loses decimals before it could lose a leading digit, and one that cannot
// show whole at all shows as marks that no one takes for a number.
QString FrmMain::AmountCellText(int slot) const {
    const Grid* g = grdKyuyo[slot <= 10 ? 1 : 2];
    const int row = (slot - 1) % 10;
    const QString text = QStr(KyuyoAmountText(m_state, slot));
    if (text.isEmpty() || g->FitsCell(row, kAmountCol, text)) return text;
    const float amount = m_state.KyuyoTable[slot].Value[Amount];
    for (const char* pattern : {"#0.0", "0"}) {
        const QString shorter = QStr(FormatSingle(amount, pattern));
        if (g->FitsCell(row, kAmountCol, shorter)) return shorter;
    }
    QString marks = QStringLiteral("#");
    while (g->FitsCell(row, kAmountCol, marks + QLatin1Char('#'))) marks += QLatin1Char('#');
    return marks;
}

// The right arrow on the last column of the left grid goes on to the first column of the
// right one, and the left arrow back.
void FrmMain::GrdKyuyoKeyDown(int index, int& key) {
    CurGrid = index;
    CurRow = grdKyuyo[index]->Row();
    CurCol = grdKyuyo[index]->Col();
    Grid* to = nullptr;
    int col = 0;
    if (key == Qt::Key_Right && index == 1 && CurCol == kAmountCol) {
        to = grdKyuyo[2];
        col = kNumberCol;
    } else if (key == Qt::Key_Left && index == 2 && CurCol == kNumberCol) {
        to = grdKyuyo[1];
        col = kAmountCol;
    }
    if (!to) return;
    to->SetCell(CurRow, col);
    to->setFocus();
    key = 0;
}

// Enter opens the cell; a digit, a point or Backspace on the amount of a feed opens the
// editor with what was typed (Backspace: empty, as a spreadsheet does).
void FrmMain::GrdKyuyoKeyPress(int index, int& ch) {
    Grid* g = grdKyuyo[index];
    g->ReduceSelection();
    if (ch == 13) {
        ch = 0;
        if (g->Col() == kAmountCol) {
            OpenCell();
        } else {
            GridCellLit lit(g);
            OpenCell();
        }
        return;
    }
    if ((IsDigit(ch) || ch == '.' || ch == 8) && CurCol == kAmountCol) {
        if (m_state.KyuyoTable[SlotOf(CurGrid, CurRow)].HasFeed()) {
            PendingKey = ch == 8 ? QString() : QString(QChar(ch));
            ch = 0;
            OpenCell();
        }
        ch = 0;
    }
}

void FrmMain::GrdKyuyoKeyUp(int key) {
    m_state.KyuyoNo = SlotOf(CurGrid, CurRow);
    KyuyoSlot& slot = m_state.KyuyoTable[m_state.KyuyoNo];
    if (key != Qt::Key_Delete || !slot.HasFeed()) return;
    if (CurCol == kAmountCol) {
        slot.Value[Amount] = 0;
    } else if (AskDeleteSlot()) {
        EmptySlot(slot);
    }
    RefreshRation();
    grdKyuyo[CurGrid]->SetCell(CurRow, CurCol);
}

// "(07)  name": the slot and its feed, with the cell lit while the question stands.
bool FrmMain::AskDeleteSlot() {
    GridCellLit lit(grdKyuyo[CurGrid]);
    const int n = m_state.KyuyoNo;
    const QString title = QStringLiteral("(") + QStr(KyuyoNumberText(n)) + QStringLiteral(")  ") +
                          QStr(TrimBlanks(m_state.KyuyoTable[n].Name));
    return MsgBox(QStringLiteral("削除していいですか?"), kMbOkCancel | kMbQuestion, title) == kIdOk;
}

void FrmMain::MnuViewFoodClick() {
    if (m_state.KyuyoTable[m_state.KyuyoNo].HasFeed()) ShowFoodOfSlot();
    grdKyuyo[CurGrid]->SetCell(CurRow, CurCol);
}

// The amounts of the grid the menu was opened on; names and compositions stay.
void FrmMain::MnuClearClick() {
    bool clear = false;
    {
        GridCellLit lit(grdKyuyo[CurGrid]);
        const QString text = CurGrid == 1 ? QStringLiteral("左の表の給与量を全部０にします。")
                                          : QStringLiteral("右の表の給与量を全部０にします。");
        clear = MsgBox(text, kMbOkCancel | kMbQuestion, QStringLiteral("給与量クリア(L)")) == kIdOk;
    }
    if (clear) {
        const int first = m_state.KyuyoNo <= 10 ? 1 : 11;
        for (int n = first; n < first + 10; ++n) m_state.KyuyoTable[n].Value[Amount] = 0;
    }
    RefreshRation();
    grdKyuyo[CurGrid]->SetCell(CurRow, CurCol);
}

void FrmMain::MnuDeleteClick() {
    if (!m_state.KyuyoTable[m_state.KyuyoNo].HasFeed()) return;
    if (AskDeleteSlot()) EmptySlot(m_state.KyuyoTable[m_state.KyuyoNo]);
    RefreshRation();
    grdKyuyo[CurGrid]->SetCell(CurRow, CurCol);
}

void FrmMain::ClearAllFeeds() {
    if (MsgBox(QStringLiteral("給与飼料を全部削除します。"), kMbOkCancel | kMbQuestion, QStringLiteral("全削除")) != kIdOk)
        return;
    for (int n = 1; n <= kSlots; ++n) EmptySlot(m_state.KyuyoTable[n]);
    RefreshRation();
}

} // namespace zkt
