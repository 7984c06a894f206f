// SPDX-License-Identifier: MIT
// Least cost from the feed library, checked against a solver of its own: every subset of
// the candidates that fits the free slots, each solved exactly by visiting every vertex of
// its (at most four-dimensional) feasible region, with each feed's supply read from
// CalcRation rather than from the optimiser's model.
#include "calc/CalcRation.h"
#include "calc/Optimize.h"
#include "state/Ration.h"
#include "WorkedExample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <thread>

using namespace zkt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

using Values = std::initializer_list<float>;
const Values kStraw = {87, 4.8f, 1.4f, 37.8f, 1.67f, 1.37f, 0.3f, 0.12f, 28.5f, 35, 55.5f, 25};
const Values kMix = {87, 16, 12.2f, 70, 3.09f, 2.53f, 1.0f, 0.7f, 7, 9.5f, 22, 85};
const Values kSoy = {88, 45.5f, 41.5f, 77, 3.4f, 2.78f, 0.33f, 0.73f, 5.7f, 8, 12.5f, 100};
const Values kCorn = {86, 7.7f, 5.6f, 79, 3.48f, 2.86f, 0.02f, 0.3f, 1.8f, 2.9f, 8.5f, 75};
// Cheaper per kg of TDN than corn, but 8 % Ca in its dry matter.
const Values kLimed = {90, 10, 7, 75, 3.3f, 2.7f, 8, 0.5f, 5, 7, 15, 30};

void PutLibrary(AppState& s, int code, const char* name, Values v, std::optional<float> price = {}) {
    FoodRecord& f = s.FoodTable[code];
    f.FoodName = name;
    int i = 1;
    for (float x : v) f.FoodValue[i++] = x;
    if (price) f.FoodValue[Price] = *price;
}

// The requirement the tests bound: DM, CP and TDN at least 100 %, DM at most 110 %, Ca
// within 100..200 %.
OptimizeBounds Bounds() {
    OptimizeBounds b;
    b.Lower[DM] = b.Lower[CP] = b.Lower[TDN] = b.Lower[Ca] = 100;
    b.Upper[DM] = 110;
    b.Upper[Ca] = 200;
    return b;
}

// A mature dry cow fed rice straw in slot 1.
AppState StrawRation() {
    AppState s;
    s.Cow = {500, 3, 0, 0, 0};
    test::PutFeed(s, 1, "稲わら", kStraw, 5);
    return s;
}

// One variable of the independent solver: its sufficiency per kg, price and bounds.
struct Var {
    int Slot = 0, Code = 0;
    std::array<double, kNutrients + 1> Suf{};
    double Cost = 0, Lo = 0, Hi = kInf;
};

std::array<double, kNutrients + 1> SufficiencyPerKg(const AppState& s, const KyuyoSlot& feed) {
    AppState t;
    t.Cow = s.Cow;
    t.KyuyoTable[1] = feed;
    t.KyuyoTable[1].Value[Amount] = 1;
    CalcRation(t);
    std::array<double, kNutrients + 1> out{};
    for (int i = 1; i <= kNutrients; ++i) out[i] = t.ResultTable[i][3];
    return out;
}

using Prices = std::map<int, double>; // slot, or 1000 + code -> yen per kg
int Key(int slot, int code) { return slot ? slot : 1000 + code; }

struct Problem {
    std::vector<Var> Slots, Candidates;
    int Free = 0;
    OptimizeBounds Bounds;
};

