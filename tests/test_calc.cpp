// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"
#include "WorkedExample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zkt;
using zkt::test::PutFeed;
using zkt::test::WorkedExample;

namespace {

CowStates Cow(double bw, double san, double milk, int nin, float dg) {
    CowStates c;
    c.BW = bw;
    c.San = san;
    c.Milk = milk;
    c.Nin = static_cast<int16_t>(nin);
    c.DG = dg;
    return c;
}

void ExpectAllFinite(const AppState& s) {
    for (int r = 1; r <= kNutrients; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_TRUE(std::isfinite(s.ResultTable[r][c])) << r << "," << c;
    for (double v : s.RatioList) EXPECT_TRUE(std::isfinite(v));
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_TRUE(std::isfinite(s.NrTable[r][c]));
    for (float v : s.MixValue) EXPECT_TRUE(std::isfinite(v));
}

} // namespace

TEST(Requirement, WorkedCases) {
    const struct {
        const char* name;
        CowStates cow;
        double req[8];
    } cases[] = {
        {"A", Cow(500, 3, 0, 0, 0), {6.56, 522.74, 247.55, 3.21, 14.16, 11.61, 15.40, 16.47}},
        {"B", Cow(500, 3, 6, 0, 0), {9.56, 1008.74, 565.55, 5.37, 23.78, 19.50, 30.40, 23.07}},
        {"C", Cow(500, 3, 0, 1, 0), {8.06, 642.74, 337.55, 4.12, 18.18, 14.91, 29.40, 20.47}},
        {"D", Cow(300, 0, 0, 0, 0.6f), {6.40, 654.89, 364.68, 3.97, 17.54, 14.38, 21.77, 13.93}},
        {"E", Cow(500, 1, 0, 0, 0), {5.69, 471.76, 230.22, 2.92, 12.87, 10.55, 15.40, 16.47}},
        {"F", Cow(400, 1, 5, 1, 0.3f), {10.73, 1112.48, 652.36, 6.52, 28.88, 23.68, 43.64, 24.39}},
    };
    for (const auto& c : cases) {
        ResultTable t{};
        CalcRequirement(c.cow, t);
        for (int r = 1; r <= kNutrients; ++r)
            EXPECT_NEAR(t[r][1], c.req[r - 1], 0.005) << "case " << c.name << " row " << r;
    }
}

TEST(Requirement, IntermediatesOfMatureAndGrowingCows) {
    ResultTable t{};
    RequirementDetail a;
    CalcRequirement(Cow(500, 3, 0, 0, 0), t, &a);
    EXPECT_NEAR(a.BasalME, 11.6099, 5e-5);
    EXPECT_NEAR(a.BasalDM, 6.5593, 5e-5);
    EXPECT_NEAR(a.Faecal, 196.78, 5e-3);
    EXPECT_NEAR(a.NetProtein, 266.60, 5e-3);

    RequirementDetail d;
    CalcRequirement(Cow(300, 0, 0, 0, 0.6f), t, &d);
    EXPECT_NEAR(d.Q, 0.5108, 5e-5);
    EXPECT_NEAR(d.Kg, 0.4044, 5e-5);
    EXPECT_NEAR(d.GrowthME, 7.1872, 5e-5);
    EXPECT_NEAR(d.BasalME, 14.3812, 5e-5);
    EXPECT_NEAR(d.ProteinGain, 88.26, 5e-3);
}

TEST(Requirement, BranchesAndAdditions) {
    auto req = [](const CowStates& c) {
        ResultTable t{};
        CalcRequirement(c, t);
        return t;
    };
    // Parity 1 grows even without gain, so the requirement drops from parity 2 to 1.
    EXPECT_GT(req(Cow(500, 2, 0, 0, 0))[TDN][1], req(Cow(500, 1, 0, 0, 0))[TDN][1]);
    // A mature cow ignores DG.
    const auto still = req(Cow(500, 3, 4, 1, 0)), gaining = req(Cow(500, 3, 4, 1, 1.2f));
    for (int r = 1; r <= kNutrients; ++r) EXPECT_EQ(still[r][1], gaining[r][1]) << r;
    // Late pregnancy with no milk adds exactly 14 g Ca and 4 g P, in both branches.
    for (double san : {0.0, 3.0}) {
        const auto open = req(Cow(450, san, 0, 0, 0.4f)), late = req(Cow(450, san, 0, 1, 0.4f));
        EXPECT_NEAR(late[Ca][1] - open[Ca][1], 14, 1e-12);
        EXPECT_NEAR(late[P][1] - open[P][1], 4, 1e-12);
    }
    // Nin counts only when it is exactly 1.
    const auto two = req(Cow(500, 3, 0, 2, 0)), none = req(Cow(500, 3, 0, 0, 0));
    EXPECT_EQ(two[DM][1], none[DM][1]);
    // Milk 0 adds nothing to DE (its addition is guarded) nor to anything else.
    const auto dry = req(Cow(500, 3, 0, 0, 0));
    EXPECT_NEAR(dry[DE][1], 14.16, 0.005);
    // The lactation Ca and P per kg differ between the branches: 2.46 and 0.95/0.85.
    const auto g0 = req(Cow(400, 1, 0, 0, 0)), g5 = req(Cow(400, 1, 5, 0, 0));
    EXPECT_NEAR(g5[Ca][1] - g0[Ca][1], 5 * 2.46, 1e-9);
    EXPECT_NEAR(g5[P][1] - g0[P][1], 5 * 0.95 / 0.85, 1e-9);
}

TEST(CalcRation, WorkedExample) {
    AppState s = WorkedExample();
    CalcRation(s);
    const struct { double supply, sufficiency; } rows[] = {
        {6.92, 105.50}, {620, 118.61}, {400, 161.58}, {4.2, 130.96},
        {18.4, 129.96}, {14.8, 127.48}, {29.56, 191.95}, {22.64, 137.46},
    };
    for (int r = 1; r <= kNutrients; ++r) {
        EXPECT_NEAR(s.ResultTable[r][2], rows[r - 1].supply, 1e-4) << r;
        EXPECT_NEAR(s.ResultTable[r][3], rows[r - 1].sufficiency, 0.005) << r;
    }
    const double nr[4][5] = {{}, {0, 17.4, 1.032, 0.552, 2.5}, {0, 4.76, 0.352, 0.288, 12.5},
                             {0, 9.5, 1.384, 0.84, 5.0}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_NEAR(s.NrTable[r][c], nr[r][c], 1e-5) << r << "," << c;
    // Row 2's NR is held in single precision.
    EXPECT_EQ(s.NrTable[2][1], static_cast<double>(static_cast<float>(s.NrTable[2][1])));

    const double ratio[14] = {280, 9.5, 1.384, 74.57, 8.96, 5.78, 60.69,
                              2.659, 2.139, 0.427, 0.327, 28.32, 34.10, 60.12};
    const double tolerance[14] = {0, 1e-9, 1e-9, 0.005, 0.005, 0.005, 0.005,
                                  0.0005, 0.0005, 0.0005, 0.0005, 0.005, 0.005, 0.005};
    for (int i = 0; i < 14; ++i) EXPECT_NEAR(s.RatioList[i], ratio[i], tolerance[i]) << i;
    EXPECT_EQ(s.RatioList[3], static_cast<double>(static_cast<float>(s.RatioList[3])));

    const float mix[13] = {8, 86.5f, 7.8f, 5.0f, 52.5f, 2.3f, 1.85f, 0.43f, 0.33f, 24.5f, 29.5f, 52.0f, 35.0f};
    for (int i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(s.MixValue[i], mix[i]) << i;
    EXPECT_EQ(RationCost(s), 280.0f);
}

TEST(CalcRation, EmptyRation) {
    AppState s;
    s.Cow = Cow(500, 3, 0, 0, 0);
    CalcRation(s);
    for (int r = 1; r <= kNutrients; ++r) {
        EXPECT_GT(s.ResultTable[r][1], 0);
        EXPECT_EQ(s.ResultTable[r][2], 0);
        EXPECT_EQ(s.ResultTable[r][3], 0);
    }
    for (double v : s.RatioList) EXPECT_EQ(v, 0);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(s.NrTable[r][c], 0);
    for (float v : s.MixValue) EXPECT_EQ(v, 0);
}

TEST(CalcRation, RunsAreIndependent) {
    // Nothing is carried from one run to the next: a ration emptied after a full run reads as empty.
    AppState s = WorkedExample();
    CalcRation(s);
    s.KyuyoTable = {};
    s.CostTable = {};
    CalcRation(s);
    for (int r = 1; r <= kNutrients; ++r) EXPECT_EQ(s.ResultTable[r][2], 0);
    EXPECT_EQ(s.MixValue[DM], 0);
    EXPECT_EQ(s.RatioList[0], 0);
}

TEST(CalcRation, NoDcpMeansNoNr) {
    AppState s;
    s.Cow = Cow(500, 3, 0, 0, 0);
    PutFeed(s, 1, "feed", {86, 5, 0, 46, 2.0f, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    CalcRation(s);
    EXPECT_GT(s.ResultTable[TDN][2], 0);
    EXPECT_EQ(s.RatioList[1], 0);
    EXPECT_EQ(s.NrTable[1][1], 0);
    EXPECT_EQ(s.NrTable[3][1], 0);
}

TEST(CalcRation, MixTieGoesToEven) {
    // 960 g + 570 g of CP over 20 kg is exactly 76.5 g/kg: 7.6 %, not 7.7 %.
    AppState s;
    s.Cow = Cow(500, 3, 0, 0, 0);
    PutFeed(s, 1, "feed", {80, 8, 4, 60, 2, 2, 0.5f, 0.5f, 10, 10, 10, 10}, 12);
    PutFeed(s, 2, "feed", {80, 7.125f, 4, 60, 2, 2, 0.5f, 0.5f, 10, 10, 10, 10}, 8);
    CalcRation(s);
    EXPECT_EQ(s.ResultTable[CP][2] / s.MixValue[0], 76.5);
    EXPECT_FLOAT_EQ(s.MixValue[CP], 7.6f);
}

TEST(CalcRation, ProductionOnlyAndCostEdges) {
    AppState s = WorkedExample();
    s.KyuyoTable[1] = {};
    s.CostTable[1] = {};
    CalcRation(s);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(s.NrTable[1][c], 0) << c;
    EXPECT_EQ(s.RatioList[3], 0);
    EXPECT_EQ(s.RatioList[0], 100);

    // A fed slot whose package size is 0 costs nothing; a slot with price but no amount neither.
    AppState t = WorkedExample();
    t.CostTable[1].PackSize = 0;
    t.KyuyoTable[11].Value[Amount] = 0;
    t.CostTable[11] = {3, 999};
    EXPECT_EQ(RationCost(t), 0);
    EXPECT_EQ(t.RatioList[0], 0);

    // The package price per package size: 6 kg at 600 yen per 20 kg is 180 yen.
    AppState u = WorkedExample();
    u.CostTable[1] = {20, 600};
    EXPECT_FLOAT_EQ(RationCost(u), 180 + 100);
}

TEST(CalcRation, CowStatesOutsideTheInputRangesStayFinite) {
    const CowStates cows[] = {
        Cow(0, 3, 0, 0, 0),              // no body weight
        Cow(0, 0, 0, 0, 0),
        Cow(-50, 0, 2, 1, 0.5f),         // negative weight
        Cow(300, 0, 0, 0, -2.8256f),     // q close to 0
        Cow(300, 0, 0, 0, -0.4213f / 0.1491f),
        Cow(300, 1, 0, 0, -2.87723f),    // kg close to 0
        Cow(900, 0, 0, 0, 3),            // gain protein negative beyond 802 kg
    };
    for (const CowStates& cow : cows) {
        AppState s = WorkedExample();
        s.Cow = cow;
        CalcRation(s);
        ExpectAllFinite(s);
        for (int r = 1; r <= kNutrients; ++r)
            if (!(s.ResultTable[r][1] > 0)) {
                EXPECT_EQ(s.ResultTable[r][3], 0) << r;
            }
    }
    AppState zero = WorkedExample();
    zero.Cow = Cow(0, 3, 0, 0, 0);
    CalcRation(zero);
    EXPECT_EQ(zero.ResultTable[DM][3], 0);
    EXPECT_EQ(zero.RatioList[2], 0);
    EXPECT_EQ(zero.NrTable[3][2], 0);
}

TEST(CalcRation, OverflowingValuesSaturate) {
    const float fmax = std::numeric_limits<float>::max();
    const double dmax = std::numeric_limits<double>::max();
    // Every slot fed 3E+38 kg: the float sum of the amounts would be infinite.
    AppState heavy = WorkedExample();
    for (int n = 1; n <= kSlots; ++n) {
        PutFeed(heavy, n, "x", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 3e38f);
        heavy.CostTable[n] = {1, 3e38f};
    }
    CalcRation(heavy);
    ExpectAllFinite(heavy);
    EXPECT_EQ(heavy.MixValue[0], fmax);
    EXPECT_EQ(heavy.RatioList[0], fmax);
    EXPECT_EQ(RationCost(heavy), fmax);

    // A package of 1E-40 kg: one term is beyond any float; a negative one beside it.
    AppState tiny = WorkedExample();
    tiny.CostTable[1] = {1e-40f, 30};
    CalcRation(tiny);
    ExpectAllFinite(tiny);
    EXPECT_EQ(tiny.RatioList[0], fmax);
    EXPECT_EQ(tiny.MixValue[Price], fmax);
    tiny.CostTable[11] = {1e-40f, -100};
    EXPECT_EQ(RationCost(tiny), -fmax); // 2 x -100 outweighs 6 x 30 (the float sum is NaN)

    // The plain float sums are untouched where they stay in range.
    AppState worked = WorkedExample();
    worked.CostTable[1] = {3, 1};
    EXPECT_EQ(RationCost(worked), 6.0f * 1 / 3 + 2.0f * 50 / 1);

    // A cow state from a hand-edited settings file whose requirement overflows a double.
    const CowStates cows[] = {Cow(1e300, 0, 0, 0, 3e38f), Cow(500, 3, dmax, 1, 0), Cow(dmax, 0, dmax, 0, -3e38f)};
    for (const CowStates& cow : cows) {
        AppState s = WorkedExample();
        s.Cow = cow;
        CalcRation(s);
        ExpectAllFinite(s);
    }
    AppState milk = WorkedExample();
    milk.Cow = Cow(500, 3, dmax, 0, 0);
    CalcRation(milk);
    EXPECT_EQ(milk.ResultTable[CP][1], dmax);
    EXPECT_EQ(milk.ResultTable[CP][3], 0);
}
