// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"
#include "state/Nutrients.h"

#include <array>
#include <map>
#include <optional>
#include <stop_token>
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

// A bound that holds the cost up: what one more per cent of it costs a day. A bound whose
// cost rounds to 0.0 yen is not one: it is left out.
struct BindingBound {
    bool Upper = false;
    std::string Nutrient;      // DM .. P, NR or DM/BW
    std::string Bound;         // "TDN の下限 100%"
    double YenPerPercent = 0;  // cost change a day when the bound rises by 1 %
};

// A fed feed's price range (yen per kg) within which the proposal keeps the same feeds.
// Slot is 1..20 for a ration's feed, 0 for a library feed (Code 1..300).
struct PriceRange {
    int Slot = 0, Code = 0;
    std::string Name;
    double Low = 0, High = 0; // either may be infinite
};

// A feed left out, and the price (yen per kg) at or below which it would come in; none when
// no price brings it in within the bounds.
struct EntryPrice {
    int Slot = 0, Code = 0;
    std::string Name;
    std::optional<double> Price;
};

// A library feed the proposal uses, and its amount in kg per day.
struct LibraryPick {
    int Code = 0;
    std::string Name;
    double Amount = 0;
    float Price = 0; // yen per kg, the library's value 12
};

struct OptimizeResult {
    OptimizeStatus Status = OptimizeStatus::Failed;
    // kg per day for slots 1..20: the proposal when optimal, the current amounts otherwise.
    std::array<double, kSlots + 1> Amount{};
    // One Japanese sentence on the outcome, for every status.
    std::string Message;
    // When infeasible, the bounds that conflict, each a Japanese sentence.
    std::vector<std::string> Conflicts;
    // What the proposal is worth, when optimal.
    std::vector<BindingBound> Binding;
    std::vector<PriceRange> PriceRanges;
    std::vector<EntryPrice> EntryPrices;
    // From the library: the feeds it adds, and whether the search for the cheapest set of
    // feeds stopped at its limit (the ration found is then possibly not the cheapest).
    std::vector<LibraryPick> Picks;
    bool EffortOut = false;
    // Asked to stop before it ended (LibraryOptions::Stop): Status is Failed and nothing
    // in it answers the question.
    bool Cancelled = false;
    // Whether some ration meets the bounds (also when none of them is the cheapest).
    bool Feasible() const;
};

// The amounts of the slots holding a feed that meet the bounds at the least cost per day,
// with each feed's price per kg taken from its package as RationCost takes it. The other
// slots keep their amounts. Reads the cow, the ration and the costs; changes nothing.
OptimizeResult Optimize(const AppState& s, const OptimizeBounds& bounds);

// Least cost from the library: beside the ration's feeds, every library candidate not
// excluded, with its own minimum and maximum. A candidate's minimum takes it into the
// ration like a slot's. The chosen feeds must fit the free slots; when the cheapest choice
// needs more, a branch-and-bound search decides which, stopped after TimeLimitMs. Stopped
// there, the best ration it has found is proposed (none yet: the first it then finds),
// said to be possibly not the cheapest.
// Stop, when asked (from another thread), ends the solve early with a Cancelled result:
// a window asks when its inputs have changed under a running solve.
inline constexpr int kSearchLimitMs = 3000;
struct LibraryOptions {
    std::vector<int> Exclude;                // codes
    std::map<int, double> Min, Max;          // code -> kg per day
    int TimeLimitMs = kSearchLimitMs;
    std::stop_token Stop;
};
OptimizeResult OptimizeFromLibrary(const AppState& s, const OptimizeBounds& bounds, const LibraryOptions& options);

// The library feeds that may be candidates, by code: priced above 0, with dry matter, and
// not already in a slot (the same name and values 1..11, as PutFeedInSlot copies them):
// a fed feed is the slot's variable already, at the slot's price.
std::vector<int> LibraryCandidates(const AppState& s);

// The solver keeps memory for each thread that solves; a thread other than the main one
// calls this before it ends.
void ReleaseSolverMemory();

// The slots a result's picks go to, in order: the free slots from 1 upwards.
std::vector<int> FreeSlots(const AppState& s);

// Applies a library proposal: each pick into the next free slot with PutFeedInSlot (pack
// of 1 kg at the library price) and its amount, the ration's feeds where they are with
// their new amounts, SekkeiChanged, CalcRation. Returns false, changing nothing, unless
// the result is optimal and its picks fit.
bool ApplyLibraryOptimum(AppState& s, const OptimizeResult& r);
// What the main window will show once a library proposal is applied.
AppState ProposedLibraryRation(const AppState& s, const OptimizeResult& r);

// What a proposal is worth, in the words zkt-calc prints and the dialog shows, so that
// the two cannot drift: "TDN の下限 100%: 1% あたり 12.3 円/日"; a price range
// "12.00 〜 上限なし"; an entry price "9.50 以下で入ります" or "入りません"; and the feed
// they are about, "05 乾草" or "飼料リスト 012 乾草", with its name as the caller shows it.
std::string BindingText(const BindingBound& b);
std::string PriceRangeText(const PriceRange& p);
std::string EntryPriceText(const EntryPrice& e);
std::string WorthFeedLabel(int slot, int code, const std::string& shownName);

// The amounts written into value 13 of each slot, in single precision as the slots hold them.
void SetAmounts(AppState& s, const OptimizeResult& r);

// A calculated copy of the cow, ration and costs of `s`: the ration as it stands.
AppState CalculatedCopy(const AppState& s);
// What a library solve reads: the cow, ration, costs and library of `s`, not calculated.
AppState LibraryInputs(const AppState& s);
// The same with the result's amounts: what the main window will show once the proposal is
// applied.
AppState ProposedRation(const AppState& s, const OptimizeResult& r);

// Applies the proposal: the amounts, SekkeiChanged, CalcRation. The caller shows the
// ration and the results again.
void ApplyOptimum(AppState& s, const OptimizeResult& r);

} // namespace zkt
