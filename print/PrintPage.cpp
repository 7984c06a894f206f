// SPDX-License-Identifier: MIT
#include "print/Printouts.h"

#include "state/Text.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/PrintTarget.h"
#include "ui/toolkit/QtText.h"

namespace zkt {

void PrintPage(const AppState& s, PrintKind kind, PrintTarget& t, double titleSize, double bodySize) {
    if (kind == PrintKind::Seibun) PrintSeibun(s, t, titleSize, bodySize);
    else PrintResult(s, t, titleSize, bodySize);
}

namespace printout {
namespace {

// The designer's name as the first line can hold it: whole, or shortened behind an
// ellipsis, so that the line keeps its end " (By ZKT WIN)" on the page. A farmer and a
// designer of 20 full-width characters need about 130 columns where A4 portrait holds 110.
QString FittedDesigner(PrintTarget& t, const QString& lead, const QString& name, const QString& tail) {
    const auto fits = [&](const QString& shown) { return t.TextWidth(lead + shown + tail) <= t.PrintableWidth(); };
    if (fits(name)) return name;
    const QString ellipsis = QStringLiteral("…");
    QString shown = name;
    while (!shown.isEmpty()) {
        shown.chop(shown.size() >= 2 && shown.back().isLowSurrogate() ? 2 : 1);
        while (shown.endsWith(QLatin1Char(' ')) || shown.endsWith(QChar(0x3000))) shown.chop(1);
        if (fits(shown + ellipsis)) break;
    }
    return shown + ellipsis;
}

} // namespace

void PageHead(const AppState& s, PrintTarget& t, int lead, const QString& title, double titleSize, double bodySize) {
    const PrintHeader& h = s.PrintHeader;
    const QString date = QStr(h.Year) + QStringLiteral("年") + QStr(h.Month) + QStringLiteral("月") + QStr(h.Day) + QStringLiteral("日");
    const QString farmer = h.Name.empty() ? QString() : QStr(h.Name) + QStringLiteral("  様");
    t.SetFont(kGothic, bodySize, false);
    const QString blanks = QStringLiteral("      "), sign = QStringLiteral("設計:"), tail = QStringLiteral(" (By ZKT WIN)");
    const QString before = QStringLiteral("  ") + date + blanks + farmer + blanks + sign;
    const QString designer = sign + FittedDesigner(t, before, QStr(s.CurUserName), tail) + tail;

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

// A name read from a design may hold a line break or an escape; it prints on its line,
// each control character as "?" as on the screen.
QString SlotName(const KyuyoSlot& slot) { return OneLine(QStr(RTrimCtl(slot.Name))); }

} // namespace printout
} // namespace zkt
