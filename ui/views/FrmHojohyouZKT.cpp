// SPDX-License-Identifier: MIT
#include "ui/views/FrmHojohyouZKT.h"

#include "calc/ResultText.h"
#include "state/AppState.h"
#include "state/Nutrients.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"
#include "ui/toolkit/Twips.h"

#include <QEvent>

namespace zkt {
namespace {

// Shows a table of ratio texts, four rows by three columns, in a grid with one heading row and one
// heading column. The constructor lays out the grid once, fills it and then sizes the window to
// it; afterwards FillHojo rewrites only the value cells, on RationChanged and when the grid gains
// the focus.
const char* const kHeads[4] = {"", "     基  礎", "     生  産", "     合  計"};

} // namespace

FrmHojohyouZKT::FrmHojohyouZKT(AppState& state, MainRoutines& main)
    : ViewWindow(main, QStringLiteral("FrmHojohyouZKT"), QStringLiteral("補助表"), state.Settings.Kl, state.Settings.Kt),
      m_state(state) {
    GrdHojo = new Grid(5, 4, 1, 1, Client());
    GrdHojo->setObjectName(QStringLiteral("GrdHojo"));
    GrdHojo->setAccessibleName(QStringLiteral("補助表"));
    GrdHojo->setFont(ToolkitFont(kGothic, 9));
    GrdHojo->SetHighlight(false);
    GrdHojo->move(0, 0);
    for (int c = 1; c <= 3; ++c) GrdHojo->SetColAlignment(c, kAlignRight);
    // Must come before FinishLayout, which is given the grid's size as LayOutHojo leaves it.
    LayOutHojo();
    FillHojo();
    FinishLayout(GrdHojo->size());
    connect(&main.Notifier(), &StateNotifier::RationChanged, this, &FrmHojohyouZKT::FillHojo);
}

void FrmHojohyouZKT::LayOutHojo() {
    GrdHojo->SetColWidth(0, 700);
    for (int c = 1; c <= 3; ++c) GrdHojo->SetColWidth(c, 1800);
    // 6100 is the sum of the column widths, 700 + 3 * 1800; the extra pixels are added in twips.
    // The height takes row 0 as the measure for all five rows.
    GrdHojo->SetSizeTwips(6100 + 5 * TwipsPerPixelX(), 5 * GrdHojo->RowHeight(0) + 6 * TwipsPerPixelY());
    for (int c = 1; c <= 3; ++c) GrdHojo->SetTextMatrix(0, c, QString::fromUtf8(kHeads[c]));
    for (int r = 1; r <= 4; ++r) GrdHojo->SetTextMatrix(r, 0, QString::fromUtf8(kHojoRowNames[r].Cell));
}

// The value cells, from the ratios of the last calculation.
void FrmHojohyouZKT::FillHojo() {
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) GrdHojo->SetTextMatrix(r, c, QStr(HojoCellText(m_state, r, c)));
    GrdHojo->SetCell(0, 0);
}

bool FrmHojohyouZKT::eventFilter(QObject* watched, QEvent* e) {
    // The event is still passed on, so the base class keeps handling Escape.
    if (watched == GrdHojo && e->type() == QEvent::FocusIn) FillHojo();
    return ViewWindow::eventFilter(watched, e);
}

} // namespace zkt
