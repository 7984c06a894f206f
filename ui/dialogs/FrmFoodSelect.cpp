// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmFoodSelect.h"

#include "state/FoodTable.h"
#include "state/Numbers.h"
#include "state/Ration.h"
#include "state/Text.h"
#include "ui/dialogs/FrmFoodEdit.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/LineDelegate.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace zkt {
namespace {

constexpr double kMargin = 120;
constexpr double kListWidth = 3960, kListTop = 390;
constexpr double kMiddleLeft = 4200, kMiddleWidth = 1440;
constexpr double kRightLeft = kMiddleLeft + kMiddleWidth + kMargin;
constexpr double kButtonWidth = 1080, kButtonHeight = 360, kBoxHeight = 300;
constexpr double kFrameHeight = 1680;
constexpr double kCancelBottom = 4860; // the lowest control of the middle column

bool IsSlot(int slot) { return slot >= 1 && slot <= kSlots; }

int SelectedRow(const QListWidget* list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.front());
}

// Selecting puts the line in view, as the desktop's list box does.
void SelectRow(QListWidget* list, int row) {
    if (row < 0 || row >= list->count()) return;
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(row));
}

// A whole number from a box that lets only digits be typed; an empty box gives 0.
int WholeValue(const TextBox* box) { return static_cast<int>(NumericValue(StdStr(box->text()))); }

QListWidget* MakeList(QWidget* parent, const char* name, const QString& spoken, double left) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(spoken);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    UseLineDelegate(list);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lines are columns of a fixed-pitch font: codes and names line up.
    list->setFont(ToolkitFont(kGothic, 9));
    PlaceTwips(list, left, kListTop, kListWidth, 4410);
    return list;
}

QLabel* MakeHeader(QWidget* parent, const char* name, const QString& caption, double left, QWidget* buddy) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    PlaceTwips(l, left, kMargin, kListWidth, 240);
    l->setBuddy(buddy);
    return l;
}

TextBox* MakeNumberBox(QWidget* parent, const char* name, int maxLength, const QString& spoken, const QString& range) {
    auto* t = new TextBox(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->SetMaxLength(maxLength);
    t->SetCharFilter(TextBox::Digit);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setAccessibleName(spoken);
    t->setAccessibleDescription(range);
    PlaceTwips(t, 180, 330, 660, kBoxHeight);
    return t;
}

QGroupBox* MakeFrame(QWidget* parent, int index, const QString& title, double top) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(QStringLiteral("Frame(%1)").arg(index));
    PlaceTwips(f, kMiddleLeft, top, kMiddleWidth, kFrameHeight);
    return f;
}

} // namespace