Problem MakeProblem(const AppState& s, const OptimizeBounds& b, const LibraryOptions& o, const Prices& prices = {}) {
    Problem p;
    p.Bounds = b;
    p.Free = kSlots;
    for (int n = 1; n <= kSlots; ++n) {
        const KyuyoSlot& k = s.KyuyoTable[n];
        if (!k.HasFeed()) continue;
        --p.Free;
        Var v;
        v.Slot = n;
        v.Suf = SufficiencyPerKg(s, k);
        v.Cost = s.CostTable[n].PackPrice / s.CostTable[n].PackSize;
        v.Lo = b.FeedMin[n].value_or(0);
        v.Hi = b.FeedMax[n].value_or(kInf);
        if (auto it = prices.find(Key(n, 0)); it != prices.end()) v.Cost = it->second;
        if (v.Hi > 0) p.Slots.push_back(v); // a slot held at 0 adds nothing
    }
    for (int code = 1; code <= kFoods; ++code) {
        const FoodRecord& f = s.FoodTable[code];
        if (f.FoodName.empty() || !(f.ValueOrZero(Price) > 0)) continue;
        if (std::count(o.Exclude.begin(), o.Exclude.end(), code)) continue;
        AppState t = s;
        PutFeedInSlot(t, 1, code);
        // A feed a slot holds already (its name and values 1..11) is that slot's variable.
        bool held = false;
        for (int n = 1; n <= kSlots; ++n) {
            const KyuyoSlot& k = s.KyuyoTable[n];
            bool same = k.HasFeed() && k.Name == f.FoodName;
            for (int i = DM; i <= NDF && same; ++i) same = k.Value[i] == f.ValueOrZero(i);
            held = held || same;
        }
        if (held) continue;
        Var v;
        v.Code = code;
        v.Suf = SufficiencyPerKg(s, t.KyuyoTable[1]);
        v.Cost = f.ValueOrZero(Price);
        if (auto it = o.Min.find(code); it != o.Min.end()) v.Lo = it->second;
        if (auto it = o.Max.find(code); it != o.Max.end()) v.Hi = it->second;
        if (auto it = prices.find(Key(0, code)); it != prices.end()) v.Cost = it->second;
        p.Candidates.push_back(v);
    }
    return p;
}

struct Exact {
    double Cost = kInf;
    std::vector<Var> Vars;
    std::vector<double> X;
    bool Feasible() const { return std::isfinite(Cost); }
    std::set<int> Used() const {
        std::set<int> out;
        for (size_t j = 0; j < Vars.size(); ++j)
            if (X[j] > 1e-7) out.insert(Key(Vars[j].Slot, Vars[j].Code));
        return out;
    }
};

