// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <variant>

namespace zkt {

// One cell of the clip: never set since the program started, a text, or a number (an amount
// stored from the ration). The three are written differently to a clip file.
using ClipCell = std::variant<std::monostate, std::string, float>;

inline constexpr int kClipRows = 10;     // 0 milk yield, 1..8 DM..P, 9 cost per day
inline constexpr int kClipSlots = 8;
inline constexpr int kClipViews = 3;     // 1 requirement, 2 supply, 3 sufficiency
inline constexpr int kClipFeedRows = 20;

// [row 0..9][slot 1..8][view 1..3]; the cells hold the texts as shown.
using ClipTable = std::array<std::array<std::array<ClipCell, kClipViews + 1>, kClipSlots + 1>, kClipRows>;
// [feed row 1..20][column 0 the row label, 1..8 the amounts of the slots]
using ClipFeeds = std::array<std::array<ClipCell, kClipSlots + 1>, kClipFeedRows + 1>;

struct ClipState {
    ClipTable Table;
    ClipFeeds Feeds;
    int ClipView = 3;
};

inline bool IsUnset(const ClipCell& c) { return std::holds_alternative<std::monostate>(c); }

// The bare label of a feed row: its number as two digits and ")".
std::string ClipRowLabel(int row);

// Column 0 of the feed rows as a new clip window writes it: the bare labels, names dropped.
void ResetClipLabels(ClipState& clip);

// Every cell of slot n (1..8) becomes empty text; the row labels stay.
void ClearClipSlot(ClipState& clip, int n);

// Every cell of every slot becomes empty text and the row labels become bare.
void ClearClipAll(ClipState& clip);

} // namespace zkt
