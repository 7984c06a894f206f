// SPDX-License-Identifier: MIT
#include "calc/Optimize.h"

#include "calc/CalcRation.h"
#include "calc/ResultText.h"
#include "state/FoodTable.h"
#include "state/Numbers.h"
#include "state/Ration.h"
#include "state/Text.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace zkt {

OptimizeBounds DefaultOptimizeBounds() {
    OptimizeBounds b;
    for (int i = 1; i <= kNutrients; ++i) b.Lower[i] = 100;
    b.Upper[DM] = 110;
    b.Upper[TDN] = 115;
    b.Upper[Ca] = 200;
    b.Upper[P] = 200;
    return b;
}

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A search stopped at its limit before it found any ration that fits looks once more, for
// the first it finds, within this.
constexpr int kFirstFoundLimitMs = 1000;
const char kNoRation[] = "条件を満たす給与量がありません。";

// The supply of one kg of the slot's feed: CalcRation's terms with an amount of 1.
double PerKg(const KyuyoSlot& k, int row) {
    const auto& v = k.Value;
    switch (row) {
    case DM: return v[DM] / 100.0;
    case CP: return 10.0 * v[CP];
    case DCP: return 10.0 * v[DCP];
    case TDN: return v[TDN] / 100.0;
    case DE: return v[DE];
    case ME: return v[ME];
    case Ca: return static_cast<double>(v[Ca]) * v[DM] / 10;
    case P: return static_cast<double>(v[P]) * v[DM] / 10;
    default: return 0;
    }
}

enum class RowKind { Nutrient, NR, DMBW };

// lo <= sum of Coef[j] x amount of variable j <= hi. The NR bounds are two rows, each the
// ratio multiplied out over the DCP supply; the texts keep the bound as the user gave it.
struct Row {
    RowKind Kind;
    std::string Name;
    std::vector<double> Coef;
    std::optional<double> Lo, Hi;
    std::string LoText, HiText;
    double NRBound = 0; // an NR row's bound as the user gave it
};

// The variables are the slots holding a feed, then the library's candidates (slot 0).
struct Model {
    std::vector<int> Slots;
    std::vector<int> Codes;          // 0 for a slot
    std::vector<KyuyoSlot> Feeds;    // each variable's values
    std::vector<bool> Off;           // a candidate kept out: fixed at 0
    int FreeSlots = kSlots;
    std::vector<std::string> Labels; // "01 乾草"
    std::vector<double> Cost;        // yen per kg
    std::vector<double> Min;
    std::vector<std::optional<double>> Max;
    std::vector<Row> Rows;
    std::stop_token Stop;
};

// Thrown between the solver's calls when the caller has asked the solve to stop; caught
// where the library's solve begins.
struct StopAsked {};
void Checkpoint(const Model& m) {
    if (m.Stop.stop_requested()) throw StopAsked{};
}

// Which bounds take part in a solve: each side of each row, each feed's minimum and maximum.
struct Active {
    std::vector<bool> Lo, Hi, Min, Max;
};

Active AllActive(const Model& m) {
    Active a;
    for (const Row& r : m.Rows) {
        a.Lo.push_back(r.Lo.has_value());
        a.Hi.push_back(r.Hi.has_value());
    }
    for (size_t j = 0; j < m.Slots.size(); ++j) {
        a.Min.push_back(m.Min[j] > 0);
        a.Max.push_back(m.Max[j].has_value());
    }
    return a;
}

// A bound as a message writes it: up to two decimals, no trailing zeros (100, 2.5, 8.1).
std::string Num(double v) { return PlainDouble(RoundHalfEven(v * 100) / 100); }

void AddNutrientRows(const AppState& s, const OptimizeBounds& b, Model& m) {
    ResultTable requirement{};
    CalcRequirement(s.Cow, requirement);
    for (int i = 1; i <= kNutrients; ++i) {
        const double req = requirement[i][1];
        // A requirement that is not positive (a hand-edited cow) has no sufficiency to bound.
        if (!(req > 0) || (!b.Lower[i] && !b.Upper[i])) continue;
        Row r{RowKind::Nutrient, kNutrientTable[i].Key, {}, b.Lower[i], b.Upper[i], {}, {}};
        for (const KyuyoSlot& k : m.Feeds) r.Coef.push_back(100 * PerKg(k, i) / req);
        if (r.Lo) r.LoText = Num(*r.Lo) + "%";
        if (r.Hi) r.HiText = Num(*r.Hi) + "%";
        m.Rows.push_back(std::move(r));
    }
}