// g . x >= h for every bound; the cheapest vertex, by solving every choice of n of them.
Exact SolveVertices(const std::vector<Var>& vars, const OptimizeBounds& b) {
    const size_t n = vars.size();
    std::vector<std::vector<double>> g;
    std::vector<double> h;
    auto add = [&](std::vector<double> row, double rhs) {
        g.push_back(std::move(row));
        h.push_back(rhs);
    };
    for (int i = 1; i <= kNutrients; ++i) {
        std::vector<double> row(n);
        for (size_t j = 0; j < n; ++j) row[j] = vars[j].Suf[i];
        if (b.Lower[i]) add(row, *b.Lower[i]);
        for (double& c : row) c = -c;
        if (b.Upper[i]) add(row, -*b.Upper[i]);
    }
    for (size_t j = 0; j < n; ++j) {
        std::vector<double> row(n);
        row[j] = 1;
        add(row, vars[j].Lo);
        row[j] = -1;
        if (std::isfinite(vars[j].Hi)) add(row, -vars[j].Hi);
    }
    Exact best;
    best.Vars = vars;
    if (n == 0) return best;
    std::vector<size_t> pick(n);
    const std::function<void(size_t, size_t)> visit = [&](size_t depth, size_t from) {
        if (depth == n) {
            std::vector<std::vector<double>> a(n, std::vector<double>(n + 1));
            for (size_t r = 0; r < n; ++r) {
                for (size_t c = 0; c < n; ++c) a[r][c] = g[pick[r]][c];
                a[r][n] = h[pick[r]];
            }
            for (size_t c = 0; c < n; ++c) { // Gaussian elimination, partial pivoting
                size_t p = c;
                for (size_t r = c + 1; r < n; ++r)
                    if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
                if (std::fabs(a[p][c]) < 1e-12) return;
                std::swap(a[p], a[c]);
                for (size_t r = 0; r < n; ++r) {
                    if (r == c) continue;
                    const double f = a[r][c] / a[c][c];
                    for (size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
                }
            }
            std::vector<double> x(n);
            for (size_t c = 0; c < n; ++c) x[c] = a[c][n] / a[c][c];
            for (size_t r = 0; r < g.size(); ++r) {
                double lhs = 0;
                for (size_t c = 0; c < n; ++c) lhs += g[r][c] * x[c];
                if (lhs < h[r] - 1e-7 * std::max(1.0, std::fabs(h[r]))) return;
            }
            double cost = 0;
            for (size_t c = 0; c < n; ++c) cost += vars[c].Cost * x[c];
            if (cost < best.Cost) {
                best.Cost = cost;
                best.X = x;
            }
            return;
        }
        for (size_t k = from; k < g.size(); ++k) {
            pick[depth] = k;
            visit(depth + 1, k + 1);
        }
    };
    visit(0, 0);
    return best;
}

// Every subset of the candidates that fits the free slots (those with a minimum always in).
Exact SolveAll(const Problem& p, const std::optional<std::set<int>>& only = std::nullopt) {
    Exact best;
    const size_t c = p.Candidates.size();
    for (unsigned mask = 0; mask < (1u << c); ++mask) {
        std::vector<Var> vars = p.Slots;
        bool ok = true;
        for (size_t k = 0; k < c; ++k) {
            const Var& v = p.Candidates[k];
            const bool in = mask & (1u << k);
            if (in) vars.push_back(v);
            if (!in && v.Lo > 0) ok = false;
            if (only && in != (only->count(Key(0, v.Code)) > 0)) ok = false;
        }
        if (!ok || static_cast<int>(vars.size() - p.Slots.size()) > p.Free) continue;
        Exact e = SolveVertices(vars, p.Bounds);
        if (e.Cost < best.Cost - 1e-9) best = e;
    }
    return best;
}

double CostOf(const AppState& s, const OptimizeResult& r) {
    double cost = 0;
    for (int n = 1; n <= kSlots; ++n)
        if (s.KyuyoTable[n].HasFeed()) cost += r.Amount[n] * s.CostTable[n].PackPrice / s.CostTable[n].PackSize;
    for (const LibraryPick& p : r.Picks) cost += p.Amount * p.Price;
    return cost;
}

std::set<int> UsedBy(const AppState& s, const OptimizeResult& r) {
    std::set<int> out;
    for (int n = 1; n <= kSlots; ++n)
        if (s.KyuyoTable[n].HasFeed() && r.Amount[n] > 1e-7) out.insert(n);
    for (const LibraryPick& p : r.Picks) out.insert(Key(0, p.Code));
    return out;
}

std::set<int> PickCodes(const OptimizeResult& r) {
    std::set<int> out;
    for (const LibraryPick& p : r.Picks) out.insert(Key(0, p.Code));
    return out;
}

int NutrientOf(const std::string& name) {
    for (int i = 1; i <= kNutrients; ++i)
        if (name == kNutrientTable[i].Key) return i;
    return 0;
}

// The optimiser's answer against the independent one: status, least cost, chosen feeds,
// and what each binding bound, price range and entry price is worth.
void ExpectAgrees(const AppState& s, const OptimizeBounds& b, const LibraryOptions& o, bool uniqueChoice = true) {
    const OptimizeResult r = OptimizeFromLibrary(s, b, o);
    const Problem p = MakeProblem(s, b, o);
    const Exact e = SolveAll(p);
    ASSERT_EQ(r.Status == OptimizeStatus::Optimal, e.Feasible()) << r.Message;
    if (!e.Feasible()) return;
    EXPECT_FALSE(r.EffortOut);
    EXPECT_NEAR(CostOf(s, r), e.Cost, 1e-6 * std::max(1.0, e.Cost));
    if (uniqueChoice) {
        EXPECT_EQ(UsedBy(s, r), e.Used());
    }
    const std::set<int> chosen = PickCodes(r);
    // Bounds: the cost's slope as the bound moves either way brackets the dual. Listed are
    // the bounds that cost something a day to one decimal: each that clearly does is, none
    // that clearly does not.
    const double base = SolveAll(p, chosen).Cost;
    auto slopes = [&](int i, bool upper) {
        const double h = 1e-3;
        auto costAt = [&](double delta) {
            Problem q = p;
            auto& side = upper ? q.Bounds.Upper[i] : q.Bounds.Lower[i];
            side = *side + delta;
            return SolveAll(q, chosen).Cost;
        };
        return std::pair((costAt(h) - base) / h, (base - costAt(-h)) / h);
    };
    for (const BindingBound& bb : r.Binding) {
        SCOPED_TRACE(bb.Bound);
        const int i = NutrientOf(bb.Nutrient);
        ASSERT_GT(i, 0);
        const auto [up, down] = slopes(i, bb.Upper);
        EXPECT_GE(bb.YenPerPercent, std::min(up, down) - 1e-3);
        EXPECT_LE(bb.YenPerPercent, std::max(up, down) + 1e-3);
        EXPECT_GE(std::max(std::fabs(up), std::fabs(down)), 0.05 - 1e-3);
    }
    for (int i = 1; i <= kNutrients; ++i)
        for (const bool upper : {false, true}) {
            if (!(upper ? b.Upper[i] : b.Lower[i])) continue;
            SCOPED_TRACE(std::string(kNutrientTable[i].Key) + (upper ? " upper" : " lower"));
            const auto [up, down] = slopes(i, upper);
            const bool listed = std::any_of(r.Binding.begin(), r.Binding.end(), [&](const BindingBound& bb) {
                return NutrientOf(bb.Nutrient) == i && bb.Upper == upper;
            });
            if (std::min(std::fabs(up), std::fabs(down)) > 0.06) {
                EXPECT_TRUE(listed) << up << " " << down;
            }
            if (std::max(std::fabs(up), std::fabs(down)) < 0.04) {
                EXPECT_FALSE(listed) << up << " " << down;
            }
        }
    // A library feed left out comes in just below its entry price and not just above; one
    // that enters at no price stays out even when nearly free.
    for (const EntryPrice& ep : r.EntryPrices) {
        if (!ep.Code) continue;
        SCOPED_TRACE(ep.Name);
        const int key = Key(0, ep.Code);
        std::set<int> with = chosen;
        with.insert(key);
        // Used when having it on offer makes the ration strictly cheaper.
        auto usedAt = [&](double price) {
            Problem q = MakeProblem(s, b, o, {{key, price}});
            q.Free = kSlots; // the entry price holds for the linear problem
            return SolveAll(q, with).Cost < SolveAll(q, chosen).Cost - 1e-7;
        };
        if (ep.Price) {
            if (*ep.Price > 0.05) {
                EXPECT_TRUE(usedAt(*ep.Price - 0.05));
            }
            EXPECT_FALSE(usedAt(*ep.Price + 0.05));
        } else {
            EXPECT_FALSE(usedAt(1e-4));
        }
    }
    // A fed feed's price anywhere inside its range keeps the same feeds.
    for (const PriceRange& pr : r.PriceRanges) {
        SCOPED_TRACE(pr.Name);
        const int key = Key(pr.Slot, pr.Code);
        for (double price : {pr.Low + 0.05, pr.High - 0.05}) {
            if (!std::isfinite(price) || price <= 0 || pr.High - pr.Low < 0.2) continue;
            const Problem q = MakeProblem(s, b, o, {{key, price}});
            EXPECT_EQ(SolveAll(q, chosen).Used(), SolveAll(p, chosen).Used()) << price;
        }
    }
}

// No pick, entry price or price range of the result is about library feed `code`.
void ExpectNoLineAbout(const OptimizeResult& r, int code) {
    for (const LibraryPick& p : r.Picks) EXPECT_NE(p.Code, code);
    for (const EntryPrice& e : r.EntryPrices) EXPECT_NE(e.Code, code);
    for (const PriceRange& p : r.PriceRanges) EXPECT_NE(p.Code, code);
}

} // namespace

