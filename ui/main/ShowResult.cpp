// SPDX-License-Identifier: MIT
// The four grids of the main window: their layout and the texts of the result tables.
#include "ui/main/FrmMain.h"

#include "state/Numbers.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"

#include <QAction>

namespace zkt {
namespace {

struct NutrientRow {
    const char* label;
    const char* amount;  // requirement and supply
    const char* content; // after the content in DM; nullptr for none
};
const NutrientRow kNutrientRows[kNutrients] = {
    {" D M", "#0.00kg", nullptr},    {" C P", "###0.0 g ", "%  "},  {" DCP", "###0.0 g ", "%  "},
    {" TDN", "#0.00kg", "%  "},      {" D E", "#0.00Mcal", "/kg"}, {" M E", "#0.00Mcal", "/kg"},
    {" Ca", "##0.0 g ", "%  "},      {"  P", "##0.0 g ", "%  "},
};
const char* const kResultHeads[] = {"  要求量", "  給与量", "  充足率", "  DM含量"};

struct RatioRow {
    const char* label;
    int index;        // into RatioList
    const char* pattern;
    const char* unit;
    int significant;  // the precision the value is held in
};
const RatioRow kRatioRows[] = {
    {" N  R", 1, "#0.00 ", "", 15},   {"D M/BW", 2, "#0.00", "%", 15}, {"LDM/DM", 3, "#0.00", "%", 7},
    {"C F/DM", 11, "#0.00", "%", 15}, {"ADF/DM", 12, "#0.00", "%", 15}, {"NDF/DM", 13, "#0.00", "%", 15},
    {" 価 格", 0, "#####0.0", "", 7},
};

// The auxiliary table: the value and its reference range, by row (quantity) and column
// (basal, production, whole ration).
const char* const kHojoPatterns[4][3] = {
    {"#0.00( 9.2-12.8)", "#0.00( 4.1- 5.7)", "#0.00( 8.1-10.3)"},
    {"#0.00( 1.7- 2.1)", "#0.00( \\0.2- \\0.6)", "#0.00( 1.9- 2.5)"},
    {"#0.00( \\0.9- 1.3)", "#0.00(    -    )", "#0.00(    -    )"},
    {"#0.00(    -    )", "#0.00(12.8-13.8)", "#0.00(    -    )"},
};

// (TDN - DCP) / DCP of a slot, to one decimal, halves to even.
double FeedNR(const KyuyoSlot& k) {
    if (!(k.Value[DCP] > 0)) return 0;
    const double nr = (static_cast<double>(k.Value[TDN]) - k.Value[DCP]) / k.Value[DCP];
    return RoundHalfEven(nr * 10) / 10;
}

QString Fmt(double v, const char* pattern, int significant = 15) {
    return QStr(FormatNumber(v, pattern, significant));
}

} // namespace

void FrmMain::LayOutGrids() {
    const int px = TwipsPerPixelX(), py = TwipsPerPixelY();

    GrdResult->SetColWidth(0, 700);
    for (int c = 1; c <= 4; ++c) GrdResult->SetColWidth(c, 1200);
    GrdResult->SetSizeTwips(5500 + 6 * px, 9 * GrdResult->RowHeight(0) + 10 * py);
    for (int c = 1; c <= 4; ++c) GrdResult->SetTextMatrix(0, c, QString::fromUtf8(kResultHeads[c - 1]));
    for (int r = 1; r <= kNutrients; ++r) GrdResult->SetTextMatrix(r, 0, QString::fromUtf8(kNutrientRows[r - 1].label));

    for (int g = 1; g <= 2; ++g) {
        Grid* k = grdKyuyo[g];
        for (int r = 0; r < 10; ++r) k->SetRowHeight(r, 240);
        k->SetSizeTwips(4108 + 4 * px, 10 * k->RowHeight(0) + 11 * py + 8);
        k->SetColAlignment(2, kAlignRight);
        k->SetColWidth(0, 300);
        k->SetColWidth(1, 3200);
        k->SetColWidth(2, 600);
        for (int r = 0; r < 10; ++r) k->SetTextMatrix(r, 0, QStringLiteral("%1").arg(r + 1 + 10 * (g - 1), 2, 10, QLatin1Char('0')));
        k->SetCell(0, 0);
    }

    GrdResult2->SetSizeTwips(1650 + 3 * px, 7 * GrdResult2->RowHeight(0) + 8 * py);
    GrdResult2->SetColWidth(0, 750);
    GrdResult2->SetColWidth(1, 900);
    for (int r = 0; r < 7; ++r) GrdResult2->SetTextMatrix(r, 0, QString::fromUtf8(kRatioRows[r].label));
    GrdResult2->SetCol(1);
}

void FrmMain::ShowResult() {
    const ResultTable& t = m_state.ResultTable;
    const RatioList& ratio = m_state.RatioList;

    for (int c = 1; c <= 4; ++c) GrdResult->SetColAlignment(c, kAlignRight);
    for (int r = 1; r <= kNutrients; ++r) {
        const NutrientRow& row = kNutrientRows[r - 1];
        GrdResult->SetTextMatrix(r, 1, Fmt(t[r][1], row.amount));
        GrdResult->SetTextMatrix(r, 2, Fmt(t[r][2], row.amount));
        GrdResult->SetTextMatrix(r, 3, Fmt(t[r][3], "##0.0") + QLatin1Char('%'));
        GrdResult->SetTextMatrix(r, 4, row.content ? Fmt(ratio[r + 2], "##0.0") + QString::fromLatin1(row.content) : QString());
    }
    GrdResult->SetCell(0, 0);

    GrdResult2->SetColAlignment(1, kAlignRight);
    for (int r = 0; r < 7; ++r) {
        const RatioRow& row = kRatioRows[r];
        GrdResult2->SetTextMatrix(r, 1, Fmt(ratio[row.index], row.pattern, row.significant) + QString::fromLatin1(row.unit));
    }
    GrdResult2->SetCell(0, 0);

    if (MnuGraph->isChecked() && m_graphRedraw) m_graphRedraw();
    if (MnuHojo->isChecked() && m_grdHojo) FillHojo();
}

void FrmMain::FillHojo() {
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 3; ++c) {
            // The production ration's NR is held in single precision.
            const int significant = (r == 1 && c == 2) ? 7 : 15;
            m_grdHojo->SetTextMatrix(r, c, Fmt(m_state.NrTable[c][r], kHojoPatterns[r - 1][c - 1], significant));
        }
    }
    m_grdHojo->SetCell(0, 0);
}

void FrmMain::ShowKyuyo() {
    for (int n = 1; n <= kSlots; ++n) {
        const KyuyoSlot& k = m_state.KyuyoTable[n];
        Grid* g = grdKyuyo[n <= 10 ? 1 : 2];
        const int r = (n - 1) % 10;
        QString name = QStr(k.Name);
        if (m_state.ShowNR) name = QLatin1Char('[') + Fmt(FeedNR(k), "00.0") + QStringLiteral("] ") + name;
        g->SetTextMatrix(r, 1, k.HasFeed() ? name : QString());
        g->SetTextMatrix(r, 2, k.Value[Amount] > 0 ? QStr(FormatSingle(k.Value[Amount], "#0.0#")) : QString());
    }
    grdKyuyo[1]->SetCell(0, 0);
    grdKyuyo[2]->SetCell(0, 0);
}

} // namespace zkt