// NR >= L is 1000 TDN - DCP >= L DCP (TDN in kg, DCP in g), and likewise NR <= U.
void AddRatioRows(const AppState& s, const OptimizeBounds& b, Model& m) {
    if (b.LimitNR) {
        for (const bool upper : {false, true}) {
            const double bound = upper ? kNRHigh : kNRLow;
            Row r{RowKind::NR, kHojoRowNames[HojoNR].Key, {}, {}, {}, {}, {}};
            for (const KyuyoSlot& k : m.Feeds) r.Coef.push_back(1000 * PerKg(k, TDN) - (1 + bound) * PerKg(k, DCP));
            (upper ? r.Hi : r.Lo) = 0.0;
            r.NRBound = bound;
            (upper ? r.HiText : r.LoText) = Num(bound);
            m.Rows.push_back(std::move(r));
        }
    }
    if (b.LimitDMBW && s.Cow.BW > 0) {
        Row r{RowKind::DMBW, kHojoRowNames[HojoDMBW].Key, {}, kDMBWLow, kDMBWHigh, Num(kDMBWLow) + "%", Num(kDMBWHigh) + "%"};
        for (const KyuyoSlot& k : m.Feeds) r.Coef.push_back(100 * PerKg(k, DM) / s.Cow.BW);
        m.Rows.push_back(std::move(r));
    }
}

Model BuildModel(const AppState& s, const OptimizeBounds& b, const LibraryOptions* library = nullptr) {
    Model m;
    for (int n = 1; n <= kSlots; ++n) {
        const KyuyoSlot& k = s.KyuyoTable[n];
        if (!k.HasFeed()) continue;
        const CostEntry& c = s.CostTable[n];
        m.Slots.push_back(n);
        m.Codes.push_back(0);
        m.Feeds.push_back(k);
        m.Off.push_back(false);
        --m.FreeSlots;
        m.Labels.push_back(WorthFeedLabel(n, 0, RTrimCtl(k.Name)));
        // RationCost's price: nothing for a package without size.
        m.Cost.push_back(c.PackSize > 0 ? static_cast<double>(c.PackPrice) / c.PackSize : 0.0);
        m.Min.push_back(std::max(0.0, b.FeedMin[n].value_or(0.0)));
        m.Max.push_back(b.FeedMax[n]);
    }
    if (library) {
        m.Stop = library->Stop;
        for (int code : LibraryCandidates(s)) {
            const FoodRecord& f = s.FoodTable[code];
            if (std::find(library->Exclude.begin(), library->Exclude.end(), code) != library->Exclude.end()) continue;
            KyuyoSlot k;
            k.Name = f.FoodName;
            for (int i = 1; i <= kFoodValues; ++i) k.Value[i] = f.ValueOrZero(i);
            m.Slots.push_back(0);
            m.Codes.push_back(code);
            m.Feeds.push_back(k);
            m.Off.push_back(false);
            m.Labels.push_back(WorthFeedLabel(0, code, RTrimCtl(f.FoodName)));
            m.Cost.push_back(f.ValueOrZero(Price));
            const auto lo = library->Min.find(code), hi = library->Max.find(code);
            m.Min.push_back(lo == library->Min.end() ? 0.0 : std::max(0.0, lo->second));
            m.Max.push_back(hi == library->Max.end() ? std::optional<double>() : hi->second);
        }
    }
    AddNutrientRows(s, b, m);
    AddRatioRows(s, b, m);
    return m;
}

// Values from a damaged file can be so large that a coefficient overflows; the solver
// must never see one.
bool AllFinite(const Model& m) {
    auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
    for (size_t j = 0; j < m.Slots.size(); ++j)
        if (!std::isfinite(m.Cost[j]) || !std::isfinite(m.Min[j]) || !finite(m.Max[j])) return false;
    for (const Row& r : m.Rows) {
        if (!finite(r.Lo) || !finite(r.Hi)) return false;
        for (double c : r.Coef)
            if (!std::isfinite(c)) return false;
    }
    return true;
}

// A lower bound above its upper bound conflicts before anything is solved.
std::vector<std::string> ReversedBounds(const OptimizeBounds& b, const Model& m) {
    std::vector<std::string> out;
    for (int i = 1; i <= kNutrients; ++i)
        if (b.Lower[i] && b.Upper[i] && *b.Lower[i] > *b.Upper[i])
            out.push_back(std::string(kNutrientTable[i].Key) + " の下限 " + Num(*b.Lower[i]) + "% が上限 " +
                          Num(*b.Upper[i]) + "% を超えています。");
    for (size_t j = 0; j < m.Slots.size(); ++j)
        if (m.Max[j] && m.Min[j] > *m.Max[j])
            out.push_back(m.Labels[j] + " の最小量 " + Num(m.Min[j]) + "kg が最大量 " + Num(*m.Max[j]) +
                          "kg を超えています。");
    return out;
}

struct ProbDeleter {
    void operator()(glp_prob* p) const { glp_delete_prob(p); }
};

// A column's or a row's bounds; either side may be absent.
struct Range {
    bool HasLo = false, HasHi = false;
    double Lo = 0, Hi = 0;
    Range(bool useLo, const std::optional<double>& lo, bool useHi, const std::optional<double>& hi)
        : HasLo(useLo && lo), HasHi(useHi && hi), Lo(HasLo ? *lo : 0), Hi(HasHi ? *hi : 0) {}
    int Type() const {
        if (HasLo && HasHi) return Lo == Hi ? GLP_FX : GLP_DB;
        if (HasLo) return GLP_LO;
        return HasHi ? GLP_UP : GLP_FR;
    }
};