TEST(LeastCostFromLibrary, StrawAloneCannotMeetTdnButTheLibraryCan) {
    AppState s = StrawRation();
    PutLibrary(s, 1, "配合飼料", kMix);
    PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
    PutLibrary(s, 7, "価格のない飼料", kSoy, 0.0f);
    EXPECT_EQ(Optimize(s, Bounds()).Status, OptimizeStatus::Infeasible);
    const OptimizeResult r = OptimizeFromLibrary(s, Bounds(), {});
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal) << r.Message;
    EXPECT_FALSE(r.Picks.empty());
    ExpectAgrees(s, Bounds(), {});
}

TEST(LeastCostFromLibrary, AgreesWithTheExactSolver) {
    const struct {
        const char* name;
        std::function<void(AppState&, OptimizeBounds&, LibraryOptions&)> make;
    } cases[] = {
        {"cheap TDN too high in Ca",
         [](AppState& s, OptimizeBounds&, LibraryOptions&) {
             PutLibrary(s, 4, "石灰入り", kLimed);
             PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
             PutLibrary(s, 2, "大豆粕", kSoy);
         }},
        {"a minimum and a maximum on candidates",
         [](AppState& s, OptimizeBounds&, LibraryOptions& o) {
             PutLibrary(s, 1, "配合飼料", kMix);
             PutLibrary(s, 2, "大豆粕", kSoy);
             PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
             o.Min[1] = 0.5;
             o.Max[3] = 0.3;
         }},
        {"a slot's maximum binds and TDN's upper bound",
         [](AppState& s, OptimizeBounds& b, LibraryOptions&) {
             PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
             PutLibrary(s, 2, "大豆粕", kSoy);
             b.FeedMax[1] = 6;
             b.Upper[TDN] = 115;
         }},
        {"a candidate that cannot come in",
         [](AppState& s, OptimizeBounds&, LibraryOptions& o) {
             PutLibrary(s, 1, "配合飼料", kMix);
             PutLibrary(s, 2, "大豆粕", kSoy);
             o.Max[2] = 0;
         }},
        {"the slot's straw in the library too",
         [](AppState& s, OptimizeBounds&, LibraryOptions&) {
             PutLibrary(s, 6, "稲わら", kStraw, 20.0f);
             PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
             PutLibrary(s, 2, "大豆粕", kSoy);
         }},
        {"DM made up by a feed that costs next to nothing",
         [](AppState& s, OptimizeBounds& b, LibraryOptions&) {
             PutLibrary(s, 5, "増量材", {90, 0, 0, 0, 0, 0, 0, 0, 10, 12, 20, 0.01f});
             PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
             PutLibrary(s, 2, "大豆粕", kSoy);
             b.FeedMax[1] = 3;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState s = StrawRation();
        OptimizeBounds b = Bounds();
        LibraryOptions o;
        c.make(s, b, o);
        ExpectAgrees(s, b, o);
    }
}

TEST(LeastCostFromLibrary, ACandidateThatCannotComeInSaysSo) {
    AppState s = StrawRation();
    PutLibrary(s, 1, "配合飼料", kMix);
    PutLibrary(s, 2, "大豆粕", kSoy);
    LibraryOptions o;
    o.Max[2] = 0;
    const OptimizeResult r = OptimizeFromLibrary(s, Bounds(), o);
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal);
    ASSERT_EQ(r.EntryPrices.size(), 1u);
    EXPECT_EQ(r.EntryPrices[0].Code, 2);
    EXPECT_FALSE(r.EntryPrices[0].Price);
}

// Slots 2..19 hold feeds held at 0 kg, so one slot is free: the cheapest ration would take
// two library feeds, and the count bound makes the choice.
TEST(LeastCostFromLibrary, MoreUsefulCandidatesThanFreeSlots) {
    AppState s = StrawRation();
    OptimizeBounds b = Bounds();
    for (int n = 2; n <= 19; ++n) {
        test::PutFeed(s, n, "予備", kStraw, 0);
        b.FeedMax[n] = 0;
    }
    PutLibrary(s, 2, "大豆粕", kSoy);
    PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
    PutLibrary(s, 4, "石灰入り", kLimed);
    AppState roomy = s;
    OptimizeBounds roomyBounds = b;
    for (int n = 3; n <= 19; ++n) {
        EmptySlot(roomy, n);
        roomyBounds.FeedMax[n].reset();
    }
    const OptimizeResult wide = OptimizeFromLibrary(roomy, roomyBounds, {});
    ASSERT_EQ(wide.Status, OptimizeStatus::Optimal) << wide.Message;
    ASSERT_GE(wide.Picks.size(), 2u); // the case needs it

    const OptimizeResult r = OptimizeFromLibrary(s, b, {});
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal) << r.Message;
    EXPECT_LE(r.Picks.size(), 1u);
    EXPECT_GT(CostOf(s, r), CostOf(roomy, wide));
    ExpectAgrees(s, b, {});

    // Applied: the pick goes into slot 20 at the library price, the straw stays in slot 1.
    AppState applied = s;
    ASSERT_TRUE(ApplyLibraryOptimum(applied, r));
    ASSERT_EQ(r.Picks.size(), 1u);
    EXPECT_EQ(applied.KyuyoTable[20].Name, r.Picks[0].Name);
    EXPECT_FLOAT_EQ(applied.KyuyoTable[20].Value[Amount], static_cast<float>(r.Picks[0].Amount));
    EXPECT_EQ(applied.CostTable[20].PackSize, 1.0f);
    EXPECT_EQ(applied.CostTable[20].PackPrice, r.Picks[0].Price);
    EXPECT_EQ(applied.KyuyoTable[1].Name, "稲わら");
    EXPECT_FLOAT_EQ(applied.KyuyoTable[1].Value[Amount], static_cast<float>(r.Amount[1]));
    EXPECT_TRUE(applied.SekkeiChanged);
    EXPECT_NEAR(applied.RatioList[0], CostOf(s, r), 1e-3);
    for (int i : {DM, CP, TDN, Ca}) EXPECT_GE(applied.ResultTable[i][3], 100 - 1e-3) << i;
}