FrmFoodSelect::FrmFoodSelect(AppState& state, MainRoutines& main)
    : QDialog(main.Window()), m_state(state), m_main(main) {
    setObjectName(QStringLiteral("FrmFoodSelect"));
    setWindowTitle(QStringLiteral("給与飼料選択"));
    // A fixed dialog without minimise and maximise buttons; as a dialog of the main window
    // it stays out of the task bar.
    SetBorderStyle(this, BorderStyle::FixedDialog);

    // Created in the order the Tab key walks: library, its box and buttons, the slot box and
    // its buttons, the fed feeds, select, back.
    CreateLists();
    CreateFrames();
    CmdSelect = MakeButton(this, "CmdSelect", QStringLiteral("選択(&S)"), kMiddleLeft + 180,
                           kCancelBottom - 2 * kButtonHeight - 120, kButtonWidth, kButtonHeight);
    CmdCancel = MakeButton(this, "CmdCancel", QStringLiteral("戻る"), kMiddleLeft + 180, kCancelBottom - kButtonHeight,
                           kButtonWidth, kButtonHeight);
    setTabOrder(CmdAllDelete, LstKyuyo);
    setTabOrder(LstKyuyo, CmdSelect);
    setTabOrder(CmdSelect, CmdCancel);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    connect(CmdSelect, &QPushButton::clicked, this, &FrmFoodSelect::Select);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmFoodSelect::Edit);
    connect(CmdMove[0], &QPushButton::clicked, this, [this] { Move(-1); });
    connect(CmdMove[1], &QPushButton::clicked, this, [this] { Move(+1); });
    connect(CmdDelete, &QPushButton::clicked, this, &FrmFoodSelect::Delete);
    connect(CmdAllDelete, &QPushButton::clicked, this, &FrmFoodSelect::AllDelete);
    connect(TxtCode, &QLineEdit::textChanged, this, &FrmFoodSelect::CodeChanged);
    connect(TxtNumber, &QLineEdit::textChanged, this, &FrmFoodSelect::NumberChanged);
    connect(TxtCode, &TextBox::LostFocus, this, &FrmFoodSelect::CheckCode);
    connect(TxtNumber, &TextBox::LostFocus, this, &FrmFoodSelect::CheckNumber);
    connect(LstFood, &QListWidget::itemSelectionChanged, this, &FrmFoodSelect::FoodSelected);
    connect(LstKyuyo, &QListWidget::itemSelectionChanged, this, &FrmFoodSelect::KyuyoSelected);
    connect(LstKyuyo, &QListWidget::itemDoubleClicked, this, &FrmFoodSelect::KyuyoDoubleClick);
    for (TextBox* box : {TxtCode, TxtNumber}) connect(box, &TextBox::GotFocus, box, &QLineEdit::selectAll);

    SetKeyPreview(this, true);

    MoveFromMainWindow(this, main.Window(), 100, 550);
    Fill();
    SizeToLists();
    SetHeaderFocus(LblFoodname, false);
    SetHeaderFocus(LblSisou, false);

    SelectRow(LstFood, m_state.FoodListIndex);
    TxtCode->SetText(QString());
    CmdEdit->setEnabled(false);
    CmdSelect->setEnabled(false);
    CmdDelete->setEnabled(false);
    TxtCode->setFocus();
}

// The boxes report their focus and the lists their selection to the dialog; none may
// reach it while it is torn down.
FrmFoodSelect::~FrmFoodSelect() {
    DetachControls(this);
}

void FrmFoodSelect::CreateLists() {
    LstFood = MakeList(this, "LstFood", QStringLiteral("飼料リスト"), kMargin);
    LblFoodname = MakeHeader(this, "LblFoodname", QStringLiteral("飼料リスト"), kMargin, LstFood);
    LstKyuyo = MakeList(this, "LstKyuyo", QStringLiteral("給与飼料"), kRightLeft);
    LblSisou = MakeHeader(this, "LblSisou", QStringLiteral("給与飼料"), kRightLeft, LstKyuyo);
    LstKyuyo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // it shows all twenty lines
}

void FrmFoodSelect::CreateFrames() {
    Frame[0] = MakeFrame(this, 0, QStringLiteral("リスト"), 300);
    TxtCode = MakeNumberBox(Frame[0], "TxtCode", 3, QStringLiteral("飼料番号"), QStringLiteral("1-300"));
    CmdEdit = MakeButton(Frame[0], "CmdEdit", QStringLiteral("成分(&E)"), 180, 750, kButtonWidth, kButtonHeight);
    const double half = (kButtonWidth - 60) / 2;
    CmdMove[0] = MakeButton(Frame[0], "CmdMove(0)", QStringLiteral("▲"), 180, 1200, half, kButtonHeight);
    CmdMove[1] = MakeButton(Frame[0], "CmdMove(1)", QStringLiteral("▼"), 240 + half, 1200, half, kButtonHeight);
    // A screen reader would read the triangles' names, not what they do.
    CmdMove[0]->setAccessibleName(QStringLiteral("上へ移動"));
    CmdMove[1]->setAccessibleName(QStringLiteral("下へ移動"));

    Frame[1] = MakeFrame(this, 1, QStringLiteral("給  与"), 300 + kFrameHeight + 120);
    TxtNumber = MakeNumberBox(Frame[1], "TxtNumber", 2, QStringLiteral("給与番号"), QStringLiteral("1-20"));
    CmdDelete = MakeButton(Frame[1], "CmdDelete", QStringLiteral("削除(&D)"), 180, 750, kButtonWidth, kButtonHeight);
    CmdAllDelete = MakeButton(Frame[1], "CmdAllDelete", QStringLiteral("ｸﾘｱ(&C)"), 180, 1200, kButtonWidth, kButtonHeight);
}