enum class Solved { Optimal, Infeasible, Unbounded, Failed };

using Prob = std::unique_ptr<glp_prob, ProbDeleter>;

// The columns and rows of the linear problem; `rowOf` gives each row's index in m.Rows.
Prob Build(const Model& m, const Active& a, std::vector<int>& rowOf) {
    glp_term_out(GLP_OFF);
    Prob owner(glp_create_prob());
    glp_prob* lp = owner.get();
    glp_set_obj_dir(lp, GLP_MIN);
    const int n = static_cast<int>(m.Slots.size());
    glp_add_cols(lp, n);
    for (int j = 0; j < n; ++j) {
        const Range range(true, a.Min[j] ? m.Min[j] : 0.0, a.Max[j], m.Max[j]);
        if (m.Off[j]) glp_set_col_bnds(lp, j + 1, GLP_FX, 0, 0);
        else glp_set_col_bnds(lp, j + 1, range.Type(), range.Lo, range.Hi);
        glp_set_obj_coef(lp, j + 1, m.Cost[j]);
    }
    std::vector<int> ind(n + 1);
    std::vector<double> val(n + 1);
    rowOf.assign(1, -1);
    for (size_t i = 0; i < m.Rows.size(); ++i) {
        const Row& r = m.Rows[i];
        const Range range(a.Lo[i], r.Lo, a.Hi[i], r.Hi);
        if (!range.HasLo && !range.HasHi) continue;
        const int row = glp_add_rows(lp, 1);
        rowOf.push_back(static_cast<int>(i));
        glp_set_row_bnds(lp, row, range.Type(), range.Lo, range.Hi);
        int len = 0;
        for (int j = 0; j < n; ++j)
            if (r.Coef[j] != 0) {
                ++len;
                ind[len] = j + 1;
                val[len] = r.Coef[j];
            }
        glp_set_mat_row(lp, row, len, ind.data(), val.data());
    }
    return owner;
}

int RunSimplex(glp_prob* lp) {
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    // A ration of twenty feeds needs a few dozen pivots; numbers from a damaged design can
    // make the simplex wander for minutes, so it is stopped long before a user would wait.
    parm.it_lim = 20000;
    parm.tm_lim = 1000;
    return glp_simplex(lp, &parm);
}

double Finite(double v) { return std::fabs(v) >= 0.5 * std::numeric_limits<double>::max() ? (v < 0 ? -kInf : kInf) : v; }

// Whether variable j, left out, can be fed at all within the bounds. A little of it keeps
// the solution feasible unless a row that is tight on one side moves the wrong way; only
// then the most of it any ration holds is solved for, from a copy of the solved problem.
class EntryCheck {
public:
    EntryCheck(glp_prob* lp, const Model& m, const std::vector<int>& rowOf) : m_lp(lp), m_m(m), m_rowOf(rowOf) {}
    bool CanEnter(int j) {
        if (m_m.Max[j] && !(*m_m.Max[j] > 0)) return false;
        const int rows = glp_get_num_rows(m_lp);
        bool blocked = false;
        for (int i = 1; i <= rows && !blocked; ++i) {
            const Row& r = m_m.Rows[m_rowOf[i]];
            const double c = r.Coef[j];
            if (c == 0) continue;
            const double act = glp_get_row_prim(m_lp, i);
            const int type = glp_get_row_type(m_lp, i);
            const double lo = glp_get_row_lb(m_lp, i), hi = glp_get_row_ub(m_lp, i);
            const bool loTight = (type == GLP_LO || type == GLP_DB || type == GLP_FX) && act <= lo + Tol(lo);
            const bool hiTight = (type == GLP_UP || type == GLP_DB || type == GLP_FX) && act >= hi - Tol(hi);
            blocked = (c > 0 && hiTight) || (c < 0 && loTight);
        }
        if (!blocked) return true;
        if (!m_copy) {
            m_copy.reset(glp_create_prob());
            glp_copy_prob(m_copy.get(), m_lp, GLP_OFF);
            glp_set_obj_dir(m_copy.get(), GLP_MAX);
            for (int k = 1; k <= glp_get_num_cols(m_copy.get()); ++k) glp_set_obj_coef(m_copy.get(), k, 0);
        }
        glp_prob* p = m_copy.get();
        glp_set_obj_coef(p, j + 1, 1.0);
        const int type = glp_get_col_type(p, j + 1);
        const double lb = glp_get_col_lb(p, j + 1), ub = glp_get_col_ub(p, j + 1);
        if (m_m.Off[j]) {
            const Range range(true, m_m.Min[j], true, m_m.Max[j]);
            glp_set_col_bnds(p, j + 1, range.Type(), range.Lo, range.Hi);
        }
        bool enters = true; // no answer: do not claim it never comes in
        if (RunSimplex(p) == 0) {
            const int status = glp_get_status(p);
            enters = status == GLP_UNBND || (status == GLP_OPT && glp_get_col_prim(p, j + 1) > 1e-7) ||
                     (status != GLP_OPT && status != GLP_NOFEAS);
        }
        glp_set_obj_coef(p, j + 1, 0);
        glp_set_col_bnds(p, j + 1, type, lb, ub);
        return enters;
    }

private:
    static double Tol(double v) { return 1e-7 * std::max(1.0, std::fabs(v)); }
    glp_prob* m_lp;
    const Model& m_m;
    const std::vector<int>& m_rowOf;
    Prob m_copy;
};

