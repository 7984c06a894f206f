// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

namespace zkt {

class Grid;
class MainRoutines;
class TextBox;
struct AppState;

// The price window: the package size and the price of one package of every fed feed,
// typed in place over the grid's cells, with the ration's cost per day and per kg. On
// closing each slot's price per kg is taken from its package. The opener shows the
// results again afterwards.
class FrmKakaku final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmKakaku)
public:
    FrmKakaku(AppState& state, MainRoutines& main);

    void done(int result) override;

private:
    void FillGrid();
    void ShowCosts();
    bool Editable(int row, int col) const;
    void Store(int row, int col, float value);

    void GrdCostKeyPress(int& ch);
    void OpenEditor();
    void TxtInputGotFocus();
    void TxtInputKeyPress(int& ch);
    void TxtInputKeyDown(int& key);
    void TxtInputLostFocus();

    AppState& m_state;
    // The cell being edited, taken when the editor gets the focus.
    int m_editRow = 1, m_editCol = 1;
    bool m_cancelled = false;
    std::optional<QChar> m_pending; // the character typed on the grid that opened the editor

    Grid* GrdCost = nullptr;
    TextBox* TxtInput = nullptr;
    QLabel* LblTotalCost = nullptr;
    QLabel* LblTanka = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace zkt
