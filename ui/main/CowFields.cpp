// SPDX-License-Identifier: MIT
// The cow-state line of the main window: each field commits on Enter and on leaving it,
// and every commit is followed by the calculation and the result grids.
#include "ui/main/FrmMain.h"

#include "ui/toolkit/Label.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"

#include <QCheckBox>

namespace zkt {

void FrmMain::ConnectCowLine() {
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk, CowField::DG}) {
        TextBox* box = CowBox(f);
        connect(box, &QLineEdit::returnPressed, this, [this, f] { CommitOnEnter(f); });
        connect(box, &TextBox::LostFocus, this, [this, f] { CommitOnLeaving(f); });
    }
    connect(ChkNin, &QCheckBox::clicked, this, &FrmMain::CommitNin);
    for (int i = 0; i < 5; ++i) connect(LblStates[i], &Label::DoubleClicked, this, [this, i] { ShowRange(i); });
}

TextBox* FrmMain::CowBox(CowField field) const { return ForCowField(field, TxtBW, TxtSanreki, TxtMilk, TxtDG); }

// Stores the field's text when it is in range; a parity in range also decides whether the
// daily gain applies. False when the text was out of range and nothing changed.
bool FrmMain::StoreCowField(CowField field) {
    const std::string text = StdStr(CowBox(field)->text());
    if (!CowFieldInRange(field, text)) return false;
    zkt::StoreCowField(m_state.Cow, field, text);
    if (field == CowField::San) {
        // The gain in use is the one the field shows: 0 once the parity takes none, and
        // whatever the field holds as it opens again.
        const bool growing = TakesDailyGain(m_state.Cow.San);
        if (!growing) TxtDG->SetText(QStringLiteral("0"));
        const std::string dg = StdStr(TxtDG->text());
        if (CowFieldInRange(CowField::DG, dg)) zkt::StoreCowField(m_state.Cow, CowField::DG, dg);
        TxtDG->setEnabled(growing);
    }
    return true;
}

// An accepted entry stays as typed (07 stays 07 until the field is left); a refused one
// returns to the stored value at once. Nothing is said either way.
void FrmMain::CommitOnEnter(CowField field) {
    if (!StoreCowField(field)) CowBox(field)->SetText(QStr(CowFieldText(m_state.Cow, field)));
    m_notifier.Recalculate();
}

void FrmMain::CommitOnLeaving(CowField field) {
    StoreCowField(field);
    CowBox(field)->SetText(QStr(CowFieldText(m_state.Cow, field)));
    m_notifier.Recalculate();
}

// A menu command acts on the cow as the line shows it: an entry still pending in the
// focused field is taken first, as leaving the field would take it. The focus stays.
void FrmMain::CommitFocusedCowField() {
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk, CowField::DG}) {
        TextBox* box = CowBox(f);
        if (focusWidget() == box && box->isModified()) CommitOnLeaving(f);
    }
}

void FrmMain::CommitNin() {
    m_state.Cow.Nin = ChkNin->isChecked() ? 1 : 0;
    m_notifier.Recalculate();
}

void FrmMain::ShowRange(int label) {
    // The labels in the line's order: weight, parity, milk, late pregnancy, gain.
    static const char* const titles[] = {"体重(kg)", "産歴", "乳量(kg)", "妊娠末期", "増体量(kg/day)"};
    static const CowField fields[] = {CowField::BW, CowField::San, CowField::Milk, CowField::BW, CowField::DG};
    const char* text = label == 3 ? "妊娠末期２ヶ月" : CowFieldRange(fields[label]);
    MsgBox(QString::fromUtf8(text), kMbInformation, QString::fromUtf8(titles[label]));
}

} // namespace zkt