// The duals and ranges of an optimal basic solution.
void Analyse(glp_prob* lp, const Model& m, const std::vector<int>& rowOf, const std::vector<double>& x,
             OptimizeResult& out) {
    if (!glp_bf_exists(lp) && glp_factorize(lp) != 0) return;
    const int rows = glp_get_num_rows(lp);
    EntryCheck entry(lp, m, rowOf);
    for (int i = 1; i <= rows; ++i) {
        const Row& r = m.Rows[rowOf[i]];
        const int stat = glp_get_row_stat(lp, i);
        const double dual = glp_get_row_dual(lp, i);
        if (stat == GLP_BS || std::fabs(dual) < 1e-9) continue;
        const bool upper = stat == GLP_NU || (stat == GLP_NS && dual < 0) || (stat != GLP_NL && !r.Lo);
        BindingBound bb;
        bb.Upper = upper;
        bb.Nutrient = r.Name;
        bb.Bound = r.Name + (upper ? " の上限 " + r.HiText : " の下限 " + r.LoText);
        if (r.Kind == RowKind::Nutrient) {
            bb.YenPerPercent = dual;
        } else if (r.Kind == RowKind::NR) {
            // 1 % more of the ratio moves the row's right side by the DCP supply times
            // 1 % of the bound.
            double dcp = 0;
            for (size_t j = 0; j < x.size(); ++j) dcp += PerKg(m.Feeds[j], DCP) * x[j];
            bb.YenPerPercent = dual * dcp * r.NRBound / 100;
        } else {
            bb.YenPerPercent = dual * (upper ? *r.Hi : *r.Lo) / 100;
        }
        // A bound that binds at no cost worth a line ("1% あたり 0.0 円/日") says nothing.
        if (FormatNumber(std::fabs(bb.YenPerPercent), "#0.0") == "0.0") continue;
        out.Binding.push_back(std::move(bb));
    }
    for (size_t j = 0; j < x.size(); ++j) {
        const int col = static_cast<int>(j) + 1;
        const std::string name = RTrimCtl(m.Feeds[j].Name);
        if (x[j] > 1e-9) {
            double c1 = -kInf, c2 = kInf;
            const int stat = glp_get_col_stat(lp, col);
            const double d = glp_get_col_dual(lp, col);
            if (stat == GLP_BS) {
                double v1 = 0, v2 = 0;
                int var1 = 0, var2 = 0;
                glp_analyze_coef(lp, rows + col, &c1, &var1, &v1, &c2, &var2, &v2);
                c1 = Finite(c1);
                c2 = Finite(c2);
            } else if (stat == GLP_NL) {
                c1 = m.Cost[j] - d; // held at its minimum: fed more once cheaper than this
            } else if (stat == GLP_NU) {
                c2 = m.Cost[j] - d; // held at its maximum
            }
            out.PriceRanges.push_back({m.Slots[j], m.Codes[j], name, c1, c2});
        } else {
            EntryPrice e{m.Slots[j], m.Codes[j], name, std::nullopt};
            Checkpoint(m); // each check may solve again
            if (entry.CanEnter(static_cast<int>(j))) e.Price = m.Cost[j] - glp_get_col_dual(lp, col);
            out.EntryPrices.push_back(std::move(e));
        }
    }
}

// How many of the library's candidates the amounts feed.
int Picked(const Model& m, const std::vector<double>& x) {
    int picked = 0;
    for (size_t j = 0; j < m.Slots.size(); ++j)
        if (m.Codes[j] && x[j] > 1e-9) ++picked;
    return picked;
}

// One solve with the active bounds; the amounts go to `x` when optimal, and what they are
// worth to `analysis` when given and the feeds fit the free slots (else they are not the
// answer, and weighing them would be wasted).
Solved Solve(const Model& m, const Active& a, std::vector<double>* x, OptimizeResult* analysis = nullptr) {
    Checkpoint(m);
    std::vector<int> rowOf;
    Prob owner = Build(m, a, rowOf);
    glp_prob* lp = owner.get();
    glp_scale_prob(lp, GLP_SF_AUTO);
    if (RunSimplex(lp) != 0) return Solved::Failed;
    const int n = static_cast<int>(m.Slots.size());
    switch (glp_get_status(lp)) {
    case GLP_OPT:
        if (x) {
            x->resize(n);
            for (int j = 0; j < n; ++j) (*x)[j] = glp_get_col_prim(lp, j + 1);
            if (analysis && Picked(m, *x) <= m.FreeSlots) Analyse(lp, m, rowOf, *x, *analysis);
        }
        return Solved::Optimal;
    case GLP_NOFEAS: return Solved::Infeasible;
    case GLP_UNBND: return Solved::Unbounded;
    default: return Solved::Failed;
    }
}

