// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

class QString;

namespace zkt {

class PrintTarget;

// Which page the print dialog and the preview are for.
enum class PrintKind { Result = 0, Seibun = 1 };

// Font sizes in points: on paper, and on the preview at a zoom of 1.
constexpr double kPaperTitleSize = 13, kPaperBodySize = 9.75;
constexpr double kPreviewTitleSize = 13, kPreviewBodySize = 10;

// The result page: header, cow, fed feeds and cost, requirement and supply, ratios.
void PrintResult(const AppState& s, PrintTarget& t, double titleSize, double bodySize);

// The composition of every feed in the ration, one row per feed.
void PrintSeibun(const AppState& s, PrintTarget& t, double titleSize, double bodySize);

// The printout of `kind`.
void PrintPage(const AppState& s, PrintKind kind, PrintTarget& t, double titleSize, double bodySize);

namespace printout {

// What both pages share: the header line with date, farmer and designer, two empty lines,
// the bold title after `lead` blanks and the two empty lines in the title's size.
void PageHead(const AppState& s, PrintTarget& t, int lead, const QString& title, double titleSize, double bodySize);
// Two blanks and a rule of n dashes, ended.
void DashLine(PrintTarget& t, int n);
// A slot's name as printed: without trailing blanks and control characters.
QString SlotName(const KyuyoSlot& slot);

} // namespace printout
} // namespace zkt
