// SPDX-License-Identifier: MIT
#include "ui/main/KyuyoPanel.h"

#include "calc/ResultText.h"
#include "state/AppState.h"
#include "state/Numbers.h"
#include "state/Ration.h"
#include "state/Text.h"
#include "ui/dialogs/FrmFoodShow.h"
#include "ui/dialogs/FrmKyuyo.h"
#include "ui/main/MainLayout.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <utility>

namespace zkt {
namespace {

constexpr int kNumberCol = 0, kNameCol = 1, kAmountCol = 2;

bool IsDigit(int ch) { return ch >= '0' && ch <= '9'; }

// The editor takes 6 characters; of what they can hold, amounts under kAmountLimit (10000 kg)
// show whole in the amount cell ("9999.9"), and 10000 would show as "10000.0", which the cell
// cuts to "0000.0". A larger amount is refused rather than shown with its first digits missing.
float TypedAmount(const QString& text) { return static_cast<float>(NumericValue(StdStr(text))); }

void TellAmountLimit() {
    MsgBox(QStringLiteral("給与量は 10000 kg 未満で入力してください。"), kMbOk | kMbExclamation);
}

} // namespace

KyuyoPanel::KyuyoPanel(AppState& state, StateNotifier& notifier, QWidget* window, QWidget* client)
    : QObject(window), m_state(state), m_notifier(notifier), m_window(window) {
    setObjectName(QStringLiteral("KyuyoPanel"));
    grdKyuyo[1] = MakeMainGrid(client, QStringLiteral("grdKyuyo(1)"), QStringLiteral("基礎飼料"), 10, 3, 0, 0, 9, 120, 2880);
    grdKyuyo[2] = MakeMainGrid(client, QStringLiteral("grdKyuyo(2)"), QStringLiteral("生産飼料"), 10, 3, 0, 0, 9, 4440, 2880);

    txtKyuyo = new TextBox(client);
    txtKyuyo->setObjectName(QStringLiteral("txtKyuyo"));
    txtKyuyo->setAccessibleName(QStringLiteral("給与量"));
    m_editor = new CellEditor(txtKyuyo);
    m_editor->SetNumberEntry(6);
    // A refused amount keeps the editor open for mending; left by a click elsewhere it cannot
    // stay, and the refusal is said once the click is over.
    m_editor->SetCheck([this](const QString& text, EditEnd how) { return AmountFits(text, how == EditEnd::FocusLost); });
    m_editor->SetStore([this](Grid* g, int row, int, const QString& text) { StoreAmount(g, row, text); });
    // Stored or not, the ration is calculated afresh.
    m_editor->SetEnded([this](EditEnd, bool) {
        m_notifier.Recalculate();
        txtKyuyo->SetText(QString());
    });
    ConnectGrids();
    connect(&m_notifier, &StateNotifier::FeedsChanged, this, &KyuyoPanel::ShowKyuyo);
}

void KyuyoPanel::CreatePopupMenu(const std::function<void()>& beforeCommand) {
    R_menu = new QMenu(QStringLiteral("給与飼料操作"), m_window);
    R_menu->setObjectName(QStringLiteral("R_menu"));
    const auto item = [&](const char* name, const QString& caption) {
        QAction* a = R_menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, m_window, beforeCommand);
        return a;
    };
    mnuSelect = item("mnuSelect", QStringLiteral("飼料選択"));
    mnuViewFood = item("mnuViewFood", QStringLiteral("成分表示"));
    R_menu->addSeparator();
    mnuClear = item("mnuClear", QStringLiteral("給与量ｸﾘｱ"));
    mnuDelete = item("mnuDelete", QStringLiteral("飼料削除"));
    mnuAllClear = item("mnuAllClear", QStringLiteral("全部削除"));

    connect(mnuSelect, &QAction::triggered, this, [this] { SelectRequested = true; });
    connect(mnuViewFood, &QAction::triggered, this, &KyuyoPanel::MnuViewFoodClick);
    connect(mnuClear, &QAction::triggered, this, &KyuyoPanel::MnuClearClick);
    connect(mnuDelete, &QAction::triggered, this, &KyuyoPanel::MnuDeleteClick);
    connect(mnuAllClear, &QAction::triggered, this, &KyuyoPanel::ClearAllFeeds);
}

void KyuyoPanel::Reset() {
    R_menu->menuAction()->setVisible(false);
    SelectRequested = false;
}

void KyuyoPanel::LayOut() {
    const int px = TwipsPerPixelX(), py = TwipsPerPixelY();
    for (int g = 1; g <= 2; ++g) {
        Grid* k = grdKyuyo[g];
        for (int r = 0; r < kGridRows; ++r) k->SetRowHeight(r, 240);
        k->SetSizeTwips(4108 + 4 * px, kGridRows * k->RowHeight(0) + 11 * py + 8);
        k->SetColAlignment(kAmountCol, kAlignRight);
        k->SetColWidth(kNumberCol, 300);
        k->SetColWidth(kNameCol, 3200);
        k->SetColWidth(kAmountCol, 600);
        for (int r = 0; r < kGridRows; ++r) k->SetTextMatrix(r, kNumberCol, QStr(KyuyoNumberText(SlotOfCell(g, r))));
        k->SetCell(0, 0);
    }
}