// The most of candidate j any ration within the bounds can hold, for the link between
// its amount and its "used" variable: its maximum, else the tightest upper bound of a row
// it adds to, every feed adding nothing negative.
double BigM(const Model& m, size_t j) {
    double big = m.Max[j] ? *m.Max[j] : 1e4;
    for (const Row& r : m.Rows) {
        if (!r.Hi || r.Kind == RowKind::NR || !(r.Coef[j] > 0)) continue;
        if (std::any_of(r.Coef.begin(), r.Coef.end(), [](double c) { return c < 0; })) continue;
        big = std::min(big, *r.Hi / r.Coef[j]);
    }
    return std::max(big, m.Min[j]);
}

enum class Chosen { Optimal, BestFound, Infeasible, NoAnswer };

// Called by the search at each step: a stop asked for ends it there; looking for any
// ration that fits, so does the first one found.
struct SearchStop {
    const std::stop_token* Asked;
    bool AtFirst;
};
void StopWhenAsked(glp_tree* tree, void* info) {
    const auto* stop = static_cast<const SearchStop*>(info);
    if (stop->Asked->stop_requested() || (stop->AtFirst && glp_ios_reason(tree) == GLP_IBINGO)) glp_ios_terminate(tree);
}

// Which candidates go in when they must fit the free slots: a 0/1 "used" variable per
// candidate bounds its amount, and their count is at most the free slots.
Chosen ChooseCandidates(const Model& m, int timeLimitMs, std::vector<bool>& used, bool atFirst = false) {
    std::vector<int> rowOf;
    Prob owner = Build(m, AllActive(m), rowOf);
    glp_prob* lp = owner.get();
    const int n = static_cast<int>(m.Slots.size());
    std::vector<int> cand;
    for (int j = 0; j < n; ++j)
        if (m.Codes[j] && !m.Off[j]) cand.push_back(j);
    const int first = glp_add_cols(lp, static_cast<int>(cand.size()));
    const int countRow = glp_add_rows(lp, 1);
    glp_set_row_bnds(lp, countRow, GLP_UP, 0, m.FreeSlots);
    std::vector<int> countInd(1);
    std::vector<double> countVal(1);
    for (size_t k = 0; k < cand.size(); ++k) {
        const int y = first + static_cast<int>(k), j = cand[k];
        glp_set_col_kind(lp, y, GLP_BV);
        const int link = glp_add_rows(lp, 1);
        glp_set_row_bnds(lp, link, GLP_UP, 0, 0);
        const int ind[3] = {0, j + 1, y};
        const double val[3] = {0, 1.0, -BigM(m, static_cast<size_t>(j))};
        glp_set_mat_row(lp, link, 2, ind, val);
        countInd.push_back(y);
        countVal.push_back(1.0);
    }
    glp_set_mat_row(lp, countRow, static_cast<int>(cand.size()), countInd.data(), countVal.data());
    glp_scale_prob(lp, GLP_SF_AUTO);
    glp_iocp parm;
    glp_init_iocp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    parm.presolve = GLP_ON;
    parm.tm_lim = timeLimitMs;
    SearchStop stop{&m.Stop, atFirst};
    parm.cb_func = StopWhenAsked;
    parm.cb_info = &stop;
    if (atFirst) parm.bt_tech = GLP_BT_DFS; // down one branch to its end: a ration soonest
    const int ret = glp_intopt(lp, &parm);
    Checkpoint(m);
    const int status = glp_mip_status(lp);
    if (status == GLP_NOFEAS || ret == GLP_ENOPFS || ret == GLP_ENODFS) return Chosen::Infeasible;
    if (status != GLP_OPT && status != GLP_FEAS) return Chosen::NoAnswer;
    used.assign(n, false);
    for (size_t k = 0; k < cand.size(); ++k)
        used[cand[k]] = glp_mip_col_val(lp, first + static_cast<int>(k)) > 0.5;
    return status == GLP_OPT && ret == 0 ? Chosen::Optimal : Chosen::BestFound;
}

// The largest and smallest value a row can take with each feed anywhere within its own
// bounds; either may be infinite.
double RowMax(const Model& m, const Row& r) {
    double sum = 0;
    for (size_t j = 0; j < r.Coef.size(); ++j) {
        const double c = r.Coef[j];
        if (c > 0) sum += m.Max[j] ? c * *m.Max[j] : kInf;
        else sum += c * m.Min[j];
    }
    return sum;
}
double RowMin(const Model& m, const Row& r) {
    double sum = 0;
    for (size_t j = 0; j < r.Coef.size(); ++j) {
        const double c = r.Coef[j];
        if (c < 0) sum += m.Max[j] ? c * *m.Max[j] : -kInf;
        else sum += c * m.Min[j];
    }
    return sum;
}

bool AnyPositive(const Row& r) {
    return std::any_of(r.Coef.begin(), r.Coef.end(), [](double c) { return c > 0; });
}
// Every coefficient strictly of one sign: for an NR row, every feed's own NR on one side of
// the bound (a feed exactly at the bound could meet it alone).
bool AllOfSign(const Row& r, bool positive) {
    return std::all_of(r.Coef.begin(), r.Coef.end(), [positive](double c) { return positive ? c > 0 : c < 0; });
}

