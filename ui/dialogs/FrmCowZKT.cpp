// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmCowZKT.h"

#include "ui/dialogs/CowFieldCheck.h"
#include "ui/dialogs/FrmSyureiJ.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Fonts.h"
#include "state/Numbers.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include <iterator>

namespace zkt {
namespace {

// Builds the cow form, fills its boxes from `m_state.Cow` and writes them back in `Ok`. Until then
// edits live only in the controls: leaving a box or pressing Enter in it runs `FieldCheck`, which
// reads the state but changes texts alone. `Ok` reads the texts afresh and tests each range again,
// so it does not depend on an earlier check. The controls must exist before `Box` is used, because
// it hands out the member pointers.
constexpr double kWidth = 4350, kHeight = 2700;
// In twips. Row 3, the milk, starts at 240 + 3 * 420 = 1500, and its label 30 lower at 1530.
constexpr double kRowTop = 240, kRowStep = 420, kRowHeight = 300;
constexpr int kMilkLabel = 3;

// Builds a new font at each call, so an underline is lost unless the caller sets it again.
QFont LabelFont(bool focused) { return ToolkitFont(kGothic, focused ? 9 : 10, focused); }

} // namespace

FrmCowZKT::FrmCowZKT(AppState& state, QWidget* parent) : QDialog(parent), m_state(state) {
    setObjectName(QStringLiteral("FrmCowZKT"));
    setWindowTitle(QStringLiteral("うし"));
    // A fixed dialog without minimise and maximise buttons.
    SetBorderStyle(this, BorderStyle::FixedDialog);
    setFixedSize(ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::Fixed));

    const char* captions[] = {"体  重", "産  歴", "妊娠末期", "乳  量", "増体量"};
    for (int i = 0; i < 5; ++i) {
        Lbl[i] = new Label(QString::fromUtf8(captions[i]), this);
        Lbl[i]->setObjectName(QStringLiteral("Lbl(%1)").arg(i));
        Lbl[i]->setFont(LabelFont(false));
        PlaceTwips(Lbl[i], 240, kRowTop + i * kRowStep + 30, 960, 240);
    }
    QFont underlined = Lbl[kMilkLabel]->font();
    underlined.setUnderline(true);
    Lbl[kMilkLabel]->setFont(underlined);
    Lbl[kMilkLabel]->setAccessibleDescription(QStringLiteral("ダブルクリックで子牛週齢から推定します"));

    // Each entry holds the address of a member pointer, which the loop fills. Row 2 is left out
    // because the check box stands there.
    const struct {
        TextBox** box;
        const char* name;
        int row, maxLength;
        TextBox::CharFilter filter;
        const char* unit;
    } boxes[] = {{&TxtBw, "TxtBw", 0, 3, TextBox::Digit, "kg"},
                 {&TxtSan, "TxtSan", 1, 2, TextBox::Digit, "産"},
                 {&TxtMilk, "TxtMilk", 3, 4, TextBox::DigitOrPoint, "kg"},
                 {&TxtDg, "TxtDg", 4, 4, TextBox::DigitOrPoint, "kg/day"}};
    // Counts units, not rows: milk is in row 3 but its unit is `LblUnit(2)`.
    int u = 0;
    for (const auto& b : boxes) {
        auto* t = new TextBox(this);
        t->setObjectName(QString::fromLatin1(b.name));
        t->SetMaxLength(b.maxLength);
        t->SetCharFilter(b.filter);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceTwips(t, 1260, kRowTop + b.row * kRowStep, 660, kRowHeight);
        *b.box = t;
        auto* unit = new QLabel(QString::fromUtf8(b.unit), this);
        unit->setObjectName(QStringLiteral("LblUnit(%1)").arg(u));
        PlaceTwips(unit, 1980, kRowTop + b.row * kRowStep + 30, 720, 240);
        m_units[u++] = unit;
    }
    ChkNin = new QCheckBox(this);
    ChkNin->setObjectName(QStringLiteral("ChkNin"));
    PlaceTwips(ChkNin, 1260, kRowTop + 2 * kRowStep, 300, kRowHeight);