void FrmFoodSelect::Fill() {
    AddLines(LstFood, kFoods, [this](int code) { return FoodLine(code); });
    AddLines(LstKyuyo, kSlots, [this](int slot) { return KyuyoLine(slot); });
}

// Both lists show the twenty fed-feed lines whole; the window ends a margin below them.
void FrmFoodSelect::SizeToLists() {
    const int rows = LstKyuyo->sizeHintForRow(0) * kSlots + 2 * LstKyuyo->frameWidth();
    const int height = std::max(rows, PxY(kCancelBottom - kListTop));
    for (QListWidget* list : {LstFood, LstKyuyo}) list->setFixedHeight(height);
    setFixedSize(PxX(kRightLeft + kListWidth + kMargin), LstFood->geometry().bottom() + 1 + PxY(kMargin));
}

QString FrmFoodSelect::FoodLine(int code) const {
    // The general number format costs more than the line's other work; 300 lines at each opening.
    const FoodRecord* food = FindFood(m_state.FoodTable, code);
    return QStringLiteral("%1 ").arg(code, 3, 10, QLatin1Char('0')) + (food ? QStr(food->FoodName) : QString());
}

QString FrmFoodSelect::KyuyoLine(int slot) const {
    return QStr(FormatNumber(slot, "00")) + QLatin1Char(' ') + QStr(m_state.KyuyoTable[slot].Name);
}

int FrmFoodSelect::Code() const { return WholeValue(TxtCode); }
int FrmFoodSelect::Slot() const { return WholeValue(TxtNumber); }

// The box drives the list and the list the box; each side writes the other only when its
// text or line really changes, so neither answers its own echo.
void FrmFoodSelect::CodeChanged() {
    const int code = Code();
    if (!IsFoodCode(code)) {
        CmdEdit->setEnabled(false);
        CmdSelect->setEnabled(false);
        return;
    }
    CmdEdit->setEnabled(true);
    CmdSelect->setEnabled(IsSlot(Slot()) && !IsFreeCode(m_state.FoodTable, code));
    m_fromBox = true;
    SelectRow(LstFood, code - 1);
    m_fromBox = false;
}

void FrmFoodSelect::NumberChanged() {
    const int slot = Slot();
    if (!IsSlot(slot)) {
        CmdDelete->setEnabled(false);
        return;
    }
    CmdDelete->setEnabled(true);
    const int code = Code();
    CmdSelect->setEnabled(IsFoodCode(code) && !IsFreeCode(m_state.FoodTable, code));
    m_fromBox = true;
    SelectRow(LstKyuyo, slot - 1);
    m_fromBox = false;
}

void FrmFoodSelect::FoodSelected() {
    const int row = SelectedRow(LstFood);
    if (m_fromBox || row < 0) return;
    const QString code = QString::number(row + 1);
    if (TxtCode->text() != code) TxtCode->SetText(code);
}

void FrmFoodSelect::KyuyoSelected() {
    const int row = SelectedRow(LstKyuyo);
    if (m_fromBox || row < 0) return;
    const QString slot = QString::number(row + 1);
    if (TxtNumber->text() != slot) TxtNumber->SetText(slot);
}

// Leaving a box with a number beyond its list is refused, except for the way out: "戻る"
// closes the dialog whatever the boxes hold. An empty box or 0 passes.
void FrmFoodSelect::CheckCode() {
    if (m_returning || QApplication::focusWidget() == CmdCancel || Code() <= kFoods) return;
    MsgBox(QStringLiteral("1-300 の値を入力して下さい。"), kMbOk, QStringLiteral("注意!"));
    m_returning = true;
    TxtCode->setFocus(Qt::OtherFocusReason);
    m_returning = false;
}

void FrmFoodSelect::CheckNumber() {
    if (m_returning || QApplication::focusWidget() == CmdCancel || Slot() <= kSlots) return;
    MsgBox(QStringLiteral("1-20 の値を入力して下さい。"), kMbOk, QStringLiteral("注意!"));
    m_returning = true;
    TxtNumber->setFocus(Qt::OtherFocusReason);
    m_returning = false;
}

