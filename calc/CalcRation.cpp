// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"

#include "state/Numbers.h"
#include "state/Ration.h"

#include <cmath>

namespace zkt {
namespace {

// A zero divisor can only come from a cow state edited outside the program; it gives 0
// instead of an infinity that would spread through every table.
double Div(double a, double b) { return b != 0 ? a / b : 0.0; }

// Powers of the body weight; a negative weight (hand-edited file) counts as 0 here.
double PowBW(double bw, double e) { return bw > 0 ? std::pow(bw, e) : 0.0; }

struct Basal {
    double ME, DE, TDN, DM, CP, DCP, Ca, P;
    double CaPerMilk, PPerMilk;
};

Basal MatureBasal(const CowStates& cow, RequirementDetail& d) {
    const double bw = cow.BW;
    Basal b{};
    b.ME = 0.1098 * PowBW(bw, 0.75);
    b.TDN = b.ME / 3.62;
    b.DE = b.ME / 0.82;
    b.DM = b.ME / 1.77;
    const double faecal = 30 * b.DM;
    const double net = faecal + 2.75 * PowBW(bw, 0.5) + 0.2 * PowBW(bw, 0.6) + 0;
    b.CP = net / 0.51;
    b.DCP = 0.85 * b.CP - faecal;
    b.Ca = 0.0154 * bw / 0.5;
    b.P = 0.028 * bw / 0.85;
    b.CaPerMilk = 2.5;
    b.PPerMilk = 1.1;
    d.BasalME = b.ME;
    d.BasalDM = b.DM;
    d.Faecal = faecal;
    d.NetProtein = net;
    return b;
}

Basal GrowingBasal(const CowStates& cow, RequirementDetail& d) {
    const double bw = cow.BW;
    const double dg = cow.DG; // single precision enters as it is held
    const double bw75 = PowBW(bw, 0.75);
    Basal b{};
    const double maintenance = 0.0998 * bw75;
    const double gainEnergy = 0.0672 * bw75 * dg;
    const double q = 0.4213 + 0.1491 * dg;
    const double kg = 0.78 * q + 0.006;
    const double growth = Div(gainEnergy, kg);
    b.ME = maintenance + growth;
    b.DE = b.ME / 0.82;
    b.TDN = b.ME / 3.62;
    b.DM = Div(b.ME, 4.4 * q);
    const double faecal = 30 * b.DM;
    const double gain = dg * (235 - 0.293 * bw);
    const double net = faecal + 2.75 * PowBW(bw, 0.5) + 0.2 * PowBW(bw, 0.6) + gain;
    b.CP = net / 0.51;
    b.DCP = 0.85 * b.CP - faecal;
    b.Ca = (0.0154 * bw + 0.071 * gain) / 0.5;
    b.P = (0.028 * bw + 0.039 * gain) / 0.85;
    b.CaPerMilk = 1.23 / 0.5;
    b.PPerMilk = 0.95 / 0.85;
    d.BasalME = b.ME;
    d.BasalDM = b.DM;
    d.Faecal = faecal;
    d.NetProtein = net;
    d.Q = q;
    d.Kg = kg;
    d.GrowthME = growth;
    d.ProteinGain = gain;
    return b;
}

// A sum held in single precision. Amounts from a damaged file (3E+38 each) can carry it
// beyond the largest float; it then saturates at the value the exact sum rounds to, so
// that no infinity or NaN reaches the tables. Within range it is the plain float sum.
class SingleSum {
public:
    void Add(float term, double exactTerm) {
        m_sum += term;
        m_exact += exactTerm;
    }
    float Value() const { return std::isfinite(m_sum) ? m_sum : SaturateSingle(m_exact); }

private:
    float m_sum = 0;
    double m_exact = 0;
};

// Sums of one part of the ration (a grid or the whole).
struct Supply {
    double DM = 0, CP = 0, DCP = 0, TDN = 0, DE = 0, ME = 0, Ca = 0, P = 0;
    double CF = 0, ADF = 0, NDF = 0;
    SingleSum AmountSum;
    float Amount() const { return AmountSum.Value(); }

    void Add(const KyuyoSlot& slot) {
        const auto& v = slot.Value;
        const double a = v[zkt::Amount];
        DM += a * v[zkt::DM] / 100;
        CP += 10 * a * v[zkt::CP];
        DCP += 10 * a * v[zkt::DCP];
        TDN += a * v[zkt::TDN] / 100;
        DE += a * v[zkt::DE];
        ME += a * v[zkt::ME];
        Ca += (a * v[zkt::Ca]) * v[zkt::DM] / 10;
        P += (a * v[zkt::P]) * v[zkt::DM] / 10;
        CF += a * v[zkt::CF] / 100;
        ADF += a * v[zkt::ADF] / 100;
        NDF += a * v[zkt::NDF] / 100;
        AmountSum.Add(v[zkt::Amount], a);
    }

    // The halves need only DM, DCP, TDN and the amount, with the same terms.
    void AddHalf(const KyuyoSlot& slot) {
        const auto& v = slot.Value;
        const double a = v[zkt::Amount];
        DM += a * v[zkt::DM] / 100;
        DCP += 10 * a * v[zkt::DCP];
        TDN += a * v[zkt::TDN] / 100;
        AmountSum.Add(v[zkt::Amount], a);
    }

