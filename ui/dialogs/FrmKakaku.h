// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/CellEditor.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

namespace zkt {

class Grid;
class MainRoutines;
class TextBox;
struct AppState;

// The price window: the package size and the price of one package of every fed feed,
// typed in place over the grid's cells (CellEditor), with the ration's cost per day and per kg. On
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

    bool GrdCostKeyPress(int ch);
    void OpenEditor(std::optional<QString> typed);
    bool CheckInput(const QString& text, EditEnd how) const;

    AppState& m_state;
    CellEditor* m_editor = nullptr;

    Grid* GrdCost = nullptr;
    TextBox* TxtInput = nullptr;
    QLabel* LblTotalCost = nullptr;
    QLabel* LblTanka = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace zkt
