// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"

#include <benchmark/benchmark.h>

using namespace zkt;

namespace {

AppState FullRation() {
    AppState s;
    s.Cow = {480, 1, 6, 1, 0.4f};
    for (int n = 1; n <= kSlots; ++n) {
        KyuyoSlot& k = s.KyuyoTable[n];
        k.Name = "feed";
        for (int i = 1; i <= kFoodValues; ++i) k.Value[i] = 0.5f + i + n * 0.25f;
        k.Value[Amount] = 0.5f * n;
        s.CostTable[n] = {1.0f + n % 3, 40.0f + n};
    }
    return s;
}

void BM_CalcRation(benchmark::State& state) {
    AppState s = FullRation();
    for (auto _ : state) {
        CalcRation(s);
        benchmark::DoNotOptimize(s.ResultTable);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalcRation);

} // namespace
