// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace zkt {

struct AppState;
class CellEditor;
class Grid;
class StateNotifier;
class TextBox;

// The main window's two fed-feed grids (slots 1..10 and 11..20): the amount typed in place
// over its cell, the moves between the cells and the two grids, the feed picker and the
// composition view, and the clearing and deleting of feeds by key and pop-up menu. Every
// change of the ration is told to the notifier. Its controls are the window's: the grids
// and the amount box on the window's client area, the pop-up menu on the window.
class KyuyoPanel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KyuyoPanel)
public:
    // Makes the grids and the amount box on `client` (the window's tab order goes on
    // through them) and listens to the notifier for the fed feeds.
    KyuyoPanel(AppState& state, StateNotifier& notifier, QWidget* window, QWidget* client);

    // The pop-up menu, made with the window's menus; every item first runs `beforeCommand`.
    void CreatePopupMenu(const std::function<void()>& beforeCommand);
    // Row heights, column widths and numbers of both grids.
    void LayOut();
    // At the window's load: the pop-up menu stays out of the menu bar, no picker is asked for.
    void Reset();

    void ShowKyuyo();

    Grid* KyuyoGrid(int index) const { return grdKyuyo[index]; }

    // Set by the pop-up item that asks for the feed picker after the menu has closed.
    bool SelectRequested = false;

private:
    void ConnectGrids();
    void GrdKyuyoMouseDown(int index, Qt::MouseButton button, int x, int y);
    bool GrdKyuyoKeyDown(int index, int key);
    bool GrdKyuyoKeyPress(int index, int ch);
    void GrdKyuyoKeyUp(int key);
    void OpenCell();
    void OpenAmountEditor();
    bool AmountFits(const QString& text, bool clickedAway);
    void StoreAmount(Grid* grid, int row, const QString& text);
    QString AmountCellText(int slot) const;
    void ShowPicker();
    void ShowFoodOfSlot();
    bool AskDeleteSlot();
    void RefreshRation();
    void MnuViewFoodClick();
    void MnuClearClick();
    void MnuDeleteClick();
    void ClearAllFeeds();

    AppState& m_state;
    StateNotifier& m_notifier;
    QWidget* m_window;

    // grdKyuyo is indexed 1 and 2.
    std::array<Grid*, 3> grdKyuyo{};
    TextBox* txtKyuyo = nullptr;
    CellEditor* m_editor = nullptr;
    int CurGrid = 1, CurRow = 0, CurCol = 0; // the fed-feed cell of the last action
    std::optional<QString> PendingKey;       // the text a key that opened the editor starts it with

    // The pop-up menu, never in the menu bar.
    QMenu* R_menu = nullptr;
    QAction* mnuSelect = nullptr;
    QAction* mnuViewFood = nullptr;
    QAction* mnuClear = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuAllClear = nullptr;
};

} // namespace zkt
