// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zkt {

class MainRoutines;
class TextBox;

// The feed selection dialog: the library and the twenty fed-feed slots side by side. A
// library feed is copied into a slot by code and slot number, slots are emptied, library
// feeds are edited and moved up or down. Every change goes to the state at once; when the
// dialog closes, the main window redraws the fed-feed grids, recalculates and redraws the
// results, in that order. Only the library line selected at the close (FoodListIndex) is
// kept for the next opening.
class FrmFoodSelect final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmFoodSelect)
public:
    FrmFoodSelect(AppState& state, MainRoutines& main);
    ~FrmFoodSelect() override;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateLists();
    void CreateFrames();
    void Fill();
    void SizeToLists();
    QString FoodLine(int code) const;
    QString KyuyoLine(int slot) const;

    int Code() const;
    int Slot() const;
    void CodeChanged();
    void NumberChanged();
    void FoodSelected();
    void KyuyoSelected();
    void CheckCode();
    void CheckNumber();

    void KyuyoDoubleClick();
    void Select();
    void Delete();
    void AllDelete();
    void EmptySlot(int slot);
    void Edit();
    void Move(int step);
    void SetHeaderFocus(QLabel* header, bool focused);

    AppState& m_state;
    MainRoutines& m_main;

    QLabel* LblFoodname = nullptr;
    QListWidget* LstFood = nullptr;
    std::array<QGroupBox*, 2> Frame{};
    TextBox* TxtCode = nullptr;
    QPushButton* CmdEdit = nullptr;
    std::array<QPushButton*, 2> CmdMove{};
    TextBox* TxtNumber = nullptr;
    QPushButton* CmdDelete = nullptr;
    QPushButton* CmdAllDelete = nullptr;
    QLabel* LblSisou = nullptr;
    QListWidget* LstKyuyo = nullptr;
    QPushButton* CmdSelect = nullptr;
    QPushButton* CmdCancel = nullptr;

    // A box that selects its list line is not written back from that selection: a slot
    // typed as "03" stays "03".
    bool m_fromBox = false;
    bool m_returning = false; // the focus is being put back on a refused box
};

} // namespace zkt
