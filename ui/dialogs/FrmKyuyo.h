// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <QDialog>

#include <cstdint>

class QAction;
class QListWidget;
class QMenu;

namespace zkt {

// The feed picker: the 300 library positions, one line each. Picking a feed puts it into
// the ration slot KyuyoNo; Shift with Up or Down moves a library feed one place; Shift with
// a click or "成分値編集" opens it in the composition editor. The opener refreshes the main
// window after it closes, whether or not a feed was picked.
class FrmKyuyo final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmKyuyo)
public:
    // `mainWindow` is the window it is placed from.
    FrmKyuyo(AppState& state, QWidget* mainWindow);

    // Where the picker stood, its size and its first visible line at the last closing, kept
    // for the next opening while the program runs; 0 until then.
    struct Place {
        float Top = 0;         // twips
        int32_t Left = 0;      // twips
        float Width = 0;       // twips
        int32_t Height = 0;    // twips
        int16_t ListTop = 0;   // first visible line of LstFood
    };
    static Place& Kept();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QString LineText(int code) const;
    int SelectedCode() const; // the position of the selected line; 0 when none is
    bool HoldsFeed(int code) const;
    void Pick();
    void MoveFood(int key);
    void EditFood();
    bool FirstMoveKey(int key);
    void MouseDownInList(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint globalPos);

    AppState& m_state;
    QListWidget* LstFood = nullptr;
    QMenu* MnuRight = nullptr;
    QAction* MnuSelect = nullptr;
    QAction* MnuSeibun = nullptr;
};

} // namespace zkt
