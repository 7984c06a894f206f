// SPDX-License-Identifier: MIT
// The main window's grids: their layout (the fed-feed grids' by their panel) and the texts of
// the result tables.
#include "ui/main/FrmMain.h"

#include "calc/ResultText.h"
#include "state/Nutrients.h"
#include "ui/main/KyuyoPanel.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"


namespace zkt {

// Sets up and fills the two result grids in two stages. The layout pass writes sizes and fixed
// headings; ShowResult then rewrites only the value cells from the state, so it can run after
// every calculation. The fed-feed grids go through their panel in both stages.
void FrmMain::LayOutGrids() {
    const int px = TwipsPerPixelX(), py = TwipsPerPixelY();

    GrdResult->SetColWidth(0, 700);
    for (int c = 1; c <= 4; ++c) GrdResult->SetColWidth(c, 1200);
    // The widths add up to 700 + 4 * 1200 = 5500 twips; five columns add 6 pixels and nine rows
    // add 10, one more than their number.
    GrdResult->SetSizeTwips(5500 + 6 * px, 9 * GrdResult->RowHeight(0) + 10 * py);
    for (int c = 1; c <= 4; ++c) GrdResult->SetTextMatrix(0, c, QString::fromUtf8(kResultColumnHeads[c]));
    for (int r = 1; r <= kNutrients; ++r) GrdResult->SetTextMatrix(r, 0, QString::fromUtf8(kNutrientTable[r].RowHead));

    m_kyuyo->LayOut();

    GrdResult2->SetSizeTwips(1650 + 3 * px, 7 * GrdResult2->RowHeight(0) + 8 * py);
    GrdResult2->SetColWidth(0, 750);
    GrdResult2->SetColWidth(1, 900);
    for (int r = 0; r < 7; ++r) GrdResult2->SetTextMatrix(r, 0, QString::fromUtf8(kResult2RowHeads[r]));
    GrdResult2->SetCol(1);
}

void FrmMain::ShowResult() {
    for (int c = 1; c <= 4; ++c) GrdResult->SetColAlignment(c, kAlignRight);
    for (int r = 1; r <= kNutrients; ++r)
        for (int c = 1; c <= 4; ++c) GrdResult->SetTextMatrix(r, c, QStr(ResultCellText(m_state, r, c)));
    GrdResult->SetCell(0, 0);

    GrdResult2->SetColAlignment(1, kAlignRight);
    // This grid has no heading row, so its values start at row 0, unlike those above.
    for (int r = 0; r < 7; ++r) GrdResult2->SetTextMatrix(r, 1, QStr(Result2CellText(m_state, r)));
    GrdResult2->SetCell(0, 0);
}

void FrmMain::ShowKyuyo() { m_kyuyo->ShowKyuyo(); }

} // namespace zkt
