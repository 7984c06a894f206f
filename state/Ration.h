// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

namespace zkt {

// The operations on the ration and the library that more than one window performs, so
// that each has one meaning wherever it is asked for.

// Puts a copy of library feed `code` (1..300) into ration slot `slot` (1..20): its name
// and values 1..12, no amount yet, bought by the kilogram at the library's price (package
// 1 kg, package price = value 12); whatever the slot held is replaced and SekkeiChanged
// is set. Returns false, changing nothing, for a slot or code out of range.
bool PutFeedInSlot(AppState& s, int slot, int code);

// Takes the feed out of slot `slot` (1..20): the name becomes empty and values 1..13 (the
// amount with them) 0, so the slot holds no feed. The slot's package and price stay: they
// belong to the price window, which shows none for an empty slot and sets them to 0 when
// it opens, and the next feed put there brings its own. SekkeiChanged is not changed.
// Returns false for a slot out of range.
bool EmptySlot(AppState& s, int slot);

// Exchanges library feeds `a` and `b` (1..300) and sets FoodChanged; false, changing
// nothing, when either code is out of range.
bool SwapFeeds(AppState& s, int a, int b);

// The fed-feed grids: grid 1 holds slots 1..10 and grid 2 slots 11..20, row 0..9 each.
inline constexpr int kGridRows = 10;
struct SlotCell {
    int Grid = 0; // 1 or 2
    int Row = 0;  // 0..9
    bool operator==(const SlotCell&) const = default;
};
constexpr int SlotOfCell(int grid, int row) { return row + 1 + kGridRows * (grid - 1); }
constexpr SlotCell CellOfSlot(int slot) { return {slot <= kGridRows ? 1 : 2, (slot - 1) % kGridRows}; }

// The price per kg of a package to the nearest 0.1 yen, ties to even; 0 when the package
// size is not above 0. The slot's value 12 as the price window and a design read set it.
float PricePerKg(float packSize, float packPrice);

// DE and ME (Mcal/kg) of a feed of TDN `tdn` (% as fed): TDN x 4.41 Mcal per 100 kg, ME
// 82 % of DE, each to two decimals with a tie to the even hundredth.
struct EnergyValues {
    double DE = 0, ME = 0;
};
EnergyValues EnergyOfTdn(double tdn);

// The milk yield (kg/day) of a cow whose calf is `weeks` old: 7.64 - 0.17 x weeks, to one
// decimal (a half to the even neighbour), in single precision.
float MilkOfCalfWeeks(double weeks);

} // namespace zkt
