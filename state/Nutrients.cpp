// SPDX-License-Identifier: MIT
#include "state/Nutrients.h"

#include "state/Numbers.h"

#include <array>

namespace zkt {
namespace {

std::string Bound(double v) {
    std::string t = FormatNumber(v, "#0.0");
    return t.size() < 4 ? std::string(4 - t.size(), ' ') + t : t;
}

std::string RangeText(const ReferenceRange& r) {
    if (!r.Set) return "(    -    )";
    return "(" + Bound(r.Low) + "-" + Bound(r.High) + ")";
}

} // namespace

const std::string& ReferenceRangeText(int row, int part) {
    // The ranges never change; the command-line tool writes them 3,600 times for a design file.
    static const auto texts = [] {
        std::array<std::array<std::string, 4>, 5> t;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) t[r][c] = RangeText(kReferenceRanges[r][c]);
        return t;
    }();
    return texts[row][part];
}

} // namespace zkt