double Tolerance(double bound) { return 1e-9 * std::max(1.0, std::fabs(bound)); }

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "、") + p;
    return out;
}

// The feeds whose minimums add to the row, with their amounts.
std::string MinimumFeeds(const Model& m, const Row& r) {
    std::vector<std::string> feeds;
    for (size_t j = 0; j < r.Coef.size(); ++j)
        if (r.Coef[j] > 0 && m.Min[j] > 0) feeds.push_back(m.Labels[j] + " " + Num(m.Min[j]) + "kg");
    return Join(feeds);
}

std::optional<std::string> LowerUnreachable(const Model& m, const Row& r) {
    const double lo = *r.Lo;
    if (r.Kind == RowKind::NR) {
        // Every feed's own NR lies below the bound: no ration that feeds anything reaches it.
        if (AllOfSign(r, false)) return "どの飼料も NR が " + r.LoText + " より低いため、NR を下限の " + r.LoText + " 以上にできません。";
        if (RowMax(m, r) < lo - Tolerance(lo)) return "この飼料と給与量の範囲では、NR を下限の " + r.LoText + " 以上にできません。";
        return std::nullopt;
    }
    if (!AnyPositive(r)) return r.Name + " を含む飼料がないため、下限の " + r.LoText + " に届きません。";
    const double reach = RowMax(m, r);
    if (reach < lo - Tolerance(lo))
        return "各飼料を最大量まで与えても " + r.Name + " は " + FormatNumber(reach, "0.0") + "% で、下限の " + r.LoText +
               " に届きません。";
    return std::nullopt;
}

std::optional<std::string> UpperBroken(const Model& m, const Row& r) {
    const double hi = *r.Hi;
    if (r.Kind == RowKind::NR) {
        if (AllOfSign(r, true)) return "どの飼料も NR が " + r.HiText + " より高いため、NR を上限の " + r.HiText + " 以下にできません。";
        if (RowMin(m, r) > hi + Tolerance(hi)) return "この飼料と給与量の範囲では、NR を上限の " + r.HiText + " 以下にできません。";
        return std::nullopt;
    }
    const double least = RowMin(m, r);
    if (!(least > hi + Tolerance(hi))) return std::nullopt;
    const std::string feeds = MinimumFeeds(m, r);
    if (feeds.empty()) return "この飼料と給与量の範囲では、" + r.Name + " を上限の " + r.HiText + " 以下にできません。";
    return "最小量（" + feeds + "）だけで " + r.Name + " が " + FormatNumber(least, "0.0") + "% になり、上限の " + r.HiText +
           " を超えます。";
}

// Bounds that fail on their own, against the feeds' own bounds alone.
std::vector<std::string> SingleConflicts(const Model& m) {
    std::vector<std::string> out;
    for (const Row& r : m.Rows) {
        if (r.Lo)
            if (auto text = LowerUnreachable(m, r)) out.push_back(*text);
        if (r.Hi)
            if (auto text = UpperBroken(m, r)) out.push_back(*text);
    }
    return out;
}

// When no bound fails alone, a smallest set that fails together: each bound in turn is
// left out, and stays out when the rest still has no solution.
std::vector<std::string> CombinedConflict(const Model& m) {
    Active a = AllActive(m);
    auto tryWithout = [&](std::vector<bool>& set, size_t i) {
        if (!set[i]) return;
        set[i] = false;
        if (Solve(m, a, nullptr) != Solved::Infeasible) set[i] = true;
    };
    for (size_t j = 0; j < m.Slots.size(); ++j) tryWithout(a.Max, j);
    for (size_t j = 0; j < m.Slots.size(); ++j) tryWithout(a.Min, j);
    for (size_t i = 0; i < m.Rows.size(); ++i) tryWithout(a.Hi, i);
    for (size_t i = 0; i < m.Rows.size(); ++i) tryWithout(a.Lo, i);

    std::vector<std::string> parts;
    for (size_t i = 0; i < m.Rows.size(); ++i) {
        if (a.Lo[i]) parts.push_back(m.Rows[i].Name + " の下限 " + m.Rows[i].LoText);
        if (a.Hi[i]) parts.push_back(m.Rows[i].Name + " の上限 " + m.Rows[i].HiText);
    }
    for (size_t j = 0; j < m.Slots.size(); ++j) {
        if (a.Min[j]) parts.push_back(m.Labels[j] + " の最小量 " + Num(m.Min[j]) + "kg");
        if (a.Max[j]) parts.push_back(m.Labels[j] + " の最大量 " + Num(*m.Max[j]) + "kg");
    }
    if (parts.empty()) return {kNoRation};
    return {"次の条件は同時に満たせません: " + Join(parts) + "。"};
}

std::vector<std::string> Explain(const Model& m) {
    std::vector<std::string> out = SingleConflicts(m);
    return out.empty() ? CombinedConflict(m) : out;
}

