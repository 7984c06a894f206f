// SPDX-License-Identifier: MIT
#include "state/Ration.h"

#include "state/FoodTable.h"
#include "state/Numbers.h"

#include <cmath>
#include <utility>

namespace zkt {
namespace {

bool IsSlot(int slot) { return slot >= 1 && slot <= kSlots; }

} // namespace

bool PutFeedInSlot(AppState& s, int slot, int code) {
    const FoodRecord* food = FindFood(s.FoodTable, code);
    if (!IsSlot(slot) || !food) return false;
    KyuyoSlot& k = s.KyuyoTable[slot];
    k.Name = food->FoodName;
    for (int i = 1; i <= kFoodValues; ++i) k.Value[i] = food->ValueOrZero(i);
    k.Value[Amount] = 0;
    s.CostTable[slot] = {1.0f, k.Value[Price]};
    s.SekkeiChanged = true;
    return true;
}

bool EmptySlot(AppState& s, int slot) {
    if (!IsSlot(slot)) return false;
    KyuyoSlot& k = s.KyuyoTable[slot];
    k.Name.clear();
    k.Value.fill(0);
    return true;
}

bool SwapFeeds(AppState& s, int a, int b) {
    FoodRecord* first = FindFood(s.FoodTable, a);
    FoodRecord* second = FindFood(s.FoodTable, b);
    if (!first || !second) return false;
    std::swap(*first, *second);
    s.FoodChanged = true;
    return true;
}

float PricePerKg(float packSize, float packPrice) {
    if (!(packSize > 0)) return 0;
    // In single precision like the values it comes from, so that a typed 0.35 is the tie
    // 3.5 and goes to the even 0.4.
    const float tenths = packPrice / packSize * 10.0f;
    // A package of 1E-40 kg (a damaged file) gives more than a float holds: the largest one.
    if (!std::isfinite(tenths)) return SaturateSingle(static_cast<double>(packPrice) / packSize);
    return static_cast<float>(RoundHalfEven(tenths) / 10);
}

EnergyValues EnergyOfTdn(double tdn) {
    return {RoundHalfEven(tdn * 4.41) / 100, RoundHalfEven(tdn * 4.41 * 0.82) / 100};
}

float MilkOfCalfWeeks(double weeks) {
    const double estimate = 7.64 - 0.17 * weeks;
    return static_cast<float>(RoundHalfEven(10 * estimate) / 10);
}

} // namespace zkt
