// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <string>
#include <string_view>

namespace zkt {

// The four typed fields of the cow state, with the rules the main window and the cow
// dialog share.
enum class CowField { BW, San, Milk, DG };

// Whether the text may be stored in the field: weight 150 to 700; parity above 0 and below
// 25, milk above 0 and at most 15, gain above 0 and at most 3, each of these three also
// exactly "0" (not "00", "0.0" or an empty text).
bool CowFieldInRange(CowField field, std::string_view text);
// The same rule for a value already read from `text` (the settings dialog tests its OK on
// the value in single precision).
bool CowValueInRange(CowField field, double value, std::string_view text);

// Stores the numeric value of an in-range text (the gain in single precision).
void StoreCowField(CowStates& cow, CowField field, std::string_view text);

// The field's stored value in plain decimal form (the gain at single precision).
std::string CowFieldText(const CowStates& cow, CowField field);

// The range a field takes, as the windows and zkt-calc tell it ("150-700 kg"), and the
// field named with it, as a list of refused values names it ("体重 (150-700 kg)").
const char* CowFieldRange(CowField field);
std::string CowFieldWithRange(CowField field);

// The one of four things that belongs to a field, in the fields' order: weight, parity,
// milk, gain (the four boxes of a window).
template <class T>
T ForCowField(CowField field, T bw, T san, T milk, T dg) {
    switch (field) {
    case CowField::BW: return bw;
    case CowField::San: return san;
    case CowField::Milk: return milk;
    case CowField::DG: return dg;
    }
    return bw;
}

// A parity above 1 takes no daily gain: the gain field then shows 0 and is disabled.
inline bool TakesDailyGain(double san) { return san <= 1; }

// A cow whose parity takes no daily gain has a gain of 0, as its field shows. Applied
// wherever a cow is taken in whole (a design, the settings, a dialog's OK), so that no
// hidden gain comes back into use when the parity is lowered to 0 or 1 later.
void DropUnusedDailyGain(CowStates& cow);

} // namespace zkt
