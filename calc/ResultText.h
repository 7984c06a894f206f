// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <string>

namespace zkt {

// The cell texts that the result grids and the fed-feed grids show, computed once here so
// that the main window, the auxiliary table and the command-line tool agree to the character.

// Fixed texts of GrdResult, row 0 columns 1..4 (column 0 is kNutrientTable's RowHead).
extern const char* const kResultColumnHeads[5];
// Fixed texts of GrdResult2, column 0 rows 0..6.
extern const char* const kResult2RowHeads[7];

// GrdResult row 1..8, column 1 requirement, 2 supply, 3 sufficiency, 4 content in DM.
std::string ResultCellText(const AppState& s, int row, int column);
// GrdResult2 row 0..6: NR, DM/BW, LDM/DM, CF/DM, ADF/DM, NDF/DM, cost per day.
std::string Result2CellText(const AppState& s, int row);
// GrdHojo row 1..4 (NR, DM/BW, TDN/BW, DCP/W), column 1 basal, 2 production, 3 whole.
std::string HojoCellText(const AppState& s, int row, int column);

// A fed-feed grid's slot number ("01".."20"), name column and amount column for slot 1..20.
std::string KyuyoNumberText(int slot);
std::string KyuyoNameText(const AppState& s, int slot);
std::string KyuyoAmountText(const AppState& s, int slot);

// The NR of one feed to one decimal, as the name column shows it.
double FeedNR(const KyuyoSlot& slot);

} // namespace zkt