// With every candidate unticked the search is the ration's own: the same answer.
TEST(LeastCostFromLibrary, EveryCandidateExcludedIsTheRationAlone) {
    AppState s = test::WorkedExample();
    PutLibrary(s, 2, "大豆粕", kSoy);
    PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
    OptimizeBounds b = DefaultOptimizeBounds();
    b.Upper[TDN].reset();
    LibraryOptions o;
    o.Exclude = {2, 3};
    const OptimizeResult lib = OptimizeFromLibrary(s, b, o), own = Optimize(s, b);
    ASSERT_EQ(lib.Status, OptimizeStatus::Optimal);
    EXPECT_TRUE(lib.Picks.empty());
    EXPECT_EQ(lib.Amount, own.Amount);
    EXPECT_TRUE(lib.EntryPrices.empty());
    // And the straw ration that needs the library has no ration then.
    AppState straw = StrawRation();
    PutLibrary(straw, 2, "大豆粕", kSoy);
    o.Exclude = {2};
    EXPECT_EQ(OptimizeFromLibrary(straw, Bounds(), o).Status, OptimizeStatus::Infeasible);
}

// The straw of slot 1 is in the library too: it is the slot's variable already, at the
// slot's price, so never a candidate of its own; a straw of other values is one.
TEST(LeastCostFromLibrary, AFeedAlreadyFedIsNoCandidate) {
    AppState s = StrawRation();
    PutLibrary(s, 4, "稲わら", kStraw, 20.0f);
    PutLibrary(s, 5, "稲わら", {87, 5.5f, 2, 40, 1.7f, 1.4f, 0.3f, 0.12f, 28.5f, 35, 55.5f}, 22.0f);
    PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
    PutLibrary(s, 2, "大豆粕", kSoy);
    EXPECT_EQ(LibraryCandidates(s), (std::vector<int>{2, 3, 5}));
    const OptimizeResult r = OptimizeFromLibrary(s, Bounds(), {});
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal) << r.Message;
    ExpectNoLineAbout(r, 4);
    ExpectAgrees(s, Bounds(), {});
}