void KyuyoPanel::ShowKyuyo() {
    for (int n = 1; n <= kSlots; ++n) {
        const SlotCell cell = CellOfSlot(n);
        Grid* g = grdKyuyo[cell.Grid];
        g->SetTextMatrix(cell.Row, kNameCol, QStr(KyuyoNameText(m_state, n)));
        g->SetTextMatrix(cell.Row, kAmountCol, AmountCellText(n));
    }
    grdKyuyo[1]->SetCell(0, 0);
    grdKyuyo[2]->SetCell(0, 0);
}

void KyuyoPanel::ConnectGrids() {
    for (int i = 1; i <= 2; ++i) {
        Grid* g = grdKyuyo[i];
        g->SetIndex(i);
        connect(g, &Grid::MouseDown, this,
                [this](int index, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { GrdKyuyoMouseDown(index, b, x, y); });
        connect(g, &Grid::DblClick, this, [this](int index) {
            CurGrid = index;
            OpenCell();
        });
        g->SetKeyDownHook([this, i](int key, Qt::KeyboardModifiers) { return GrdKyuyoKeyDown(i, key); });
        g->SetKeyPressHook([this, i](int ch) { return GrdKyuyoKeyPress(i, ch); });
        g->SetKeyUpHook([this](int key, Qt::KeyboardModifiers) {
            GrdKyuyoKeyUp(key);
            return false;
        });
    }
}

void KyuyoPanel::RefreshRation() { m_notifier.Recalculate({.feeds = true}); }

// The right button opens the pop-up menu for the current cell, wherever the pointer is (the
// grid leaves the current cell to the left button), and the picker after the menu when it
// was asked for.
void KyuyoPanel::GrdKyuyoMouseDown(int index, Qt::MouseButton button, int x, int y) {
    CurGrid = index;
    Grid* g = grdKyuyo[index];
    GridCellLit lit(g);
    if (button == Qt::RightButton) {
        CurRow = g->Row();
        CurCol = g->Col();
        m_state.KyuyoNo = SlotOfCell(CurGrid, CurRow);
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

void KyuyoPanel::OpenCell() {
    Grid* g = grdKyuyo[CurGrid];
    CurRow = g->Row();
    CurCol = g->Col();
    m_state.KyuyoNo = SlotOfCell(CurGrid, CurRow);
    const bool hasFeed = m_state.KyuyoTable[m_state.KyuyoNo].HasFeed();
    if (CurCol == kNameCol && hasFeed) {
        ShowFoodOfSlot();
    } else if (CurCol == kNumberCol) {
        ShowPicker(); // whether or not a feed was picked, the grids show the slot afresh
        RefreshRation();
    } else if (CurCol == kAmountCol && hasFeed) {
        OpenAmountEditor();
    }
    g->SetCell(CurRow, CurCol);
}

void KyuyoPanel::ShowPicker() {
    GridCellLit lit(grdKyuyo[CurGrid]);
    FrmKyuyo picker(m_state, m_window);
    picker.exec();
}

// The view shows the scratch slot, a copy of the slot of the cell.
void KyuyoPanel::ShowFoodOfSlot() {
    GridCellLit lit(grdKyuyo[CurGrid]);
    m_state.KyuyoTable[0] = m_state.KyuyoTable[m_state.KyuyoNo];
    FrmFoodShow view(m_state, m_window);
    view.exec();
}

// The editor opens on the slot's amount wholly selected, or on the key that opened it.
void KyuyoPanel::OpenAmountEditor() {
    Grid* g = grdKyuyo[CurGrid];
    const float amount = m_state.KyuyoTable[m_state.KyuyoNo].Value[Amount];
    m_editor->Open(g, g->Row(), kAmountCol, amount == 0 ? QString() : QStr(PlainSingle(amount)),
                   std::exchange(PendingKey, std::nullopt));
}

// An amount too large to show is refused: at once in the editor, which keeps it selected for
// mending, or after the click that took the focus away.
bool KyuyoPanel::AmountFits(const QString& text, bool clickedAway) {
    if (TypedAmount(text) < kAmountLimit) return true;
    if (clickedAway) QTimer::singleShot(0, this, [] { TellAmountLimit(); });
    else TellAmountLimit();
    return false;
}

void KyuyoPanel::StoreAmount(Grid* grid, int row, const QString& text) {
    KyuyoSlot& slot = m_state.KyuyoTable[m_state.KyuyoNo];
    slot.Value[Amount] = TypedAmount(text);
    grid->SetTextMatrix(row, kAmountCol, AmountCellText(m_state.KyuyoNo));
    if (slot.Value[Amount] > 0) m_state.SekkeiChanged = true;
}

// The amount as "#0.0#"; one that still does not fit (read from a design, or proposed by
// the optimiser) loses decimals before it could lose a leading digit, and one that cannot
// show whole at all shows as marks that no one takes for a number.
QString KyuyoPanel::AmountCellText(int slot) const {
    const SlotCell cell = CellOfSlot(slot);
    const Grid* g = grdKyuyo[cell.Grid];
    const QString text = QStr(KyuyoAmountText(m_state, slot));
    if (text.isEmpty() || g->FitsCell(cell.Row, kAmountCol, text)) return text;
    const float amount = m_state.KyuyoTable[slot].Value[Amount];
    for (const char* pattern : {"#0.0", "0"}) {
        const QString shorter = QStr(FormatSingle(amount, pattern));
        if (g->FitsCell(cell.Row, kAmountCol, shorter)) return shorter;
    }
    QString marks = QStringLiteral("#");
    while (g->FitsCell(cell.Row, kAmountCol, marks + QLatin1Char('#'))) marks += QLatin1Char('#');
    return marks;
}

// The right arrow on the last column of the left grid goes on to the first column of the
// right one, and the left arrow back.
bool KyuyoPanel::GrdKyuyoKeyDown(int index, int key) {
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
    if (!to) return false;
    to->SetCell(CurRow, col);
    to->setFocus();
    return true;
}

// Enter opens the cell; a digit, a point or Backspace on the amount of a feed opens the
// editor with what was typed (Backspace: empty, as a spreadsheet does).
bool KyuyoPanel::GrdKyuyoKeyPress(int index, int ch) {
    Grid* g = grdKyuyo[index];
    g->ReduceSelection();
    if (ch == 13) {
        if (g->Col() == kAmountCol) {
            OpenCell();
        } else {
            GridCellLit lit(g);
            OpenCell();
        }
        return true;
    }
    if (!((IsDigit(ch) || ch == '.' || ch == 8) && CurCol == kAmountCol)) return false;
    if (m_state.KyuyoTable[SlotOfCell(CurGrid, CurRow)].HasFeed()) {
        PendingKey = ch == 8 ? QString() : QString(QChar(ch));
        OpenCell();
    }
    return true;
}

void KyuyoPanel::GrdKyuyoKeyUp(int key) {
    m_state.KyuyoNo = SlotOfCell(CurGrid, CurRow);
    KyuyoSlot& slot = m_state.KyuyoTable[m_state.KyuyoNo];
    if (key != Qt::Key_Delete || !slot.HasFeed()) return;
    if (CurCol == kAmountCol) {
        slot.Value[Amount] = 0;
    } else if (AskDeleteSlot()) {
        EmptySlot(m_state, m_state.KyuyoNo);
    }
    RefreshRation();
    grdKyuyo[CurGrid]->SetCell(CurRow, CurCol);
}

// "(07)  name": the slot and its feed, with the cell lit while the question stands.
bool KyuyoPanel::AskDeleteSlot() {
    GridCellLit lit(grdKyuyo[CurGrid]);
    const int n = m_state.KyuyoNo;
    const QString title = QStringLiteral("(") + QStr(KyuyoNumberText(n)) + QStringLiteral(")  ") +
                          QStr(TrimBlanks(m_state.KyuyoTable[n].Name));
    return MsgBox(QStringLiteral("削除していいですか?"), kMbOkCancel | kMbQuestion, title) == kIdOk;
}

void KyuyoPanel::MnuViewFoodClick() {
    if (m_state.KyuyoTable[m_state.KyuyoNo].HasFeed()) ShowFoodOfSlot();
    grdKyuyo[CurGrid]->SetCell(CurRow, CurCol);
}

// The amounts of the grid the menu was opened on; names and compositions stay.
void KyuyoPanel::MnuClearClick() {
    bool clear = false;
    {
        GridCellLit lit(grdKyuyo[CurGrid]);
        const QString text = CurGrid == 1 ? QStringLiteral("左の表の給与量を全部０にします。")
                                          : QStringLiteral("右の表の給与量を全部０にします。");
        clear = MsgBox(text, kMbOkCancel | kMbQuestion, QStringLiteral("給与量クリア(L)")) == kIdOk;
    }
    if (clear) {
        const int grid = CellOfSlot(m_state.KyuyoNo).Grid;
        for (int r = 0; r < kGridRows; ++r) m_state.KyuyoTable[SlotOfCell(grid, r)].Value[Amount] = 0;
    }
    RefreshRation();
    grdKyuyo[CurGrid]->SetCell(CurRow, CurCol);
}

void KyuyoPanel::MnuDeleteClick() {
    if (!m_state.KyuyoTable[m_state.KyuyoNo].HasFeed()) return;
    if (AskDeleteSlot()) EmptySlot(m_state, m_state.KyuyoNo);
    RefreshRation();
    grdKyuyo[CurGrid]->SetCell(CurRow, CurCol);
}

void KyuyoPanel::ClearAllFeeds() {
    if (MsgBox(QStringLiteral("給与飼料を全部削除します。"), kMbOkCancel | kMbQuestion, QStringLiteral("全削除")) != kIdOk)
        return;
    for (int n = 1; n <= kSlots; ++n) EmptySlot(m_state, n);
    RefreshRation();
}

} // namespace zkt
