// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <array>
#include <string>

namespace zkt {

// How each place writes the name of a composition value (FoodValue order, 1..12). Every
// window, printout and file takes its column from here, so that the same value reads the
// same wherever it is shown.
struct NutrientName {
    const char* Key;     // "DM": file headers, the composition editor, the clip, messages
    const char* Spaced;  // "D M": the graph, the composition view, the printouts
    const char* RowHead; // " D M": the result grids' row heads (nutrients 1..8 only)
    const char* Json;    // "DM": the command-line tool's field names ("price" for the price)
};
inline constexpr std::array<NutrientName, kFoodValues + 1> kNutrientTable = {{
    {"", "", "", ""},
    {"DM", "D M", " D M", "DM"},
    {"CP", "C P", " C P", "CP"},
    {"DCP", "DCP", " DCP", "DCP"},
    {"TDN", "TDN", " TDN", "TDN"},
    {"DE", "D E", " D E", "DE"},
    {"ME", "M E", " M E", "ME"},
    {"Ca", "Ca", " Ca", "Ca"},
    {"P", "P", "  P", "P"},
    {"CF", "C F", "", "CF"},
    {"ADF", "ADF", "", "ADF"},
    {"NDF", "NDF", "", "NDF"},
    {"価格", "価格", "", "price"},
}};

// The auxiliary table's rows (NrTable's columns) and parts (NrTable's rows).
enum HojoRow : int { HojoNR = 1, HojoDMBW, HojoTDNBW, HojoDCPW };
enum RationPart : int { BasalPart = 1, ProductionPart, WholePart };

// How each place writes the name of an auxiliary-table row, HojoRow order (1..4).
struct HojoRowName {
    const char* Cell;    // " N  R": the auxiliary table, the main window's ratio grid, the least-cost dialog
    const char* Printed; // "N R": the result printout
    const char* Key;     // "NR": messages and the command-line tool's text
    const char* Json;    // "NR": the command-line tool's field names
};
inline constexpr std::array<HojoRowName, 5> kHojoRowNames = {{
    {"", "", "", ""},
    {" N  R", "N R", "NR", "NR"},
    {"D M/BW", "DM/BW", "DM/BW", "DMBW"},
    {"TDN/BW", "TDN/BW", "TDN/BW", "TDNBW"},
    {"DCP/ W", "DCP/W", "DCP/W", "DCPW"},
}};

// The reference range of a row of the auxiliary table for one part of the ration; a range
// that is not set shows as blanks.
struct ReferenceRange {
    bool Set = false;
    double Low = 0, High = 0;
};
inline constexpr ReferenceRange kReferenceRanges[5][4] = {
    {},
    {{}, {true, 9.2, 12.8}, {true, 4.1, 5.7}, {true, 8.1, 10.3}},
    {{}, {true, 1.7, 2.1}, {true, 0.2, 0.6}, {true, 1.9, 2.5}},
    {{}, {true, 0.9, 1.3}, {}, {}},
    {{}, {}, {true, 12.8, 13.8}, {}},
};

// "( 9.2-12.8)": each bound to one decimal in four places; "(    -    )" when not set.
const std::string& ReferenceRangeText(int row, int part);

// Which results the calculation holds in single precision, and so how many significant
// digits their texts may show: the cost per day (RatioList 0), LDM/DM (RatioList 3) and
// the production ration's NR (NrTable[ProductionPart][HojoNR]). All others are double.
inline constexpr int kSingleDigits = 7, kDoubleDigits = 15;
constexpr bool IsSingleRatio(int i) { return i == 0 || i == 3; }
constexpr bool IsSingleNr(int part, int column) { return part == ProductionPart && column == HojoNR; }
constexpr int RatioDigits(int i) { return IsSingleRatio(i) ? kSingleDigits : kDoubleDigits; }
constexpr int NrDigits(int part, int column) { return IsSingleNr(part, column) ? kSingleDigits : kDoubleDigits; }

} // namespace zkt
