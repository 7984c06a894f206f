// SPDX-License-Identifier: MIT
#include "state/CowInput.h"

#include "state/Numbers.h"

namespace zkt {

// Tests, stores and prints the typed cow fields. NumericValue reads a text without a number as 0,
// and StoreCowField stores whatever it reads, so the range test has to come first.
bool CowFieldInRange(CowField field, std::string_view text) { return CowValueInRange(field, NumericValue(text), text); }

bool CowValueInRange(CowField field, double v, std::string_view text) {
    // Compares the text, not the value, because an empty text or "abc" also reads as 0.
    const bool zero = text == "0";
    switch (field) {
    case CowField::BW: return v >= 150 && v <= 700;
    case CowField::San: return zero || (v > 0 && v < 25);
    case CowField::Milk: return zero || (v > 0 && v <= 15);
    case CowField::DG: return zero || (v > 0 && v <= 3);
    }
    return false;
}

void StoreCowField(CowStates& cow, CowField field, std::string_view text) {
    const double v = NumericValue(text);
    switch (field) {
    case CowField::BW: cow.BW = v; break;
    case CowField::San: cow.San = v; break;
    case CowField::Milk: cow.Milk = v; break;
    case CowField::DG: cow.DG = static_cast<float>(v); break;
    }
}

// Goes by the parity already stored, so San must be set first: 2 clears the gain, 1 keeps it.
void DropUnusedDailyGain(CowStates& cow) {
    if (!TakesDailyGain(cow.San)) cow.DG = 0;
}

std::string CowFieldText(const CowStates& cow, CowField field) {
    switch (field) {
    case CowField::BW: return PlainDouble(cow.BW);
    case CowField::San: return PlainDouble(cow.San);
    case CowField::Milk: return PlainDouble(cow.Milk);
    // Seven digits print a stored 1.1 as "1.1"; fifteen would give 1.10000002384186.
    case CowField::DG: return PlainSingle(cow.DG);
    }
    return {};
}

const char* CowFieldRange(CowField field) {
    return ForCowField(field, "150-700 kg", "0-24 産", "0-15 kg", "0-3 kg/day");
}

std::string CowFieldWithRange(CowField field) {
    return std::string(ForCowField(field, "体重", "産歴", "乳量", "増体量")) + " (" + CowFieldRange(field) + ")";
}

} // namespace zkt
