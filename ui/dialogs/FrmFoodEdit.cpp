// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmFoodEdit.h"

#include "state/FoodTable.h"
#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "state/Ration.h"
#include "state/Text.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace zkt {
namespace {

constexpr double kWidth = 4950, kHeight = 3840;
constexpr double kRowTop = 690, kRowStep = 390, kRowHeight = 330;
constexpr double kCaptionWidth = 540, kBoxWidth = 840;
constexpr double kColumnLeft[] = {240, 1860}; // boxes 1 to 6, boxes 7 to 12
constexpr int kRows = 6;
constexpr int kCheckedValues = NDF; // the price has no limit
constexpr float kValueMax = kFoodValueMax;
constexpr int kNote = 12;

float ValueOf(const TextBox* box) { return static_cast<float>(NumericValue(StdStr(box->text()))); }

QFont Underlined(QFont f) {
    f.setUnderline(true);
    return f;
}

} // namespace

FrmFoodEdit::FrmFoodEdit(AppState& state, QWidget* parent) : QDialog(parent), m_state(state) {
    setObjectName(QStringLiteral("FrmFoodEdit"));
    setWindowTitle(QStringLiteral("飼料成分変更"));
    // A fixed dialog without minimise and maximise buttons; as a dialog of its opener it
    // stays out of the task bar.
    SetBorderStyle(this, BorderStyle::FixedDialog);
    setFixedSize(ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::Fixed));

    LblCode = new QLabel(this);
    LblCode->setObjectName(QStringLiteral("LblCode"));
    LblCode->setAccessibleDescription(QStringLiteral("飼料コード"));
    PlaceTwips(LblCode, 240, 150, 480, kRowHeight);

    TxtName = new TextBox(this);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->setAccessibleName(QStringLiteral("飼料名"));
    // Counted in the bytes the feed file and the design file hold. A double quote would end
    // the name early when the feed file is read back.
    TxtName->SetMaxLength(static_cast<int>(kFoodNameBytes));
    TxtName->SetLengthMeasure(TextBox::Cp932Bytes);
    TxtName->SetCharFilter([](QChar c) { return c != QLatin1Char('"') && TextBox::Cp932Char(c); });
    PlaceTwips(TxtName, 780, 150, 3840, kRowHeight);
    connect(TxtName, &TextBox::GotFocus, this, [this] { TookFocus(0); });

    CreateValueBoxes();
    CreateButtons();

    SetKeyPreview(this);
    MoveFromMainWindow(this, parent, 2700, 550);
    Fill();
    TxtName->setFocus();
}

// The boxes outlive this part of the window while it is torn down, and lose the focus then:
// nothing of the editor may answer them any more.
FrmFoodEdit::~FrmFoodEdit() {
    DetachControls(this);
}

void FrmFoodEdit::CreateValueBoxes() {
    for (int k = 1; k <= kFoodValues; ++k) {
        const double left = kColumnLeft[(k - 1) / kRows];
        const double top = kRowTop + ((k - 1) % kRows) * kRowStep;
        auto* caption = new QLabel(QString::fromUtf8(kNutrientTable[k].Key), this);
        caption->setObjectName(QStringLiteral("Lbl(%1)").arg(k - 1));
        PlaceTwips(caption, left, top, kCaptionWidth, kRowHeight);
        Lbl[k - 1] = caption;

        auto* box = new TextBox(this);
        box->setObjectName(QStringLiteral("TxtFoodValue(%1)").arg(k));
        box->SetMaxLength(5);
        box->SetCharFilter(TextBox::DigitOrPoint);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setAccessibleName(caption->text());
        caption->setBuddy(box);
        PlaceTwips(box, left + kCaptionWidth, top, kBoxWidth, kRowHeight);
        TxtFoodValue[k] = box;
        connect(box, &TextBox::GotFocus, this, [this, k] { TookFocus(k); });
        connect(box, &TextBox::LostFocus, this, [this, k] { LeftBox(k); });
    }
    // Ca and P are per cent of the dry matter, the rest of the feed as fed.
    for (int k : {Ca, P}) {
        Lbl[k - 1]->setFont(Underlined(Lbl[k - 1]->font()));
        TxtFoodValue[k]->setAccessibleDescription(QStringLiteral("DM中 %"));
    }
    Lbl[kNote] = new QLabel(QStringLiteral("Ca,P：DM%"), this);
    Lbl[kNote]->setObjectName(QStringLiteral("Lbl(12)"));
    Lbl[kNote]->setFont(Underlined(Lbl[kNote]->font()));
    PlaceTwips(Lbl[kNote], kColumnLeft[1], kRowTop + kRows * kRowStep, kCaptionWidth + kBoxWidth, 255);
}

void FrmFoodEdit::CreateButtons() {
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        void (FrmFoodEdit::*action)();
    } buttons[] = {{&CmdChange, "CmdChange", "更新(&S)", &FrmFoodEdit::Change},
                   {&CmdDeMe, "CmdDeMe", "D&E ME", &FrmFoodEdit::DeMe},
                   {&CmdDelete, "CmdDelete", "削除(&D)", &FrmFoodEdit::Delete},
                   {&CmdCancel, "CmdCancel", "&Cancel", nullptr}};
    double top = kRowTop;
    for (const auto& b : buttons) {
        auto* button = MakeButton(this, b.name, QString::fromUtf8(b.caption), 3480, top, 1140, 360);
        top += 450;
        if (b.action) connect(button, &QPushButton::clicked, this, b.action);
        *b.button = button;
    }
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Without a position to write to, the editor can only be closed.
    const bool onCode = IsFoodCode(m_state.EditCode);
    CmdChange->setEnabled(onCode);
    CmdDelete->setEnabled(onCode);
}