// A feed priced 0 is no candidate, however good.
TEST(LeastCostFromLibrary, AFreeFeedIsNoCandidate) {
    AppState s = StrawRation();
    PutLibrary(s, 1, "配合飼料", kMix);
    PutLibrary(s, 5, "無料の大豆粕", kSoy, 0.0f);
    const OptimizeResult r = OptimizeFromLibrary(s, Bounds(), {});
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal);
    ExpectNoLineAbout(r, 5);
    ExpectAgrees(s, Bounds(), {});
}

// Priced at its entry price, a feed is as good in as out: the least cost is the same.
TEST(LeastCostFromLibrary, APriceExactlyAtTheEntryPrice) {
    AppState s = StrawRation();
    PutLibrary(s, 1, "配合飼料", kMix);
    PutLibrary(s, 2, "大豆粕", kSoy);
    PutLibrary(s, 3, "圧ぺんトウモロコシ", kCorn);
    const OptimizeResult first = OptimizeFromLibrary(s, Bounds(), {});
    ASSERT_EQ(first.Status, OptimizeStatus::Optimal);
    const EntryPrice* out = nullptr;
    for (const EntryPrice& e : first.EntryPrices)
        if (e.Code && e.Price && *e.Price > 1) out = &e;
    ASSERT_NE(out, nullptr) << "the case needs a feed left out";
    const int code = out->Code;
    const double entry = *out->Price;
    s.FoodTable[code].FoodValue[Price] = static_cast<float>(entry);
    const OptimizeResult r = OptimizeFromLibrary(s, Bounds(), {});
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal);
    EXPECT_NEAR(CostOf(s, r), CostOf(s, first), 1e-3);
    bool said = false;
    for (const EntryPrice& e : r.EntryPrices)
        if (e.Code == code) said = e.Price && std::fabs(*e.Price - entry) < 1e-3;
    for (const PriceRange& p : r.PriceRanges)
        if (p.Code == code) said = std::fabs(p.Low - entry) < 1e-3 || std::fabs(p.High - entry) < 1e-3;
    EXPECT_TRUE(said);
    ExpectAgrees(s, Bounds(), {}, false);
}

