// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"
#include "state/Nutrients.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zkt {

// The whole ration's reference ranges, as the auxiliary table shows them.
inline constexpr double kNRLow = kReferenceRanges[HojoNR][WholePart].Low;
inline constexpr double kNRHigh = kReferenceRanges[HojoNR][WholePart].High;
inline constexpr double kDMBWLow = kReferenceRanges[HojoDMBW][WholePart].Low;
inline constexpr double kDMBWHigh = kReferenceRanges[HojoDMBW][WholePart].High;

// What a least-cost ration must meet. A bound that is not set does not limit.
struct OptimizeBounds {
    std::array<std::optional<double>, kNutrients + 1> Lower{}, Upper{}; // sufficiency %, rows 1..8
    std::array<std::optional<double>, kSlots + 1> FeedMin{}, FeedMax{}; // kg per day, slots 1..20
    bool LimitNR = false;   // whole ration's NR within kNRLow..kNRHigh
    bool LimitDMBW = false; // DM/BW within kDMBWLow..kDMBWHigh
};

// Lower 100 % for every nutrient; upper 110 % DM, 115 % TDN, 200 % Ca and P; feeds free.
OptimizeBounds DefaultOptimizeBounds();

enum class OptimizeStatus {
    Optimal,    // Amount holds the cheapest ration that meets the bounds
    Infeasible, // no ration meets them; Messages say which bounds conflict
    NoFeeds,    // the ration holds no feed to vary
    AllFree,    // every fed feed costs nothing, so no ration is cheaper than another
    Unbounded,  // the cost falls without end (a negative price)
    Failed,     // the solver gave no answer
};

struct OptimizeResult {
    OptimizeStatus Status = OptimizeStatus::Failed;
    // kg per day for slots 1..20: the proposal when optimal, the current amounts otherwise.
    std::array<double, kSlots + 1> Amount{};
    // One Japanese sentence on the outcome, for every status.
    std::string Message;
    // When infeasible, the bounds that conflict, each a Japanese sentence.
    std::vector<std::string> Conflicts;
    // Whether some ration meets the bounds (also when none of them is the cheapest).
    bool Feasible() const;
};

// The amounts of the slots holding a feed that meet the bounds at the least cost per day,
// with each feed's price per kg taken from its package as RationCost takes it. The other
// slots keep their amounts. Reads the cow, the ration and the costs; changes nothing.
OptimizeResult Optimize(const AppState& s, const OptimizeBounds& bounds);

// The amounts written into value 13 of each slot, in single precision as the slots hold them.
void SetAmounts(AppState& s, const OptimizeResult& r);

// A calculated copy of the cow, ration and costs of `s`: the ration as it stands.
AppState CalculatedCopy(const AppState& s);
// The same with the result's amounts: what the main window will show once the proposal is
// applied.
AppState ProposedRation(const AppState& s, const OptimizeResult& r);

// Applies the proposal: the amounts, SekkeiChanged, CalcRation. The caller shows the
// ration and the results again.
void ApplyOptimum(AppState& s, const OptimizeResult& r);

} // namespace zkt
