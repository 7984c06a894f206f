// SPDX-License-Identifier: MIT
#include "state/FoodTable.h"

#include "state/Cp932.h"

#include <stdexcept>

namespace zkt {

// Looks up feeds by code, finds free positions and checks names. The code itself is the table
// index, so a code from a caller is tested against 1..300 before use. A position counts as free by
// its name alone, whatever values it holds.
FoodRecord& FoodOfCode(FoodTable& table, int code) {
    if (!IsFoodCode(code)) throw std::out_of_range("feed code outside 1..300");
    return table[code];
}

const FoodRecord& FoodOfCode(const FoodTable& table, int code) {
    if (!IsFoodCode(code)) throw std::out_of_range("feed code outside 1..300");
    return table[code];
}

FoodRecord* FindFood(FoodTable& table, int code) { return IsFoodCode(code) ? &table[code] : nullptr; }

const FoodRecord* FindFood(const FoodTable& table, int code) { return IsFoodCode(code) ? &table[code] : nullptr; }

bool IsFreeFood(const FoodRecord& food) {
    // An empty name gives npos too; a tab counts as a name.
    return food.FoodName.find_first_not_of(' ') == std::string::npos;
}

bool IsFreeCode(const FoodTable& table, int code) {
    return IsFoodCode(code) && IsFreeFood(table[code]);
}

int FirstFreeCode(const FoodTable& table) {
    for (int code = 1; code <= kFoods; ++code)
        if (IsFreeFood(table[code])) return code;
    // No feed has code 0: FindFood returns nullptr for it, FoodOfCode throws.
    return 0;
}

void MakeFree(FoodRecord& food) { food = FoodRecord{}; }

FoodNameCheck CheckFoodName(std::string_view utf8) {
    const auto bytes = Cp932Length(utf8);
    if (!bytes) return FoodNameCheck::NotCp932;
    // Seventeen double-byte characters just fit the 34 bytes.
    if (*bytes > kFoodNameBytes) return FoodNameCheck::TooLong;
    if (utf8.find('"') != std::string_view::npos) return FoodNameCheck::DoubleQuote;
    return FoodNameCheck::Ok;
}

} // namespace zkt
