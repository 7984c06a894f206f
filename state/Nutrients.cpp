// SPDX-License-Identifier: MIT
#include "state/Nutrients.h"

#include "state/Numbers.h"

namespace zkt {
namespace {

std::string Bound(double v) {
    std::string t = FormatNumber(v, "#0.0");
    return t.size() < 4 ? std::string(4 - t.size(), ' ') + t : t;
}

} // namespace

std::string ReferenceRangeText(int row, int part) {
    const ReferenceRange& r = kReferenceRanges[row][part];
    if (!r.Set) return "(    -    )";
    return "(" + Bound(r.Low) + "-" + Bound(r.High) + ")";
}

} // namespace zkt