    CmdOk = MakeButton(this, "CmdOk", QStringLiteral("&OK"), 2940, 240, 1080, 360);
    CmdCancel = MakeButton(this, "CmdCancel", QStringLiteral("&Cancel"), 2940, 720, 1080, 360);
    connect(CmdOk, &QPushButton::clicked, this, &FrmCowZKT::Ok);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Each input is named by its label for screen readers, and the label lights up while
    // its input has the focus.
    QWidget* inputs[] = {TxtBw, TxtSan, ChkNin, TxtMilk, TxtDg};
    // `inputs` must keep the order of the captions. `text()` gives a copy, so the spoken name
    // loses the padding spaces while the label keeps them.
    for (int i = 0; i < 5; ++i) {
        Lbl[i]->setBuddy(inputs[i]);
        inputs[i]->setAccessibleName(Lbl[i]->text().remove(QLatin1Char(' ')));
    }
    // Tab visits the fields top to bottom, as they stand and as the Enter ring goes, then
    // the buttons.
    QWidget* tabOrder[] = {TxtBw, TxtSan, ChkNin, TxtMilk, TxtDg, CmdOk, CmdCancel};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The check box is absent: it has no text to check, and `eventFilter` lights its label.
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk, CowField::DG}) {
        TextBox* box = Box(f);
        const int label = f == CowField::BW ? 0 : f == CowField::San ? 1 : f == CowField::Milk ? 3 : 4;
        box->SetSelectAllOnEntry(true);
        connect(box, &TextBox::GotFocus, this, [this, label] { SetLabelFocus(label, true); });
        connect(box, &TextBox::LostFocus, this, [this, f, label] {
            SetLabelFocus(label, false);
            FieldCheck(f);
        });
    }
    connect(Lbl[kMilkLabel], &Label::DoubleClicked, this, &FrmCowZKT::OpenSyurei);

    SetKeyPreview(this);
    MoveFromMainWindow(this, parent, 1500, 550);
    const CowStates& cow = m_state.Cow;
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk, CowField::DG}) Box(f)->SetText(QStr(CowFieldText(cow, f)));
    // A value other than 1 shows as unchecked, and OK then stores it as 0.
    ChkNin->setChecked(cow.Nin == 1);
    // No field check has run yet, so the gain box is closed here by the same parity rule.
    if (!TakesDailyGain(cow.San)) {
        TxtDg->SetText(QStringLiteral("0"));
        TxtDg->setEnabled(false);
    }
    TxtBw->setFocus();
}

// The base class deletes the child boxes after this class's members are gone; a focus loss at that
// point must not reach `FieldCheck`.
FrmCowZKT::~FrmCowZKT() { DetachControls(this); }

TextBox* FrmCowZKT::Box(CowField field) const {
    return ForCowField(field, TxtBw, TxtSan, TxtMilk, TxtDg);
}

void FrmCowZKT::SetLabelFocus(int label, bool focused) {
    QFont f = LabelFont(focused);
    f.setUnderline(label == kMilkLabel);
    Lbl[label]->setFont(f);
}

// The fallback is the state, not the last good entry: with 600 stored and 650 accepted in the box,
// a later refused weight brings back 600.
void FrmCowZKT::FieldCheck(CowField field) { CheckCowField(Box(field), field, m_state.Cow, TxtDg); }

// Enter moves on in a ring: weight, parity, pregnancy, milk, gain (when it applies), weight.
void FrmCowZKT::EnterIn(QWidget* field) {
    QWidget* next = nullptr;
    if (field == ChkNin) {
        next = TxtMilk;
    } else if (field == TxtBw) {
        FieldCheck(CowField::BW);
        next = TxtSan;
    } else if (field == TxtSan) {
        FieldCheck(CowField::San);
        next = ChkNin;
    } else if (field == TxtMilk) {
        // The check comes before the focus moves, so the box is already in its final form when it
        // is left.
        FieldCheck(CowField::Milk);
        // The parity check has already opened or closed the gain box; a closed one cannot take the
        // focus, so the ring skips it.
        next = TxtDg->isEnabled() ? static_cast<QWidget*>(TxtDg) : TxtBw;
    } else if (field == TxtDg) {
        FieldCheck(CowField::DG);
        next = TxtBw;
    }
    // For a widget outside the ring `next` stays null and the focus does not move.
    if (next) next->setFocus(Qt::TabFocusReason);
}

bool FrmCowZKT::eventFilter(QObject* watched, QEvent* e) {
    // Opening a popup or switching windows does not count as leaving the check box, so its label
    // stays as it is. The event itself still goes on.
    if (watched == ChkNin && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            SetLabelFocus(2, e->type() == QEvent::FocusIn);
    }
    if (RejectOnEscape(this, e)) return true;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter on a button is left to Qt. Elsewhere it is consumed, so it cannot set off a
        // default button and close the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != CmdOk && watched != CmdCancel) {
            EnterIn(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void FrmCowZKT::OpenSyurei() {
    FrmSyureiJ syurei(this);
    // The estimate goes only into the box; it meets the range test when the box is left or at OK.
    if (syurei.exec() == QDialog::Accepted) TxtMilk->SetText(QStr(PlainSingle(syurei.SyureiMilk())));
}

void FrmCowZKT::Ok() {
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk, CowField::DG}) {
        const std::string text = StdStr(Box(f)->text());
        // An entry out of range is skipped without a message: that field keeps its stored value,
        // and the dialog still closes.
        if (CowFieldInRange(f, text)) zkt::StoreCowField(m_state.Cow, f, text);
    }
    m_state.Cow.Nin = ChkNin->isChecked() ? 1 : 0;
    // OK by its key runs no field check: a gain still shown beside a parity that takes
    // none is not kept.
    DropUnusedDailyGain(m_state.Cow);
    accept();
}

} // namespace zkt