// The ration's own search reports what it is worth too: the worked ration's DM and CP
// bind, and the exact solver's slopes agree.
TEST(LeastCostFromLibrary, TheRationsOwnSearchGivesDuals) {
    const AppState s = test::WorkedExample();
    OptimizeBounds b = DefaultOptimizeBounds();
    b.Upper[TDN].reset();
    const OptimizeResult r = Optimize(s, b);
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal);
    std::set<std::string> bound;
    for (const BindingBound& bb : r.Binding) bound.insert(bb.Bound);
    EXPECT_EQ(bound, (std::set<std::string>{"DM の下限 100%", "CP の下限 100%"}));
    EXPECT_EQ(r.PriceRanges.size(), 2u);
    EXPECT_TRUE(r.EntryPrices.empty());
    ExpectAgrees(s, b, {});
}

namespace {

// 300 priced feeds of scattered composition beside 18 slots of straw, all but one held at 0 kg:
// the linear problem takes more library feeds than the 2 free slots.
AppState CrowdedRation(OptimizeBounds& b) {
    AppState s = StrawRation();
    s.Cow = {480, 1, 6, 1, 0.4f}; // growing, lactating, late pregnant
    b = DefaultOptimizeBounds();
    b.LimitNR = true;
    for (int n = 2; n <= 18; ++n) {
        test::PutFeed(s, n, "予備", kStraw, 0);
        b.FeedMax[n] = 0;
    }
    for (int code = 1; code <= kFoods; ++code) {
        const unsigned h = static_cast<unsigned>(code) * 2654435761u;
        const float t = (h % 1000) / 999.0f, u = (h / 1000 % 1000) / 999.0f, w = (h / 1000000 % 1000) / 999.0f;
        PutLibrary(s, code, "飼料",
                   {40 + 50 * u, 4 + 40 * t, 1 + 36 * t, 40 + 40 * w, 1.8f + 1.7f * w, 1.5f + 1.4f * w,
                    0.05f + 1.5f * u * t, 0.1f + 0.9f * w * u, 2 + 28 * (1 - w), 3 + 32 * (1 - w), 8 + 50 * (1 - w),
                    20 + 60 * t + 30 * w});
    }
    return s;
}

} // namespace

