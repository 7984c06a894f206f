// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"
#include "calc/Optimize.h"
#include "WorkedExample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zkt;

namespace {

constexpr int kHay = 1, kConc = 11;

OptimizeBounds NoTdnUpper() {
    OptimizeBounds b = DefaultOptimizeBounds();
    b.Upper[TDN].reset();
    return b;
}

using Change = std::function<void(AppState&, OptimizeBounds&)>;

// The worked ration and bounds without TDN's upper one, both changed by `change`, solved.
OptimizeResult SolveChanged(const Change& change, AppState& s) {
    s = test::WorkedExample();
    OptimizeBounds b = NoTdnUpper();
    change(s, b);
    return Optimize(s, b);
}

// Every bound the result must meet, checked on the ration as CalcRation sees it (the
// amounts in single precision, hence the small tolerance).
void ExpectMeets(const AppState& s, const OptimizeBounds& b, const OptimizeResult& r) {
    const AppState p = ProposedRation(s, r);
    for (int i = 1; i <= kNutrients; ++i) {
        SCOPED_TRACE(kNutrientTable[i].Key);
        const double suf = p.ResultTable[i][3];
        if (b.Lower[i]) {
            EXPECT_GE(suf, *b.Lower[i] - 1e-4);
        }
        if (b.Upper[i]) {
            EXPECT_LE(suf, *b.Upper[i] + 1e-4);
        }
    }
    for (int n = 1; n <= kSlots; ++n) {
        if (b.FeedMin[n]) {
            EXPECT_GE(r.Amount[n], *b.FeedMin[n]) << n;
        }
        if (b.FeedMax[n]) {
            EXPECT_LE(r.Amount[n], *b.FeedMax[n]) << n;
        }
    }
    if (b.LimitNR) {
        EXPECT_GE(p.RatioList[1], kNRLow - 1e-4);
        EXPECT_LE(p.RatioList[1], kNRHigh + 1e-4);
    }
    if (b.LimitDMBW) {
        EXPECT_GE(p.RatioList[2], kDMBWLow - 1e-6);
        EXPECT_LE(p.RatioList[2], kDMBWHigh + 1e-6);
    }
}

} // namespace

// The worked ration with TDN's upper bound lifted. Per kg as fed, hay gives 0.86 kg DM and
// 50 g CP for 30 yen, the concentrate 0.88 kg DM and 160 g CP for 50 yen: hay is the cheap
// DM (34.9 against 56.8 yen per kg DM), the concentrate the cheap CP (0.31 against 0.60 yen
// per g). So the cheapest ration meets DM and CP exactly at 100 %:
//   0.86 h + 0.88 c = 6.5593 (the DM requirement, kg)
//   50 h + 160 c   = 522.74 (the CP requirement, g)
// From the first, h = 7.6271 - 1.0233 c; into the second, 381.36 + 108.84 c = 522.74, so
//   c = 1.2990 kg, h = 6.2978 kg, cost = 30 h + 50 c = 188.93 + 64.95 = 253.89 yen a day.
// There DCP is 129 %, TDN 119 %, DE 118 %, ME 116 %, Ca 165 % and P 114 %: every other
// bound holds, and DM stays below its upper 110 %.
TEST(Optimize, WorkedExampleMeetsDmAndCpExactly) {
    const AppState s = test::WorkedExample();
    const OptimizeBounds b = NoTdnUpper();
    const OptimizeResult r = Optimize(s, b);
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal);
    EXPECT_TRUE(r.Conflicts.empty());
    EXPECT_TRUE(r.Feasible());
    EXPECT_NEAR(r.Amount[kHay], 6.2978, 0.0005);
    EXPECT_NEAR(r.Amount[kConc], 1.2990, 0.0005);
    const AppState p = ProposedRation(s, r);
    EXPECT_NEAR(p.RatioList[0], 253.89, 0.02);
    EXPECT_NEAR(p.ResultTable[DM][3], 100, 1e-4);
    EXPECT_NEAR(p.ResultTable[CP][3], 100, 1e-4);
    EXPECT_NEAR(p.ResultTable[DCP][3], 129.2, 0.05);
    EXPECT_NEAR(p.ResultTable[P][3], 114.35, 0.05);
    ExpectMeets(s, b, r);
    // The input is only read.
    EXPECT_EQ(s.KyuyoTable[kHay].Value[Amount], 6.0f);
}

