// SPDX-License-Identifier: MIT
#include "calc/ResultText.h"

#include "state/Numbers.h"
#include "state/Nutrients.h"

namespace zkt {

// Turns the figures of a calculated ration into the exact strings the grids show. Each function
// picks one value out of the state by row, column or slot and gives it that cell's pattern. The
// state is only read, so the ration must be calculated before the result texts are asked for. Rows
// and slots index the tables unchecked.
const char* const kResultColumnHeads[5] = {"", "  要求量", "  給与量", "  充足率", "  DM含量"};
const char* const kResult2RowHeads[7] = {kHojoRowNames[HojoNR].Cell, kHojoRowNames[HojoDMBW].Cell, "LDM/DM", "C F/DM",
                                         "ADF/DM", "NDF/DM", " 価 格"};

namespace {

// Indexed by row 1..8; entry 0 is a filler. The blank after "g" makes that unit as wide as "kg".
const char* const kAmountPatterns[9] = {"",          "#0.00kg",   "###0.0 g ", "###0.0 g ", "#0.00kg",
                                        "#0.00Mcal", "#0.00Mcal", "##0.0 g ",  "##0.0 g "};

} // namespace

std::string ResultCellText(const AppState& s, int row, int column) {
    switch (column) {
    case 1:
    case 2: return FormatNumber(s.ResultTable[row][column], kAmountPatterns[row]);
    case 3: return FormatNumber(s.ResultTable[row][3], "##0.0") + "%";
    case 4:
        if (row == 1) return "";
        // Row 2 reads RatioList[4] and row 8 RatioList[10]. Rows 5 and 6 are energy, so their
        // content is per kg and not a percentage.
        return FormatNumber(s.RatioList[row + 2], "##0.0") + (row == 5 || row == 6 ? "/kg" : "%  ");
    }
    return "";
}

std::string Result2CellText(const AppState& s, int row) {
    const RatioList& r = s.RatioList;
    switch (row) {
    case 0: return FormatNumber(r[1], "#0.00 ");
    case 1: return FormatNumber(r[2], "#0.00") + "%";
    case 2: return FormatNumber(r[3], "#0.00", RatioDigits(3)) + "%";
    case 3: return FormatNumber(r[11], "#0.00") + "%";
    case 4: return FormatNumber(r[12], "#0.00") + "%";
    case 5: return FormatNumber(r[13], "#0.00") + "%";
    case 6: return FormatNumber(r[0], "#####0.0", RatioDigits(0));
    }
    return "";
}

std::string HojoCellText(const AppState& s, int row, int column) {
    const double v = s.NrTable[column][row];
    // NrTable is indexed by column first, the reverse of this function's arguments.
    std::string text = FormatNumber(v, "#0.00", NrDigits(column, row));
    text += ReferenceRangeText(row, column);
    return text;
}

std::string KyuyoNumberText(int slot) {
    // Only 0..99 can be built from two digits: 7 gives '0' and '7'. Anything else would leave the
    // digit characters.
    if (slot < 0 || slot > 99) return FormatNumber(slot, "00");
    return {static_cast<char>('0' + slot / 10), static_cast<char>('0' + slot % 10)};
}

double FeedNR(const KyuyoSlot& slot) {
    const double dcp = slot.Value[DCP], tdn = slot.Value[TDN];
    // Without DCP the ratio is 0 instead of a division by zero. TDN 60 and DCP 10 give (60 - 10) /
    // 10 = 5.0.
    const double nr = dcp > 0 ? (tdn - dcp) / dcp : 0.0;
    return RoundHalfEven(nr * 10) / 10;
}

std::string KyuyoNameText(const AppState& s, int slot) {
    const KyuyoSlot& k = s.KyuyoTable[slot];
    if (!k.HasFeed()) return "";
    if (!s.ShowNR) return k.Name;
    return "[" + FormatNumber(FeedNR(k), "00.0") + "] " + k.Name;
}

std::string KyuyoAmountText(const AppState& s, int slot) {
    const float a = s.KyuyoTable[slot].Value[Amount];
    // Zero shows as an empty cell, not as "0.0".
    return a > 0 ? FormatSingle(a, "#0.0#") : "";
}

} // namespace zkt