void FrmFoodSelect::KyuyoDoubleClick() {
    const int code = Code();
    const FoodRecord* food = FindFood(m_state.FoodTable, code);
    if (food && !RTrimCtl(food->FoodName).empty()) Select();
}

// The slot takes a copy of the feed, bought by the kilogram at the library's price, with no
// amount yet; the boxes and selections stay, so the next feed needs only another slot.
void FrmFoodSelect::Select() {
    const int slot = Slot();
    if (PutFeedInSlot(m_state, slot, Code())) LstKyuyo->item(slot - 1)->setText(KyuyoLine(slot));
}

void FrmFoodSelect::Delete() {
    const int slot = Slot();
    if (!IsSlot(slot)) {
        MsgBox(QStringLiteral("削除する飼料番号を先に指定してください。"), kMbOk, QStringLiteral("注意 !"));
        return;
    }
    m_state.KyuyoNo = slot;
    const QString question = TxtNumber->text() + QStringLiteral(" 番の給与飼料を削除します。");
    if (MsgBox(question, kMbOkCancel | kMbQuestion, QStringLiteral("削　除")) != kIdOk) return;
    EmptySlot(slot);
}

void FrmFoodSelect::AllDelete() {
    if (MsgBox(QStringLiteral("給与飼料を全部削除します。"), kMbOkCancel | kMbQuestion, QStringLiteral("全削除")) != kIdOk)
        return;
    for (int slot = 1; slot <= kSlots; ++slot) EmptySlot(slot);
    SelectRow(LstKyuyo, 0);
}

// Here the package goes with the feed: the dialog's deletion leaves nothing of the slot.
void FrmFoodSelect::EmptySlot(int slot) {
    zkt::EmptySlot(m_state, slot);
    m_state.CostTable[slot] = {};
    LstKyuyo->item(slot - 1)->setText(QStr(FormatNumber(slot, "00")));
}

// The editor may store, change or free the position; its line is read back either way.
void FrmFoodSelect::Edit() {
    const int code = Code();
    const FoodRecord* food = FindFood(m_state.FoodTable, code);
    if (!food) return;
    m_state.EditEntry = *food;
    m_state.EditCode = code;
    {
        FrmFoodEdit edit(m_state, this);
        edit.exec();
    }
    LstFood->item(code - 1)->setText(FoodLine(code));
    CodeChanged();
}

// The moved feed stays selected on its new line, which also puts its code in the box.
void FrmFoodSelect::Move(int step) {
    const int row = SelectedRow(LstFood);
    if (row < 0) return;
    const int from = row + 1, to = from + step;
    if (!SwapFeeds(m_state, from, to)) return;
    LstFood->item(from - 1)->setText(FoodLine(from));
    LstFood->item(to - 1)->setText(FoodLine(to));
    SelectRow(LstFood, to - 1);
    CodeChanged(); // the box may already have held the new code; the buttons follow the swap
}

// The header of the list that has the focus lights up in the highlight colour, bold.
void FrmFoodSelect::SetHeaderFocus(QLabel* header, bool focused) {
    QPalette p = header->palette();
    p.setColor(QPalette::WindowText, palette().color(QPalette::Active, focused ? QPalette::Highlight : QPalette::WindowText));
    header->setPalette(p);
    QFont f = header->font();
    f.setBold(focused);
    header->setFont(f);
}

bool FrmFoodSelect::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == LstFood || watched == LstKyuyo) && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            SetHeaderFocus(watched == LstFood ? LblFoodname : LblSisou, e->type() == QEvent::FocusIn);
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    if (RejectOnEscape(this, e)) return true;
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        KyuyoDoubleClick();
        return true;
    }
    // The key moves the feed instead of the selection; the selection goes with the feed.
    if (watched == LstFood && key->modifiers() == Qt::ShiftModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        Move(key->key() == Qt::Key_Up ? -1 : +1);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void FrmFoodSelect::done(int result) {
    m_state.FoodListIndex = SelectedRow(LstFood);
    QDialog::done(result);
    m_main.Notifier().Recalculate({.feeds = true});
}

} // namespace zkt