// With the defaults the worked feeds cannot do it: DM at 100 % and P at 100 % need at
// least 0.761 kg of concentrate beside 6.848 kg of hay (1.72 h + 6.16 c = 16.47 with
// 0.86 h + 0.88 c = 6.559), which is 3.698 kg TDN, 115.3 % of 3.207 kg: above 115 %.
TEST(Optimize, DefaultsOnTheWorkedFeedsNameTheThreeBoundsThatConflict) {
    const AppState s = test::WorkedExample();
    const OptimizeResult r = Optimize(s, DefaultOptimizeBounds());
    ASSERT_EQ(r.Status, OptimizeStatus::Infeasible);
    EXPECT_FALSE(r.Feasible());
    EXPECT_EQ(r.Message, "条件を満たす給与量がありません。");
    ASSERT_EQ(r.Conflicts.size(), 1u);
    EXPECT_EQ(r.Conflicts[0], "次の条件は同時に満たせません: DM の下限 100%、TDN の上限 115%、P の下限 100%。");
    EXPECT_EQ(r.Amount[kHay], 6);
    EXPECT_EQ(r.Amount[kConc], 2);
}

TEST(Optimize, InfeasibleBoundsAreExplained) {
    const struct {
        const char* name;
        Change set;
        std::vector<std::string> messages;
    } cases[] = {
        // At 2 kg of hay and 1 kg of concentrate: DM 2.6 kg of 6.559 (39.6 %), CP 260 g of
        // 522.7, DCP 175 of 247.5, TDN 1.64 of 3.207, DE 7.2 of 14.16, ME 5.8 of 11.61, Ca 12.2
        // of 15.4, P 9.6 of 16.47.
        {"maximums too small for every nutrient",
         [](AppState&, OptimizeBounds& b) {
             b.FeedMax[kHay] = 2;
             b.FeedMax[kConc] = 1;
         },
         {"各飼料を最大量まで与えても DM は 39.6% で、下限の 100% に届きません。",
          "各飼料を最大量まで与えても CP は 49.7% で、下限の 100% に届きません。",
          "各飼料を最大量まで与えても DCP は 70.7% で、下限の 100% に届きません。",
          "各飼料を最大量まで与えても TDN は 51.1% で、下限の 100% に届きません。",
          "各飼料を最大量まで与えても DE は 50.9% で、下限の 100% に届きません。",
          "各飼料を最大量まで与えても ME は 50.0% で、下限の 100% に届きません。",
          "各飼料を最大量まで与えても Ca は 79.2% で、下限の 100% に届きません。",
          "各飼料を最大量まで与えても P は 58.3% で、下限の 100% に届きません。"}},
        {"a minimum alone above DM's upper bound (8.6 kg, 131.1 %)",
         [](AppState&, OptimizeBounds& b) { b.FeedMin[kHay] = 10; },
         {"最小量（01 乾草 10kg）だけで DM が 131.1% になり、上限の 110% を超えます。"}},
        {"a nutrient no feed holds",
         [](AppState& s, OptimizeBounds&) {
             s.KyuyoTable[kHay].Value[Ca] = 0;
             s.KyuyoTable[kConc].Value[Ca] = 0;
         },
         {"Ca を含む飼料がないため、下限の 100% に届きません。"}},
        {"a lower bound above the upper one",
         [](AppState&, OptimizeBounds& b) { b.Lower[DM] = 120; },
         {"DM の下限 120% が上限 110% を超えています。"}},
        {"a minimum above the maximum",
         [](AppState&, OptimizeBounds& b) {
             b.FeedMin[kConc] = 3;
             b.FeedMax[kConc] = 2.5;
         },
         {"11 配合飼料 の最小量 3kg が最大量 2.5kg を超えています。"}},
        {"DM/BW of at least 1.9 % is 9.5 kg DM, above DM's 110 % (7.2 kg)",
         [](AppState&, OptimizeBounds& b) {
             b.Upper[TDN].reset();
             b.LimitDMBW = true;
         },
         {"次の条件は同時に満たせません: DM の上限 110%、DM/BW の下限 1.9%。"}},
        {"the concentrate alone: its NR of 4.76 is below 8.1",
         [](AppState& s, OptimizeBounds& b) {
             s.KyuyoTable[kHay] = {};
             b.LimitNR = true;
         },
         {"どの飼料も NR が 8.1 より低いため、NR を下限の 8.1 以上にできません。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState s;
        const OptimizeResult r = SolveChanged(c.set, s);
        EXPECT_EQ(r.Status, OptimizeStatus::Infeasible);
        EXPECT_EQ(r.Conflicts, c.messages);
    }
}

TEST(Optimize, FeedAndRatioBoundsAreHonoured) {
    const struct {
        const char* name;
        std::function<void(OptimizeBounds&)> set;
        int slot;
        double amount; // the bound that binds
    } cases[] = {
        {"hay at most 5.5 kg", [](OptimizeBounds& b) { b.FeedMax[kHay] = 5.5; }, kHay, 5.5},
        {"concentrate at least 2 kg", [](OptimizeBounds& b) { b.FeedMin[kConc] = 2; }, kConc, 2},
        {"hay fixed at 6.5 kg",
         [](OptimizeBounds& b) {
             b.FeedMin[kHay] = 6.5;
             b.FeedMax[kHay] = 6.5;
         },
         kHay, 6.5},
        {"NR within 8.1..10.3", [](OptimizeBounds& b) { b.LimitNR = true; }, 0, 0},
    };
    const AppState s = test::WorkedExample();
    const double free = Optimize(s, NoTdnUpper()).Amount[kConc];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptimizeBounds b = NoTdnUpper();
        c.set(b);
        const OptimizeResult r = Optimize(s, b);
        ASSERT_EQ(r.Status, OptimizeStatus::Optimal);
        ExpectMeets(s, b, r);
        if (c.slot) {
            EXPECT_NEAR(r.Amount[c.slot], c.amount, 1e-9);
        }
        // Each of these bounds moves the optimum away from the one without it.
        EXPECT_GT(std::fabs(r.Amount[kConc] - free), 0.01);
    }
}

TEST(Optimize, RationsWithoutACheapestAnswerSaySo) {
    const struct {
        const char* name;
        Change set;
        OptimizeStatus status;
        const char* message;
    } cases[] = {
        {"no feed", [](AppState& s, OptimizeBounds&) { s.KyuyoTable[kHay] = s.KyuyoTable[kConc] = {}; },
         OptimizeStatus::NoFeeds, "給与飼料がありません。飼料を選んでから最適化してください。"},
        {"every feed free",
         [](AppState& s, OptimizeBounds&) {
             s.CostTable[kHay].PackPrice = 0;
             s.CostTable[kConc].PackSize = 0; // no package size: no cost either
         },
         OptimizeStatus::AllFree, "給与飼料の価格がすべて 0 円のため、最も安い給与量が決まりません。飼料価格を入れてください。"},
        {"a negative price and no upper bound",
         [](AppState& s, OptimizeBounds& b) {
             s.CostTable[kHay].PackPrice = -30;
             b.Upper = {};
         },
         OptimizeStatus::Unbounded, "価格が負の飼料があるため、費用がいくらでも下がります。飼料価格を確かめてください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState s;
        const OptimizeResult r = SolveChanged(c.set, s);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_TRUE(r.Conflicts.empty());
        EXPECT_EQ(r.Feasible(), c.status != OptimizeStatus::NoFeeds);
        for (int n = 1; n <= kSlots; ++n) EXPECT_EQ(r.Amount[n], s.KyuyoTable[n].Value[Amount]) << n;
    }
}

// The cost per kg is the package price over its size, as RationCost counts it.
TEST(Optimize, PriceComesFromThePackage) {
    AppState s = test::WorkedExample();
    // Concentrate at 20 kg for 300 yen is 15 yen/kg, cheaper than hay: the cheapest ration
    // is then concentrate alone, as much as DM needs (6.5593 / 0.88 = 7.4538 kg).
    s.CostTable[kConc] = {20, 300};
    OptimizeBounds b = NoTdnUpper();
    b.Upper = {};
    const OptimizeResult r = Optimize(s, b);
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal);
    EXPECT_EQ(r.Amount[kHay], 0);
    EXPECT_NEAR(r.Amount[kConc], 7.4538, 0.0005);
    EXPECT_NEAR(ProposedRation(s, r).RatioList[0], 7.4538 * 15, 0.01);
}

TEST(Optimize, ApplyingWritesTheAmountsAndRecalculates) {
    AppState s = test::WorkedExample();
    s.KyuyoTable[5].Value[Amount] = 3; // an amount without a feed takes no part
    CalcRation(s);
    const OptimizeResult r = Optimize(s, NoTdnUpper());
    ASSERT_EQ(r.Status, OptimizeStatus::Optimal);
    ApplyOptimum(s, r);
    EXPECT_TRUE(s.SekkeiChanged);
    EXPECT_EQ(s.KyuyoTable[kHay].Value[Amount], static_cast<float>(r.Amount[kHay]));
    EXPECT_EQ(s.KyuyoTable[kConc].Value[Amount], static_cast<float>(r.Amount[kConc]));
    EXPECT_EQ(s.KyuyoTable[5].Value[Amount], 3);
    EXPECT_NEAR(s.ResultTable[DM][3], 100, 1e-4);
    EXPECT_NEAR(s.RatioList[0], 253.89, 0.02);

    // No proposal, no change.
    AppState t = test::WorkedExample();
    ApplyOptimum(t, Optimize(t, DefaultOptimizeBounds()));
    EXPECT_FALSE(t.SekkeiChanged);
    EXPECT_EQ(t.KyuyoTable[kHay].Value[Amount], 6);
}
