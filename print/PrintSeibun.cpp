// SPDX-License-Identifier: MIT
#include "print/Printouts.h"

#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "ui/toolkit/PrintTarget.h"
#include "ui/toolkit/QtText.h"

namespace zkt {
namespace {

// Patterns of composition values 1..11 in FoodValue order. Value k ends in column
// 43 + 6 (k - 1); its header stands at column 40 + 6 (k - 1).
const char* const kPatterns[11] = {"##0.0",  "##0.0",  "##0.0",  "##0.0", "##0.00", "##0.00",
                                   "##0.00", "##0.00", "##0.0",  "##0.0", "##0.0"};

void FeedRow(const KyuyoSlot& slot, PrintTarget& t) {
    t.Spaces(3);
    t.Print(printout::SlotName(slot));
    for (int k = 1; k <= 11; ++k) {
        const QString v = QStr(FormatSingle(slot.Value[k], kPatterns[k - 1]));
        t.Tab(44 + 6 * (k - 1) - static_cast<int>(v.size()));
        t.Print(v);
    }
    t.EndLine();
    t.EndLine();
}

} // namespace

void PrintSeibun(const AppState& s, PrintTarget& t, double titleSize, double bodySize) {
    printout::PageHead(s, t, 44, QStringLiteral("給与飼料成分"), titleSize, bodySize);
    t.Spaces(7);
    t.Print(QStringLiteral("飼  料  名"));
    for (int k = 1; k <= 11; ++k) {
        t.Tab(40 + 6 * (k - 1));
        t.Print(QString::fromLatin1(kNutrientTable[k].Spaced));
    }
    t.EndLine();
    printout::DashLine(t, 102);
    // Every feed in the ration, fed or not: the test is on its DM, not on its amount.
    for (int n = 1; n <= kSlots; ++n)
        if (s.KyuyoTable[n].HasFeed()) FeedRow(s.KyuyoTable[n], t);
    printout::DashLine(t, 102);
    t.Tab(54);
    t.Print(QStringLiteral("( Ca,P : DM %,   DE,ME : Mcal/kg,   他は原物中 % )"));
    t.EndLine();
}

} // namespace zkt
