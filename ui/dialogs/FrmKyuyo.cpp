// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmKyuyo.h"

#include "state/FoodTable.h"
#include "state/Ration.h"
#include "ui/dialogs/FrmFoodEdit.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/LineDelegate.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

namespace zkt {
namespace {

constexpr double kWidth = 3960, kHeight = 5640;    // outer size at the first opening, twips
constexpr double kBelowMain = 200, kRightOfMain = 2500;

// The frame the window manager adds around the client area, in pixels.
QSize FrameExtra() { return QSize(PxX(kWidth), PxY(kHeight)) - ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::ToolWindow); }

} // namespace

FrmKyuyo::FrmKyuyo(AppState& state, QWidget* parent) : QDialog(parent), m_state(state) {
    setObjectName(QStringLiteral("FrmKyuyo"));
    // Resizable, no minimise button, not in the task bar.
    SetBorderStyle(this, BorderStyle::SizableToolWindow);
    setSizeGripEnabled(false);
    setFont(ToolkitFont(kGothic, 9));

    LstFood = new QListWidget(this);
    LstFood->setObjectName(QStringLiteral("LstFood"));
    LstFood->setAccessibleName(QStringLiteral("飼料一覧"));
    LstFood->setSelectionMode(QAbstractItemView::SingleSelection);
    LstFood->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    LstFood->setUniformItemSizes(true);
    UseLineDelegate(LstFood);
    LstFood->setTextElideMode(Qt::ElideNone); // a long name is scrolled to, never shortened
    LstFood->hide();

    MnuRight = new QMenu(QStringLiteral("右クリックメニュー"), this);
    MnuRight->setObjectName(QStringLiteral("MnuRight"));
    MnuSelect = MnuRight->addAction(QStringLiteral("飼料選択"));
    MnuSelect->setObjectName(QStringLiteral("MnuSelect"));
    MnuSeibun = MnuRight->addAction(QStringLiteral("成分値編集"));
    MnuSeibun->setObjectName(QStringLiteral("MnuSeibun"));
    connect(MnuSelect, &QAction::triggered, this, &FrmKyuyo::Pick);
    connect(MnuSeibun, &QAction::triggered, this, &FrmKyuyo::EditFood);
    connect(LstFood, &QListWidget::itemDoubleClicked, this, &FrmKyuyo::Pick);

    // Key preview, and the list's mouse presses.
    LstFood->installEventFilter(this);
    LstFood->viewport()->installEventFilter(this);

    const PickerPlace& kept = m_state.KyuyoPlace;
    const QPoint main = parent->frameGeometry().topLeft();
    const int top = kept.Top > 0 ? PxY(kept.Top) : main.y() + PxY(kBelowMain);
    const int left = kept.Left > 0 ? PxX(kept.Left) : main.x() + PxX(kRightOfMain);
    const double width = kept.Width > 0 ? kept.Width : kWidth;
    const double height = kept.Height > 0 ? kept.Height : kHeight;
    resize(ClientSizeOfOuterTwips(width, height, FrameKind::ToolWindow));
    move(left, top);

    setWindowTitle(QStringLiteral("給与飼料操作(%1)").arg(m_state.KyuyoNo, 2, 10, QLatin1Char('0')));
    AddLines(LstFood, kFoods, [this](int code) { return LineText(code); });
    LstFood->setCurrentRow(-1);
    LstFood->show();
}

QString FrmKyuyo::LineText(int code) const {
    const FoodRecord* food = FindFood(m_state.FoodTable, code);
    return QStringLiteral("%1 ").arg(code, 3, 10, QLatin1Char('0')) + (food ? QStr(food->FoodName) : QString());
}

// The kept first line is restored once the list knows its height.
void FrmKyuyo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    LstFood->setGeometry(rect());
    LstFood->doItemsLayout();
    if (QListWidgetItem* top = LstFood->item(m_state.KyuyoPlace.ListTop)) LstFood->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

void FrmKyuyo::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    LstFood->setGeometry(rect());
}

