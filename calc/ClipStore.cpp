// SPDX-License-Identifier: MIT
#include "calc/ClipStore.h"

#include "calc/CalcRation.h"
#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "state/Text.h"

namespace zkt {

// Turns the current ration into one column of a comparison clip and turns the clip back into text.
// StoreClipSlot formats the nutrient results as strings but keeps feed amounts as numbers, which
// are formatted only when read. Feed names sit in column 0, shared by all slots, so
// ClipFeedsDiffer has to be asked before a store overwrites them. The clipboard text is built
// through the same cell readers, so it follows their formatting.
const char* ClipNutrientLabel(int row) {
    if (row >= 1 && row <= kNutrients) return kNutrientTable[row].Key;
    return row == kNutrients + 1 ? kNutrientTable[Price].Key : "";
}

namespace {

// Patterns of rows 1..8 in the requirement and supply views; the sufficiency view shows
// every nutrient to one decimal.
const char* const kAmountPatterns[kNutrients + 1] = {"", "##0.00", "##0.0", "##0.0", "#0.00",
                                                     "#0.00", "#0.00", "##0.0", "##0.0"};

std::string CellString(const ClipCell& cell) {
    if (const auto* t = std::get_if<std::string>(&cell)) return *t;
    if (const auto* f = std::get_if<float>(&cell)) return PlainSingle(*f);
    return {};
}

// The text after the first three characters (the row number and ")"), counting a
// multi-byte character as one, as a label read from a file may hold anything.
std::string AfterThreeCharacters(const std::string& text) {
    // Text shorter than three characters leaves i at the end, so the result is empty; "01)ABC"
    // gives "ABC".
    size_t i = 0;
    for (int chars = 0; chars < 3 && i < text.size(); ++chars) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(i);
}

void AppendLine(std::string& out, const std::string& first, const ClipState& clip, int row, bool feeds) {
    out += first;
    for (int c = 1; c <= kClipSlots; ++c) {
        out += '\t';
        out += feeds ? ClipFeedText(clip.Feeds[row][c]) : ClipTableText(clip.Table[row][c][clip.ClipView]);
    }
    out += '\r';
}

void AppendNutrients(std::string& out, const ClipState& clip) {
    for (int row = 1; row < kClipRows; ++row) AppendLine(out, ClipNutrientLabel(row), clip, row, false);
}

void AppendFeeds(std::string& out, const ClipState& clip) {
    for (int r = 1; r <= kClipFeedRows; ++r) {
        const std::string name = ClipFeedName(clip, r);
        // A row without a name is left out even if a slot still holds an amount in it.
        if (!name.empty()) AppendLine(out, name, clip, r, true);
    }
}

} // namespace

std::string ClipFeedName(const ClipState& clip, int row) {
    return RTrimCtl(AfterThreeCharacters(CellString(clip.Feeds[row][0])));
}

bool ClipFeedsDiffer(const ClipState& clip, const AppState& s) {
    for (int r = 1; r <= kClipFeedRows; ++r) {
        const std::string stored = ClipFeedName(clip, r);
        // A feed since removed from the ration counts as a difference, while a row stored without
        // a name never does.
        if (!stored.empty() && stored != RTrimCtl(s.KyuyoTable[r].Name)) return true;
    }
    return false;
}

void StoreClipSlot(ClipState& clip, const AppState& s, int n) {
    const std::string milk = FormatNumber(s.Cow.Milk, "#0.0") + " kg";
    // Widening to double first keeps the product exact, so a cost of 12.25 becomes 122.5, rounds
    // to 122 and is stored as 12.2.
    const double cost = RoundHalfEven(static_cast<double>(RationCost(s)) * 10) / 10;
    const std::string costText = FormatNumber(cost, "#0.0");
    for (int v = 1; v <= kClipViews; ++v) {
        clip.Table[0][n][v] = milk;
        // View v is also the column of ResultTable, which is read as it stands: CalcRation must
        // have run since the last change, as only the cost is recomputed here.
        for (int row = 1; row <= kNutrients; ++row)
            clip.Table[row][n][v] = FormatNumber(s.ResultTable[row][v], v == 3 ? "##0.0" : kAmountPatterns[row]);
        clip.Table[9][n][v] = costText;
    }
    for (int r = 1; r <= kClipFeedRows; ++r) {
        // This renames the row for every slot, including those stored earlier.
        clip.Feeds[r][0] = ClipRowLabel(r) + s.KyuyoTable[r].Name;
        const float amount = s.KyuyoTable[r].Value[Amount];
        // Zero or negative amounts become an empty string, so the cell shows blank instead of
        // "0.0".
        clip.Feeds[r][n] = amount > 0 ? ClipCell(amount) : ClipCell(std::string());
    }
}

std::string ClipTableText(const ClipCell& cell) { return CellString(cell); }

std::string ClipFeedText(const ClipCell& cell) {
    if (const auto* f = std::get_if<float>(&cell)) return FormatSingle(*f, "0.0##");
    const std::string text = CellString(cell);
    // Blank text is returned before any attempt to read it as a number.
    if (TrimBlanks(text).empty()) return text;
    if (const auto v = ParseFileNumber(text)) return FormatNumber(*v, "0.0##");
    return text;
}

std::string ClipClipboardText(const ClipState& clip, bool feedsFirst) {
    std::string out;
    AppendLine(out, "", clip, 0, false);
    if (feedsFirst) {
        AppendFeeds(out, clip);
        // A lone CR leaves an empty line between the two blocks.
        out += '\r';
        AppendNutrients(out, clip);
    } else {
        AppendNutrients(out, clip);
        out += '\r';
        AppendFeeds(out, clip);
    }
    return out;
}

} // namespace zkt
