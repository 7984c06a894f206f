// SPDX-License-Identifier: MIT
#include "print/Printouts.h"

#include "calc/CalcRation.h"
#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "state/Ration.h"
#include "state/Text.h"
#include "ui/toolkit/PrintTarget.h"
#include "ui/toolkit/QtText.h"

#include <vector>

namespace zkt {
namespace {

using printout::DashLine;

QString Formatted(double value, const char* pattern, int significant = 15) {
    return QStr(TrimBlanks(FormatNumber(value, pattern, significant)));
}

// Body weight, parity, milk and gain are printed as bare numbers: a blank for the sign,
// the shortest decimal form, a blank.
QString Plain(double value, int significant = 15) { return QStr(PrintNumber(value, significant)); }

void CowLine(const CowStates& c, PrintTarget& t) {
    t.Spaces(5);
    t.Print(QStringLiteral("体重 : ") + Plain(c.BW) + QStringLiteral("kg"));
    t.Spaces(6);
    t.Print(Plain(c.San) + QStringLiteral(" 産"));
    if (c.Milk > 0) {
        t.Spaces(6);
        t.Print(QStringLiteral("乳量 : ") + Plain(c.Milk) + QStringLiteral("kg"));
    }
    if (c.Nin != 0) {
        t.Spaces(6);
        t.Print(QStringLiteral("妊娠末期"));
    }
    // The gain counts only for a growing cow (parity 0 or 1); beyond that the calculation
    // ignores it, and a design read from the file can still hold one.
    if (c.DG != 0 && !(c.San > 1)) {
        t.Spaces(6);
        t.Print(QStringLiteral("増体量 : ") + Plain(c.DG, 7) + QStringLiteral("kg/day"));
    }
    t.EndLine();
}

struct Fed {
    QString name, amount;
};

// The fed feeds of one grid's half of the ration, in slot order.
std::vector<Fed> FedFeeds(const AppState& s, int grid) {
    std::vector<Fed> out;
    for (int row = 0; row < kGridRows; ++row) {
        const KyuyoSlot& k = s.KyuyoTable[SlotOfCell(grid, row)];
        if (k.Value[Amount] > 0) out.push_back({printout::SlotName(k), Formatted(k.Value[Amount], "##0.00", 7)});
    }
    return out;
}

// A half's entry: the name from `nameColumn` (after three blanks on the left), the amount
// ending at `lastColumn`.
void FedEntry(PrintTarget& t, const Fed& f, int nameColumn, int lastColumn) {
    if (nameColumn == 0) t.Spaces(3);
    else t.Tab(nameColumn);
    t.Print(f.name);
    t.Tab(lastColumn + 1 - static_cast<int>(f.amount.size()));
    t.Print(f.amount);
}

// The rules above and below the feed lines, one over each half.
void HalfRules(PrintTarget& t) {
    t.Spaces(2);
    t.Print(QString(42, QLatin1Char('-')));
    t.Tab(52);
    t.Print(QString(42, QLatin1Char('-')));
    t.EndLine();
}

void FeedLines(const AppState& s, PrintTarget& t) {
    t.Spaces(7);
    t.Print(QStringLiteral("飼  料  名"));
    t.Tab(40);
    t.Print(QStringLiteral("kg"));
    t.Tab(59);
    t.Print(QStringLiteral("飼  料  名"));
    t.Tab(89);
    t.Print(QStringLiteral("kg"));
    t.EndLine();
    HalfRules(t);

    const std::vector<Fed> left = FedFeeds(s, 1), right = FedFeeds(s, 2);
    for (std::size_t k = 0; k < left.size() || k < right.size(); ++k) {
        if (k < left.size()) FedEntry(t, left[k], 0, 43);
        if (k < right.size()) FedEntry(t, right[k], 53, 92);
        t.EndLine();
    }
    HalfRules(t);
}

// The text ends at column 92, the amounts' column: its start counts characters, and its
// three full-width characters take the three columns more that it needs.
void CostLine(float cost, PrintTarget& t) {
    if (!(cost > 0)) return;
    const QString c = QStringLiteral("１日 ") + QStr(FormatSingle(cost, "####0.0")) + QStringLiteral(" 円");
    t.Tab(90 - static_cast<int>(c.size()));
    t.Print(c);
    t.EndLine();
}

// Requirement and supply: two decimals, a last 0 dropped, the point in column 9 + 10 n.
void RuleA(PrintTarget& t, const ResultTable& r, int column) {
    for (int n = 1; n <= kNutrients; ++n) {
        QString v = Formatted(r[n][column], "###0.00");
        const int length = static_cast<int>(v.size());
        if (v.endsWith(QLatin1Char('0'))) v.chop(1);
        t.Tab(12 + 10 * n - length);
        t.Print(v);
    }
}

// Sufficiency and content in DM: one decimal and a blank, the point in column 9 + 10 n.
void RuleB(PrintTarget& t, double value, int n) {
    const QString v = Formatted(value, "##0.0") + QLatin1Char(' ');
    t.Tab(12 + 10 * n - static_cast<int>(v.size()));
    t.Print(v);
}

void NutrientTable(const AppState& s, PrintTarget& t) {
    t.Spaces(17);
    t.Print(QString::fromLatin1(kNutrientTable[DM].Spaced));
    for (int n = 2; n <= kNutrients; ++n) {
        t.Tab(7 + 10 * n);
        t.Print(QString::fromLatin1(kNutrientTable[n].Spaced));
    }
    t.EndLine();
    DashLine(t, 90);

    const char* rows[] = {"要求量", "給与量", "充足率", "DM含量"};
    for (int row = 0; row < 4; ++row) {
        t.Spaces(3);
        t.Print(QString::fromUtf8(rows[row]));
        if (row < 2) RuleA(t, s.ResultTable, row + 1);
        else if (row == 2)
            for (int n = 1; n <= kNutrients; ++n) RuleB(t, s.ResultTable[n][3], n);
        else
            for (int n = 2; n <= kNutrients; ++n) RuleB(t, s.RatioList[n + 2], n);
        t.EndLine();
    }
    DashLine(t, 90);
    t.Tab(49);
    t.Print(QStringLiteral("( DM,TDN:kg   CP,DCP,Ca,P:g   DE,ME:Mcal )"));
    t.EndLine();
}

void FibreLine(const RatioList& r, PrintTarget& t) {
    const char* labels[] = {"CF/DM : ", "ADF/DM : ", "NDF/DM : "};
    for (int i = 0; i < 3; ++i) {
        t.Spaces(i == 0 ? 6 : 4);
        t.Print(QString::fromLatin1(labels[i]) + QStr(FormatNumber(r[11 + i], "##0.0#")));
    }
    t.EndLine();
}

void RatioTable(const NrTable& nr, PrintTarget& t) {
    const char* heads[] = {"    基 礎", "    生 産", "    合 計"};
    for (int part = 0; part < 3; ++part) {
        t.Tab(16 + 20 * part);
        t.Print(QString::fromUtf8(heads[part]));
    }
    t.EndLine();
    DashLine(t, 71);
    for (int r = 1; r <= 4; ++r) {
        t.Spaces(3);
        t.Print(QString::fromLatin1(kHojoRowNames[r].Printed));
        for (int part = 1; part <= 3; ++part) {
            t.Tab(16 + 20 * (part - 1));
            t.Print(QStr(FormatNumber(nr[part][r], "00.00", NrDigits(part, r))));
            t.Tab(22 + 20 * (part - 1));
            t.Print(QStr(ReferenceRangeText(r, part)));
        }
        t.EndLine();
    }
    DashLine(t, 71);
}

} // namespace

void PrintResult(const AppState& s, PrintTarget& t, double titleSize, double bodySize) {
    printout::PageHead(s, t, 40, QStringLiteral("和牛飼料計算"), titleSize, bodySize);
    CowLine(s.Cow, t);
    t.EndLine();
    t.EndLine();
    FeedLines(s, t);
    CostLine(RationCost(s), t);
    t.EndLine();
    t.EndLine();
    NutrientTable(s, t);
    t.EndLine();
    t.EndLine();
    FibreLine(s.RatioList, t);
    t.EndLine();
    t.EndLine();
    RatioTable(s.NrTable, t);
}

} // namespace zkt
