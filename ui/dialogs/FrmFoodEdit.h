// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace zkt {

class TextBox;

// The composition editor: one position of the feed library, handed over in EditEntry and
// EditCode. "更新" stores the boxes at EditCode, "削除" frees it; either sets FoodChanged
// and closes (accepted). Cancel and Escape close without a change (rejected).
class FrmFoodEdit final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmFoodEdit)
public:
    // `parent` is the window it is opened from; it is placed from the main window above it.
    FrmFoodEdit(AppState& state, QWidget* parent);
    ~FrmFoodEdit() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateValueBoxes();
    void CreateButtons();
    void Fill();
    TextBox* Field(int index) const { return index == 0 ? TxtName : TxtFoodValue[index]; }
    void TookFocus(int index);
    void LeftBox(int k);
    bool CheckLeftBox();
    bool RefusesAccessKey(QObject* button);
    bool CheckValue(int k);
    void ReturnFocus(TextBox* box);
    void EnterIn(QObject* watched);
    void DeMe();
    void Change();
    void Delete();

    AppState& m_state;
    QLabel* LblCode = nullptr;
    TextBox* TxtName = nullptr;
    std::array<TextBox*, kFoodValues + 1> TxtFoodValue{}; // 1..12
    std::array<QLabel*, kFoodValues + 1> Lbl{};           // 0..11 captions, 12 the Ca,P note
    QPushButton* CmdChange = nullptr;
    QPushButton* CmdDeMe = nullptr;
    QPushButton* CmdDelete = nullptr;
    QPushButton* CmdCancel = nullptr;

    int m_lastField = 0;      // 0 the name, 1..12 the value boxes; drives Enter
    bool m_returning = false; // the focus is being put back on a refused box
    int m_unchecked = 0;      // the box just left for a button, its check still to come
};

} // namespace zkt