// The solver's amounts within the feed's bounds, its rounding noise around 0 taken away.
double Tidy(double x, double min, const std::optional<double>& max) {
    if (x < 1e-9) x = 0;
    if (max && x > *max) x = *max;
    return std::max(x, min);
}

} // namespace

bool OptimizeResult::Feasible() const {
    return Status == OptimizeStatus::Optimal || Status == OptimizeStatus::AllFree || Status == OptimizeStatus::Unbounded;
}

namespace {

OptimizeResult Run(const AppState& s, const OptimizeBounds& bounds, const LibraryOptions* library) {
    OptimizeResult r;
    for (int n = 1; n <= kSlots; ++n) r.Amount[n] = s.KyuyoTable[n].Value[Amount];
    Model m = BuildModel(s, bounds, library);
    if (m.Slots.empty()) {
        r.Status = OptimizeStatus::NoFeeds;
        r.Message = library ? "給与飼料も、価格のある飼料リストの飼料もありません。"
                            : "給与飼料がありません。飼料を選んでから最適化してください。";
        return r;
    }
    if (!AllFinite(m)) {
        r.Status = OptimizeStatus::Failed;
        r.Message = "飼料の成分値か価格が大きすぎるため、最適化できません。";
        return r;
    }
    if (auto reversed = ReversedBounds(bounds, m); !reversed.empty()) {
        r.Status = OptimizeStatus::Infeasible;
        r.Message = kNoRation;
        r.Conflicts = std::move(reversed);
        return r;
    }
    std::vector<double> x;
    OptimizeResult analysis;
    switch (Solve(m, AllActive(m), &x, &analysis)) {
    case Solved::Optimal: break;
    case Solved::Infeasible:
        r.Status = OptimizeStatus::Infeasible;
        r.Message = kNoRation;
        r.Conflicts = Explain(m);
        return r;
    case Solved::Unbounded:
        r.Status = OptimizeStatus::Unbounded;
        r.Message = "価格が負の飼料があるため、費用がいくらでも下がります。飼料価格を確かめてください。";
        return r;
    case Solved::Failed:
        r.Status = OptimizeStatus::Failed;
        r.Message = "最適化の計算ができませんでした。";
        return r;
    }
    bool anyPrice = false;
    for (double c : m.Cost) anyPrice = anyPrice || c != 0;
    if (!anyPrice) {
        r.Status = OptimizeStatus::AllFree;
        r.Message = "給与飼料の価格がすべて 0 円のため、最も安い給与量が決まりません。飼料価格を入れてください。";
        return r;
    }
    r.Status = OptimizeStatus::Optimal;
    r.Message = "条件を満たす最も安い給与量です。";
    if (Picked(m, x) > m.FreeSlots) {
        // The cheapest ration needs more feeds than the ration has room for: choose which,
        // then solve again with the others kept out, for the amounts and their worth.
        std::vector<bool> used;
        Chosen chosen = ChooseCandidates(m, library->TimeLimitMs, used);
        // Stopped before it found any: the first ration that fits, however dear.
        if (chosen == Chosen::NoAnswer) chosen = ChooseCandidates(m, kFirstFoundLimitMs, used, true);
        if (chosen == Chosen::Infeasible || chosen == Chosen::NoAnswer) {
            r.Status = chosen == Chosen::Infeasible ? OptimizeStatus::Infeasible : OptimizeStatus::Failed;
            r.Message = chosen == Chosen::Infeasible
                            ? "空きスロット " + std::to_string(m.FreeSlots) + " に収まる飼料の組み合わせでは、条件を満たす給与量がありません。"
                            : "計算の上限時間内に、空きスロットに収まる給与量が見つかりませんでした。";
            r.EffortOut = chosen == Chosen::NoAnswer;
            return r;
        }
        for (size_t j = 0; j < m.Slots.size(); ++j) m.Off[j] = m.Codes[j] && !used[j];
        if (chosen == Chosen::BestFound) {
            r.EffortOut = true;
            r.Message = "計算の上限時間に達しました。見つかった中で最も安い給与量ですが、最も安いとは限りません。";
        }
        // Solved again for what the ration is worth: the set chosen, the same solution.
        if (Solve(m, AllActive(m), &x, &analysis) != Solved::Optimal) {
            r.Status = OptimizeStatus::Failed;
            r.Message = "最適化の計算ができませんでした。";
            return r;
        }
    }
    for (size_t j = 0; j < m.Slots.size(); ++j) {
        const double amount = Tidy(x[j], m.Off[j] ? 0.0 : m.Min[j], m.Max[j]);
        if (m.Slots[j]) r.Amount[m.Slots[j]] = amount;
        else if (amount > 0) r.Picks.push_back({m.Codes[j], RTrimCtl(m.Feeds[j].Name), amount, static_cast<float>(m.Cost[j])});
    }
    r.Binding = std::move(analysis.Binding);
    r.PriceRanges = std::move(analysis.PriceRanges);
    r.EntryPrices = std::move(analysis.EntryPrices);
    return r;
}

} // namespace

