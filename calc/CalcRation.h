// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

namespace zkt {

// Working values of the requirement model, kept only so that they can be checked.
struct RequirementDetail {
    double BasalME = 0;
    double BasalDM = 0;
    double Faecal = 0;
    double NetProtein = 0;
    double Q = 0;          // growing branch only
    double Kg = 0;         // growing branch only
    double GrowthME = 0;   // growing branch only
    double ProteinGain = 0;
};

// Column 1 of the result table from the cow state alone.
void CalcRequirement(const CowStates& cow, ResultTable& result, RequirementDetail* detail = nullptr);

// Requirement, supply, sufficiency, ratios, mix composition and cost of the ration;
// rewrites ResultTable, RatioList, NrTable and MixValue completely.
void CalcRation(AppState& s);

// Cost per day in single precision, from the amounts and the packages; CalcRation stores
// it in RatioList[0].
float RationCost(const AppState& s);

} // namespace zkt