void FrmKyuyo::done(int result) {
    PickerPlace& kept = m_state.KyuyoPlace;
    const QRect frame = frameGeometry();
    kept.Top = static_cast<float>(TwY(frame.top()));
    kept.Left = TwX(frame.left());
    kept.Width = static_cast<float>(TwX(width() + FrameExtra().width()));
    kept.Height = TwY(height() + FrameExtra().height());
    const QModelIndex first = LstFood->indexAt(QPoint(1, 1));
    kept.ListTop = static_cast<int16_t>(first.isValid() ? first.row() : 0);
    QDialog::done(result);
}

int FrmKyuyo::SelectedCode() const {
    const QList<QListWidgetItem*> selected = LstFood->selectedItems();
    return selected.isEmpty() ? 0 : LstFood->row(selected.front()) + 1;
}

bool FrmKyuyo::HoldsFeed(int code) const {
    const FoodRecord* food = FindFood(m_state.FoodTable, code);
    return food && food->FoodValue[DM].has_value() && *food->FoodValue[DM] != 0;
}

// A free position, or no selected line, picks nothing and the picker stays open.
void FrmKyuyo::Pick() {
    const int code = SelectedCode();
    if (code == 0 || !HoldsFeed(code) || !PutFeedInSlot(m_state, m_state.KyuyoNo, code)) return;
    accept();
}

// Exchanges the selected feed with its neighbour; the list's own Up or Down then moves
// the selection onto the line where the feed now stands.
void FrmKyuyo::MoveFood(int key) {
    const int code = SelectedCode();
    const int other = key == Qt::Key_Up ? code - 1 : code + 1;
    if (code == 0 || !SwapFeeds(m_state, code, other)) return;
    LstFood->item(code - 1)->setText(LineText(code));
    LstFood->item(other - 1)->setText(LineText(other));
    LstFood->setCurrentRow(code - 1);
}

void FrmKyuyo::EditFood() {
    const int code = SelectedCode();
    const FoodRecord* food = FindFood(m_state.FoodTable, code);
    if (!food) return;
    m_state.EditEntry = *food;
    m_state.EditCode = code;
    FrmFoodEdit editor(m_state, this);
    editor.exec();
    LstFood->item(code - 1)->setText(LineText(code));
    LstFood->setCurrentRow(code - 1);
}

void FrmKyuyo::MouseDownInList(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint globalPos) {
    const int code = SelectedCode();
    MnuSelect->setEnabled(code != 0 && HoldsFeed(code));
    if (button == Qt::RightButton) MnuRight->exec(globalPos);
    else if (button == Qt::LeftButton && (shift & Qt::ShiftModifier)) EditFood();
}

// With no line selected, the list's own keys would move from the line it keeps current,
// the first one, wherever the user has scrolled; the first key moves from what the list
// shows instead: Home and End to the ends, any other move key to the first visible line.
bool FrmKyuyo::FirstMoveKey(int key) {
    if (!LstFood->selectedItems().isEmpty()) return false;
    int row = -1;
    switch (key) {
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = LstFood->count() - 1; break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const QModelIndex first = LstFood->indexAt(QPoint(1, 1));
        row = first.isValid() ? first.row() : 0;
        break;
    }
    default: return false;
    }
    LstFood->setCurrentRow(row);
    LstFood->scrollToItem(LstFood->item(row));
    return true;
}

bool FrmKyuyo::eventFilter(QObject* watched, QEvent* e) {
    // A quick second press of the right button comes as a double-click; it is a press too.
    const bool press = e->type() == QEvent::MouseButtonPress ||
                       (e->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton);
    if (watched == LstFood->viewport() && press) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const Qt::MouseButton button = m->button();
        const Qt::KeyboardModifiers shift = m->modifiers();
        const QPoint at = m->globalPosition().toPoint();
        QTimer::singleShot(0, this, [this, button, shift, at] { MouseDownInList(button, shift, at); });
        // The right button's menu acts on the selected line: the list must not first select
        // the line under the pointer. The left button selects it first, as a click does.
        return button == Qt::RightButton;
    }
    if (watched == LstFood->viewport() && e->type() == QEvent::MouseButtonRelease)
        return static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
    if (watched == LstFood && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (RejectOnEscape(this, e)) return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Pick();
            return true;
        }
        if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier && FirstMoveKey(k->key())) return true;
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && mods == Qt::ShiftModifier) MoveFood(k->key());
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace zkt
