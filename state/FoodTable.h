// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <cstddef>
#include <string_view>

namespace zkt {

inline constexpr std::size_t kFoodNameBytes = 34; // the name box and the design file's field

// A code is a feed's place in the table, 1..300.
constexpr bool IsFoodCode(int code) { return code >= 1 && code <= kFoods; }

// The record of a code 1..300; any other code throws std::out_of_range.
FoodRecord& FoodOfCode(FoodTable& table, int code);
const FoodRecord& FoodOfCode(const FoodTable& table, int code);
// The record of a code 1..300, or nullptr for any other code: for callers that check, such
// as windows, where an exception would have to cross the event loop.
FoodRecord* FindFood(FoodTable& table, int code);
const FoodRecord* FindFood(const FoodTable& table, int code);

// A free position has a name that is empty or blanks only.
bool IsFreeFood(const FoodRecord& food);
bool IsFreeCode(const FoodTable& table, int code); // false for a code outside 1..300

// The first free code searching 1 to 300 upwards; 0 when every position holds a feed.
int FirstFreeCode(const FoodTable& table);

// Empty name and twelve empty values.
void MakeFree(FoodRecord& food);

// Why a name cannot be stored in the library, for the composition editor to refuse it
// where it is typed. The feed file has no escape for a double quote, so a name holding one
// would end early on the next read.
enum class FoodNameCheck { Ok, NotCp932, TooLong, DoubleQuote };
FoodNameCheck CheckFoodName(std::string_view utf8);

} // namespace zkt
