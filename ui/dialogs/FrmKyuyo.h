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
    // Placed from `parent`, the main window, unless the state keeps where it last stood.
    FrmKyuyo(AppState& state, QWidget* parent);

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