// The search for which feeds fit is bounded: stopped early it says so, and never claims
// a cheapest ration; given its time it finds one that fits and meets every bound.
TEST(LeastCostFromLibrary, TheSearchIsBoundedAndSaysWhenItStops) {
    OptimizeBounds b;
    const AppState s = CrowdedRation(b);
    LibraryOptions o;
    AppState roomy = s;
    for (int n = 2; n <= 18; ++n) EmptySlot(roomy, n);
    ASSERT_GT(OptimizeFromLibrary(roomy, b, o).Picks.size(), 2u); // the case needs it
    const OptimizeResult full = OptimizeFromLibrary(s, b, o);
    ASSERT_EQ(full.Status, OptimizeStatus::Optimal) << full.Message;
    EXPECT_FALSE(full.EffortOut);
    EXPECT_LE(full.Picks.size(), 2u);
    const AppState p = ProposedLibraryRation(s, full);
    for (int i = 1; i <= kNutrients; ++i) {
        EXPECT_GE(p.ResultTable[i][3], 100 - 1e-3) << i;
    }
    EXPECT_GE(p.RatioList[1], kNRLow - 1e-3);
    EXPECT_LE(p.RatioList[1], kNRHigh + 1e-3);

    // Stopped at once, before it has found any, it looks on for the first ration that fits,
    // proposes it, and says that a cheaper one may exist.
    o.TimeLimitMs = 1;
    const OptimizeResult stopped = OptimizeFromLibrary(s, b, o);
    ASSERT_EQ(stopped.Status, OptimizeStatus::Optimal) << stopped.Message;
    EXPECT_TRUE(stopped.EffortOut);
    EXPECT_NE(stopped.Message.find("最も安いとは限りません"), std::string::npos) << stopped.Message;
    EXPECT_FALSE(stopped.Cancelled);
    EXPECT_LE(stopped.Picks.size(), 2u);
    EXPECT_GE(CostOf(s, stopped), CostOf(s, full) - 1e-6);
    const AppState q = ProposedLibraryRation(s, stopped);
    for (int i = 1; i <= kNutrients; ++i) {
        EXPECT_GE(q.ResultTable[i][3], 100 - 1e-3) << i;
    }
}

// Asked to stop, the solve ends with nothing to show, whenever the question comes: before
// it starts, or from another thread at any point of the search.
TEST(LeastCostFromLibrary, AStopAskedForEndsTheSolve) {
    OptimizeBounds b;
    const AppState s = CrowdedRation(b);
    const OptimizeResult full = OptimizeFromLibrary(s, b, {});
    ASSERT_EQ(full.Status, OptimizeStatus::Optimal);
    std::stop_source asked;
    asked.request_stop();
    LibraryOptions o;
    o.Stop = asked.get_token();
    const OptimizeResult before = OptimizeFromLibrary(s, b, o);
    EXPECT_TRUE(before.Cancelled);
    EXPECT_EQ(before.Status, OptimizeStatus::Failed);
    EXPECT_TRUE(before.Picks.empty());
    EXPECT_TRUE(before.Binding.empty());
    EXPECT_EQ(before.Amount[1], s.KyuyoTable[1].Value[Amount]);
    int cancelled = 0;
    for (const int delayUs : {0, 200, 1000, 5000, 20000, 60000, 200000}) {
        SCOPED_TRACE(delayUs);
        std::stop_source source;
        LibraryOptions timed;
        timed.Stop = source.get_token();
        OptimizeResult r;
        std::thread solver([&] {
            r = OptimizeFromLibrary(s, b, timed);
            ReleaseSolverMemory();
        });
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        source.request_stop();
        solver.join();
        if (r.Cancelled) {
            ++cancelled;
            EXPECT_EQ(r.Status, OptimizeStatus::Failed);
            EXPECT_TRUE(r.Picks.empty());
        } else { // it ended before the question came
            EXPECT_EQ(r.Status, OptimizeStatus::Optimal);
            EXPECT_NEAR(CostOf(s, r), CostOf(s, full), 1e-6);
        }
    }
    EXPECT_GT(cancelled, 0);
}
