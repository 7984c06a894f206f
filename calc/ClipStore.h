// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"
#include "state/ClipTable.h"

#include <string>

namespace zkt {

// What the clip takes from the ration and how its cells read, kept apart from the window so
// the texts can be checked without one.

// Whether storing the current ration needs the user's leave: some feed row holds a name
// that differs from the ration's feed in that row (trailing blanks aside).
bool ClipFeedsDiffer(const ClipState& clip, const AppState& s);

// Stores the current ration into slot n (1..8): the milk yield, the eight nutrients of the
// three views and the cost computed afresh, the names of the ration's rows and their amounts.
void StoreClipSlot(ClipState& clip, const AppState& s, int n);

// The stored name of a feed row: its label without the number and ")", trailing blanks removed.
std::string ClipFeedName(const ClipState& clip, int row);

// The text of a cell of the upper grid (already formatted when stored) and of the lower
// grid (a number, or text that reads as one, in "0.0##"; other text as it is).
std::string ClipTableText(const ClipCell& cell);
std::string ClipFeedText(const ClipCell& cell);

// The label of the upper grid's column 0, rows 1..9: the eight nutrients and the price.
const char* ClipNutrientLabel(int row);

// The clipboard text of the clip as its grids show it in view ClipView: tab-separated cells,
// each line ended by CR alone; the feed block first when feedsFirst.
std::string ClipClipboardText(const ClipState& clip, bool feedsFirst);

} // namespace zkt
