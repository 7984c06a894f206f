// SPDX-License-Identifier: MIT
#include "calc/ResultText.h"

#include "state/Numbers.h"

namespace zkt {

const char* const kResultColumnHeads[5] = {"", "  要求量", "  給与量", "  充足率", "  DM含量"};
const char* const kResultRowHeads[9] = {"", " D M", " C P", " DCP", " TDN", " D E", " M E", " Ca", "  P"};
const char* const kResult2RowHeads[7] = {" N  R", "D M/BW", "LDM/DM", "C F/DM", "ADF/DM", "NDF/DM", " 価 格"};

namespace {

const char* const kAmountPatterns[9] = {"",          "#0.00kg",   "###0.0 g ", "###0.0 g ", "#0.00kg",
                                        "#0.00Mcal", "#0.00Mcal", "##0.0 g ",  "##0.0 g "};

// The reference ranges are part of the pattern; "\0" keeps a 0 from being a digit place.
const char* const kHojoPatterns[5][4] = {
    {},
    {"", "#0.00( 9.2-12.8)", "#0.00( 4.1- 5.7)", "#0.00( 8.1-10.3)"},
    {"", "#0.00( 1.7- 2.1)", "#0.00( \\0.2- \\0.6)", "#0.00( 1.9- 2.5)"},
    {"", "#0.00( \\0.9- 1.3)", "#0.00(    -    )", "#0.00(    -    )"},
    {"", "#0.00(    -    )", "#0.00(12.8-13.8)", "#0.00(    -    )"},
};

} // namespace

std::string ResultCellText(const AppState& s, int row, int column) {
    switch (column) {
    case 1:
    case 2: return FormatNumber(s.ResultTable[row][column], kAmountPatterns[row]);
    case 3: return FormatNumber(s.ResultTable[row][3], "##0.0") + "%";
    case 4:
        if (row == 1) return "";
        return FormatNumber(s.RatioList[row + 2], "##0.0") + (row == 5 || row == 6 ? "/kg" : "%  ");
    }
    return "";
}

std::string Result2CellText(const AppState& s, int row) {
    const RatioList& r = s.RatioList;
    switch (row) {
    case 0: return FormatNumber(r[1], "#0.00 ");
    case 1: return FormatNumber(r[2], "#0.00") + "%";
    case 2: return FormatNumber(r[3], "#0.00", 7) + "%"; // held in single precision
    case 3: return FormatNumber(r[11], "#0.00") + "%";
    case 4: return FormatNumber(r[12], "#0.00") + "%";
    case 5: return FormatNumber(r[13], "#0.00") + "%";
    case 6: return FormatNumber(r[0], "#####0.0", 7);
    }
    return "";
}

std::string HojoCellText(const AppState& s, int row, int column) {
    const double v = s.NrTable[column][row];
    return FormatNumber(v, kHojoPatterns[row][column], column == 2 && row == 1 ? 7 : 15);
}

std::string KyuyoNumberText(int slot) { return FormatNumber(slot, "00"); }

double FeedNR(const KyuyoSlot& slot) {
    const double dcp = slot.Value[DCP], tdn = slot.Value[TDN];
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
    return a > 0 ? FormatSingle(a, "#0.0#") : "";
}

} // namespace zkt