void FrmFoodEdit::Fill() {
    const FoodRecord& entry = m_state.EditEntry;
    LblCode->setText(QStr(FormatNumber(m_state.EditCode, "000")));
    TxtName->SetText(QStr(RTrimCtl(entry.FoodName)));
    for (int k = 1; k <= kFoodValues; ++k) {
        const auto& v = entry.FoodValue[k];
        TxtFoodValue[k]->SetText(v ? QStr(FormatSingle(*v, "##0.0#")) : QString());
    }
}

void FrmFoodEdit::TookFocus(int index) {
    m_lastField = index;
    if (index > 0) {
        TxtFoodValue[index]->selectAll();
        return;
    }
    const QString name = TxtName->text();
    qsizetype end = name.size();
    while (end > 0 && name[end - 1] == QLatin1Char(' ')) --end;
    TxtName->setSelection(0, static_cast<int>(end));
}

// However a box is left, its value is checked, except for Cancel, which closes the editor
// whatever the boxes hold. A button that takes the focus by the mouse is still being
// pressed: a message box opened now would leave it held down, so the check waits until the
// press is over, or until the button acts, whichever comes first.
void FrmFoodEdit::LeftBox(int k) {
    if (k > kCheckedValues || m_returning) return;
    QWidget* to = QApplication::focusWidget();
    if (to == CmdCancel) return;
    if (!qobject_cast<QPushButton*>(to)) {
        CheckValue(k);
        return;
    }
    m_unchecked = k;
    QTimer::singleShot(0, this, [this] { CheckLeftBox(); });
}

// The box left for a button, checked once.
bool FrmFoodEdit::CheckLeftBox() {
    const int k = std::exchange(m_unchecked, 0);
    return k == 0 || CheckValue(k);
}

// An access key moves the focus to its button and clicks it a moment later: a refused box
// keeps the focus and the button does not act.
bool FrmFoodEdit::RefusesAccessKey(QObject* button) {
    if (button == CmdCancel || !qobject_cast<QPushButton*>(button)) return false;
    for (int k = 1; k <= kCheckedValues; ++k)
        if (TxtFoodValue[k]->hasFocus()) return !CheckValue(k);
    return false;
}

bool FrmFoodEdit::CheckValue(int k) {
    const float v = ValueOf(TxtFoodValue[k]);
    if (v >= 0 && v <= kValueMax) return true;
    MsgBox(QStringLiteral("値が不正です。"), kMbOk | kMbStop, QStringLiteral("注意"));
    ReturnFocus(TxtFoodValue[k]);
    return false;
}

// The box the focus was on its way to loses it again at once: that is not a leaving to check.
void FrmFoodEdit::ReturnFocus(TextBox* box) {
    m_returning = true;
    box->setFocus(Qt::OtherFocusReason);
    m_returning = false;
}

// The name goes on to box 1; a value box to the field after the one that last took the
// focus, in the ring name, 1 .. 12, name.
void FrmFoodEdit::EnterIn(QObject* watched) {
    const int next = watched == TxtName ? 1 : (m_lastField + 1) % (kFoodValues + 1);
    Field(next)->setFocus(Qt::TabFocusReason);
}

bool FrmFoodEdit::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Shortcut && RefusesAccessKey(watched)) return true;
    if (RejectOnEscape(this, e)) return true;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<TextBox*>(watched)) {
            EnterIn(watched);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// DE and ME from TDN, shown only; "更新" stores them.
void FrmFoodEdit::DeMe() {
    if (!CheckLeftBox() || !CheckValue(TDN)) return;
    const EnergyValues e = EnergyOfTdn(NumericValue(StdStr(TxtFoodValue[TDN]->text())));
    TxtFoodValue[DE]->SetText(QStr(FormatNumber(e.DE, "0.00")));
    TxtFoodValue[ME]->SetText(QStr(FormatNumber(e.ME, "0.00")));
}

void FrmFoodEdit::Change() {
    if (!CheckLeftBox()) return;
    for (int k = 1; k <= kCheckedValues; ++k)
        if (!CheckValue(k)) return;
    FoodRecord food;
    food.FoodName = StdStr(TxtName->text());
    for (int k = 1; k <= kFoodValues; ++k) food.FoodValue[k] = ValueOf(TxtFoodValue[k]);
    if (!(food.ValueOrZero(DM) > 0) || IsFreeFood(food)) {
        MsgBox(QStringLiteral("飼料名またはＤＭが空欄です"), kMbOk, QStringLiteral("注意"));
        return;
    }
    FoodRecord* position = FindFood(m_state.FoodTable, m_state.EditCode);
    if (!position) return reject(); // opened on no position: nothing to store into
    *position = food;
    m_state.FoodChanged = true;
    accept();
}

void FrmFoodEdit::Delete() {
    if (!CheckLeftBox()) return;
    if (MsgBox(QStringLiteral("削除していいんですね?"), kMbOkCancel | kMbExclamation, QStringLiteral("飼料削除")) != kIdOk)
        return;
    FoodRecord* position = FindFood(m_state.FoodTable, m_state.EditCode);
    if (!position) return reject();
    MakeFree(*position);
    m_state.FoodChanged = true;
    accept();
}

} // namespace zkt