OptimizeResult Optimize(const AppState& s, const OptimizeBounds& bounds) { return Run(s, bounds, nullptr); }

OptimizeResult OptimizeFromLibrary(const AppState& s, const OptimizeBounds& bounds, const LibraryOptions& options) {
    try {
        return Run(s, bounds, &options);
    } catch (const StopAsked&) {
        OptimizeResult r;
        for (int n = 1; n <= kSlots; ++n) r.Amount[n] = s.KyuyoTable[n].Value[Amount];
        r.Cancelled = true;
        r.Message = "計算を中止しました。";
        return r;
    }
}

void ReleaseSolverMemory() { glp_free_env(); }

std::vector<int> FreeSlots(const AppState& s) {
    std::vector<int> out;
    for (int n = 1; n <= kSlots; ++n)
        if (!s.KyuyoTable[n].HasFeed()) out.push_back(n);
    return out;
}

bool ApplyLibraryOptimum(AppState& s, const OptimizeResult& r) {
    const std::vector<int> free = FreeSlots(s);
    if (r.Status != OptimizeStatus::Optimal || r.Picks.size() > free.size()) return false;
    SetAmounts(s, r);
    for (size_t i = 0; i < r.Picks.size(); ++i) {
        if (!PutFeedInSlot(s, free[i], r.Picks[i].Code)) continue;
        s.KyuyoTable[free[i]].Value[Amount] = SaturateSingle(r.Picks[i].Amount);
    }
    s.SekkeiChanged = true;
    CalcRation(s);
    return true;
}

AppState ProposedLibraryRation(const AppState& s, const OptimizeResult& r) {
    // Calculated once, with the proposal's amounts.
    AppState p = LibraryInputs(s);
    if (!ApplyLibraryOptimum(p, r)) {
        SetAmounts(p, r);
        CalcRation(p);
    }
    return p;
}

void SetAmounts(AppState& s, const OptimizeResult& r) {
    for (int n = 1; n <= kSlots; ++n) s.KyuyoTable[n].Value[Amount] = SaturateSingle(r.Amount[n]);
}

AppState CalculatedCopy(const AppState& s) {
    AppState p;
    p.Cow = s.Cow;
    p.KyuyoTable = s.KyuyoTable;
    p.CostTable = s.CostTable;
    CalcRation(p);
    return p;
}

AppState LibraryInputs(const AppState& s) {
    AppState p;
    p.Cow = s.Cow;
    p.KyuyoTable = s.KyuyoTable;
    p.CostTable = s.CostTable;
    p.FoodTable = s.FoodTable;
    return p;
}

AppState ProposedRation(const AppState& s, const OptimizeResult& r) {
    AppState p = CalculatedCopy(s);
    SetAmounts(p, r);
    CalcRation(p);
    return p;
}

void ApplyOptimum(AppState& s, const OptimizeResult& r) {
    if (r.Status != OptimizeStatus::Optimal) return;
    SetAmounts(s, r);
    s.SekkeiChanged = true;
    CalcRation(s);
}

namespace {

// Values 1..11 as a slot holds them, its own price aside; written to a file and read back
// they may differ in the last of their seven digits.
bool SameFeed(const KyuyoSlot& k, const FoodRecord& f) {
    if (RTrimCtl(k.Name) != RTrimCtl(f.FoodName)) return false;
    for (int i = 1; i < Price; ++i) {
        const float a = k.Value[i], b = f.ValueOrZero(i);
        if (std::fabs(a - b) > 1e-5f * std::max(1.0f, std::fabs(b))) return false;
    }
    return true;
}

} // namespace

std::vector<int> LibraryCandidates(const AppState& s) {
    std::vector<int> out;
    for (int code = 1; code <= kFoods; ++code) {
        const FoodRecord& f = s.FoodTable[code];
        if (IsFreeFood(f) || !(f.ValueOrZero(Price) > 0) || !(f.ValueOrZero(DM) > 0)) continue;
        const bool fed = std::any_of(s.KyuyoTable.begin() + 1, s.KyuyoTable.end(),
                                     [&](const KyuyoSlot& k) { return k.HasFeed() && SameFeed(k, f); });
        if (!fed) out.push_back(code);
    }
    return out;
}

namespace {
std::string Price2(double v) { return FormatNumber(v, "#0.00"); }
} // namespace

std::string BindingText(const BindingBound& b) {
    return b.Bound + ": 1% あたり " + FormatNumber(b.YenPerPercent, "#0.0") + " 円/日";
}

std::string PriceRangeText(const PriceRange& p) {
    return (std::isfinite(p.Low) ? Price2(p.Low) : "下限なし") + " 〜 " + (std::isfinite(p.High) ? Price2(p.High) : "上限なし");
}

std::string EntryPriceText(const EntryPrice& e) {
    return e.Price ? Price2(*e.Price) + " 以下で入ります" : std::string("入りません");
}

std::string WorthFeedLabel(int slot, int code, const std::string& shownName) {
    return (slot ? KyuyoNumberText(slot) : "飼料リスト " + FormatNumber(code, "000")) + " " + shownName;
}

} // namespace zkt
