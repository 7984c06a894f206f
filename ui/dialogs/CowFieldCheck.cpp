// SPDX-License-Identifier: MIT
#include "ui/dialogs/CowFieldCheck.h"

#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"

namespace zkt {

void CheckCowField(TextBox* box, CowField field, const CowStates& committed, TextBox* dg) {
    const std::string text = StdStr(box->text());
    CowStates shown = committed;
    if (CowFieldInRange(field, text)) StoreCowField(shown, field, text);
    box->SetText(QStr(CowFieldText(shown, field)));
    // The gain opens and closes with the parity the box holds, also one it fell back to.
    if (field == CowField::San) {
        const bool growing = TakesDailyGain(shown.San);
        if (!growing) dg->SetText(QStringLiteral("0"));
        dg->setEnabled(growing);
    }
}

} // namespace zkt
