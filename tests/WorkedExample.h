// SPDX-License-Identifier: MIT
#pragma once

#include "state/AppState.h"

#include <initializer_list>

namespace zkt::test {

// A feed with values 1..12 in slot `slot`, bought by the kilogram at its own price.
inline void PutFeed(AppState& s, int slot, const char* name, std::initializer_list<float> values, float amount) {
    KyuyoSlot& k = s.KyuyoTable[slot];
    k.Name = name;
    int i = 1;
    for (float v : values) k.Value[i++] = v;
    k.Value[Amount] = amount;
    s.CostTable[slot] = {1.0f, k.Value[Price]};
}

// A mature cow of 500 kg, dry and open, fed 6 kg of hay in grid 1 and 2 kg of a
// concentrate in grid 2: the ration whose results are worked out by hand.
inline AppState WorkedExample() {
    AppState s;
    s.Cow = {500, 3, 0, 0, 0};
    PutFeed(s, 1, "乾草", {86, 5, 2.5f, 46, 2.0f, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    PutFeed(s, 11, "配合飼料", {88, 16, 12.5f, 72, 3.2f, 2.6f, 0.8f, 0.7f, 8, 10, 25, 50}, 2);
    return s;
}

} // namespace zkt::test
