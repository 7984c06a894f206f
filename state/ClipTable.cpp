// SPDX-License-Identifier: MIT
#include "state/ClipTable.h"

#include <cstdio>

namespace zkt {

// Blanks clip cells to empty text, which IsUnset does not count as unset, and writes row labels
// such as "07)" for row 7.
std::string ClipRowLabel(int row) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d)", row);
    return buf;
}

// n is not checked; 0 would wipe the row labels in Feeds.
void ClearClipSlot(ClipState& clip, int n) {
    for (auto& row : clip.Table)
        for (int v = 1; v <= kClipViews; ++v) row[n][v] = std::string();
    for (int r = 1; r <= kClipFeedRows; ++r) clip.Feeds[r][n] = std::string();
}

void ResetClipLabels(ClipState& clip) {
    for (int r = 1; r <= kClipFeedRows; ++r) clip.Feeds[r][0] = ClipRowLabel(r);
}

void ClearClipAll(ClipState& clip) {
    for (int n = 1; n <= kClipSlots; ++n) ClearClipSlot(clip, n);
    ResetClipLabels(clip);
}

} // namespace zkt