    // TDN in g against DCP in g.
    double NR() const { return DCP > 0 ? (1000 * TDN - DCP) / DCP : 0.0; }
};

float Whole(double x, double scale) { return SaturateSingle(RoundHalfEven(x) / scale); }

void FillMix(AppState& s, const Supply& all) {
    MixValue& m = s.MixValue;
    m.fill(0);
    const float amount = all.Amount();
    m[0] = amount;
    if (!(amount > 0)) return;
    const double t = amount;
    m[DM] = Whole(1000 * all.DM / t, 10);
    m[CP] = Whole(all.CP / t, 10);
    m[DCP] = Whole(all.DCP / t, 10);
    m[TDN] = Whole(1000 * all.TDN / t, 10);
    m[DE] = Whole(100 * all.DE / t, 100);
    m[ME] = Whole(100 * all.ME / t, 100);
    m[Ca] = all.DM != 0 ? Whole(10 * all.Ca / all.DM, 100) : 0.0f;
    m[P] = all.DM != 0 ? Whole(10 * all.P / all.DM, 100) : 0.0f;
    m[CF] = Whole(1000 * all.CF / t, 10);
    m[ADF] = Whole(1000 * all.ADF / t, 10);
    m[NDF] = Whole(1000 * all.NDF / t, 10);
    m[Price] = Whole(10 * RationCost(s) / t, 10);
}

// A cow state no input box allows (a body weight of 1E+300 from a hand-edited settings
// file) can overflow the double results too; they saturate like the float ones.
void SaturateResults(AppState& s) {
    for (auto& row : s.ResultTable)
        for (double& v : row) v = SaturateDouble(v);
    for (double& v : s.RatioList) v = SaturateDouble(v);
    for (auto& row : s.NrTable)
        for (double& v : row) v = SaturateDouble(v);
}

} // namespace

void CalcRequirement(const CowStates& cow, ResultTable& result, RequirementDetail* detail) {
    RequirementDetail scratch;
    RequirementDetail& d = detail ? *detail : scratch;
    d = {};
    const Basal b = cow.San > 1 ? MatureBasal(cow, d) : GrowingBasal(cow, d);
    const bool nin = cow.Nin == 1;
    const double milk = cow.Milk;
    const double rows[][3] = {
        {b.DM, 1.5, 0.5 * milk},
        {b.CP, 120, 81 * milk},
        {b.DCP, 90, 53 * milk},
        {b.TDN, 0.91, 0.36 * milk},
        {b.DE, 4.02, milk > 0 ? (1.315 * milk) / 0.82 : 0.0},
        {b.ME, 3.3, 1.315 * milk},
        {b.Ca, 14, b.CaPerMilk * milk},
        {b.P, 4, b.PPerMilk * milk},
    };
    for (int r = 1; r <= kNutrients; ++r) {
        const auto& row = rows[r - 1];
        result[r][1] = (row[0] + (nin ? row[1] : 0.0)) + row[2];
    }
}

void CalcRation(AppState& s) {
    CalcRequirement(s.Cow, s.ResultTable);

    Supply all, basal, production;
    for (int n = 1; n <= kSlots; ++n) all.Add(s.KyuyoTable[n]);
    for (int row = 0; row < kGridRows; ++row) {
        basal.AddHalf(s.KyuyoTable[SlotOfCell(1, row)]);
        production.AddHalf(s.KyuyoTable[SlotOfCell(2, row)]);
    }

    const double supply[] = {all.DM, all.CP, all.DCP, all.TDN, all.DE, all.ME, all.Ca, all.P};
    for (int r = 1; r <= kNutrients; ++r) s.ResultTable[r][2] = supply[r - 1];

    FillMix(s, all);

    // A requirement that is not positive (only from a hand-edited cow) shows no sufficiency.
    for (int r = 1; r <= kNutrients; ++r) {
        const double req = s.ResultTable[r][1];
        s.ResultTable[r][3] = req > 0 ? 100 * s.ResultTable[r][2] / req : 0.0;
    }

    const double bw = s.Cow.BW;
    const Supply* parts[] = {nullptr, &basal, &production, &all};
    for (int row = 1; row <= 3; ++row) {
        const Supply& part = *parts[row];
        auto& nr = s.NrTable[row];
        nr[1] = row == 2 ? SaturateSingle(part.NR()) : part.NR();
        nr[2] = Div(100 * part.DM, bw);
        nr[3] = Div(100 * part.TDN, bw);
        const float amount = part.Amount();
        nr[4] = amount > 0 ? 0.1 * part.DCP / amount : 0.0;
    }

    RatioList& r = s.RatioList;
    r[1] = all.NR();
    r[2] = Div(100 * all.DM, bw);
    const bool dm = all.DM > 0;
    r[3] = dm ? SaturateSingle(100 * basal.DM / all.DM) : 0.0f;
    r[4] = dm ? 0.1 * all.CP / all.DM : 0.0;
    r[5] = dm ? 0.1 * all.DCP / all.DM : 0.0;
    r[6] = dm ? 100 * all.TDN / all.DM : 0.0;
    r[7] = dm ? all.DE / all.DM : 0.0;
    r[8] = dm ? all.ME / all.DM : 0.0;
    r[9] = dm ? 0.1 * all.Ca / all.DM : 0.0;
    r[10] = dm ? 0.1 * all.P / all.DM : 0.0;
    r[11] = dm ? 100 * all.CF / all.DM : 0.0;
    r[12] = dm ? 100 * all.ADF / all.DM : 0.0;
    r[13] = dm ? 100 * all.NDF / all.DM : 0.0;

    r[0] = RationCost(s);
    SaturateResults(s);
}

float RationCost(const AppState& s) {
    SingleSum cost;
    for (int n = 1; n <= kSlots; ++n) {
        const CostEntry& c = s.CostTable[n];
        const float a = s.KyuyoTable[n].Value[Amount];
        // A package of 1E-40 kg gives an infinite float term; its exact value still counts.
        if (c.PackSize > 0) cost.Add(a * c.PackPrice / c.PackSize, static_cast<double>(a) * c.PackPrice / c.PackSize);
    }
    return cost.Value();
}

} // namespace zkt
