// SPDX-License-Identifier: MIT
#include "print/Printouts.h"

#include "state/Text.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/PrintTarget.h"
#include "ui/toolkit/QtText.h"

namespace zkt {

void PrintPage(AppState& s, PrintKind kind, PrintTarget& t, double titleSize, double bodySize) {
    if (kind == PrintKind::Seibun) PrintSeibun(s, t, titleSize, bodySize);
    else PrintResult(s, t, titleSize, bodySize);
}

namespace printout {

void PageHead(const AppState& s, PrintTarget& t, int lead, const QString& title, double titleSize, double bodySize) {
    const PrintHeader& h = s.PrintHeader;
    const QString date = QStr(h.Year) + QStringLiteral("年") + QStr(h.Month) + QStringLiteral("月") + QStr(h.Day) + QStringLiteral("日");
    const QString farmer = h.Name.empty() ? QString() : QStr(h.Name) + QStringLiteral("  様");
    const QString designer = QStringLiteral("設計:") + QStr(s.CurUserName) + QStringLiteral(" (By ZKT WIN)");

    t.SetFont(kGothic, bodySize, false);
    t.Spaces(2);
    t.Print(date);
    t.Spaces(6);
    t.Print(farmer);
    t.Spaces(6);
    t.Print(designer);
    t.EndLine();
    t.EndLine();
    t.EndLine();

    t.Spaces(lead);
    t.SetFont(kGothic, titleSize, true);
    t.Print(title);
    t.EndLine();
    t.SetFont(kGothic, titleSize, false);
    t.EndLine();
    t.EndLine();
    t.SetFont(kGothic, bodySize, false);
}

void DashLine(PrintTarget& t, int n) {
    t.Spaces(2);
    t.Print(QString(n, QLatin1Char('-')));
    t.EndLine();
}

QString SlotName(const KyuyoSlot& slot) { return QStr(RTrimCtl(slot.Name)); }

} // namespace printout
} // namespace zkt
