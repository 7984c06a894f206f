// SPDX-License-Identifier: MIT
// The data every benchmark works on.
#pragma once

#include "files/SekkeiFile.h"
#include "state/AppState.h"

#include <memory>
#include <string>

namespace zkt::bench {

// A growing, lactating, late-pregnant cow fed all twenty slots, with names of full length.
inline AppState FullRation() {
    AppState s;
    s.Cow = {480, 1, 6, 1, 0.4f};
    for (int n = 1; n <= kSlots; ++n) {
        KyuyoSlot& k = s.KyuyoTable[n];
        k.Name = "配合飼料　肥育後期用　第" + std::to_string(n) + "号";
        for (int i = 1; i <= kFoodValues; ++i) k.Value[i] = 0.5f + i + n * 0.25f;
        k.Value[Amount] = 0.5f * n;
        s.CostTable[n] = {1.0f + n % 3, 40.0f + n};
    }
    return s;
}

// The same cow fed twenty feeds that lie between a hay and a concentrate, each with its
// own minerals and price: a ration whose least-cost search meets the default bounds.
inline AppState OptimizeRation() {
    AppState s = FullRation();
    for (int n = 1; n <= kSlots; ++n) {
        KyuyoSlot& k = s.KyuyoTable[n];
        const float t = (n - 1) / 19.0f;
        const float values[] = {86 + 2 * t,   5 + 15 * t + n % 4 * 0.7f, 2.5f + 11 * t, 46 + 30 * t,
                                2 + 1.3f * t, 1.6f + 1.1f * t,          0.3f + 0.6f * t + n % 5 * 0.15f,
                                0.2f + 0.6f * t + n % 3 * 0.1f,       30 - 22 * t,   36 - 26 * t, 61 - 36 * t,
                                30 + 25 * t + n % 3 * 2};
        for (int i = 1; i <= kFoodValues; ++i) k.Value[i] = values[i - 1];
        k.Value[Amount] = 0.5f;
        s.CostTable[n] = {1, k.Value[Price]};
    }
    return s;
}

// Least cost from the library: 300 priced feeds of scattered composition between a straw
// and a protein meal, beside `fedSlots` slots of straw (slot 1 fed 5 kg, the others 0).
inline AppState LibraryRation(int fedSlots) {
    AppState s;
    s.Cow = {480, 1, 6, 1, 0.4f};
    for (int n = 1; n <= fedSlots; ++n) {
        KyuyoSlot& k = s.KyuyoTable[n];
        k.Name = "稲わら";
        const float v[] = {87, 4.8f, 1.4f, 37.8f, 1.67f, 1.37f, 0.3f, 0.12f, 28.5f, 35, 55.5f, 25.0f + n};
        for (int i = 1; i <= kFoodValues; ++i) k.Value[i] = v[i - 1];
        k.Value[Amount] = n == 1 ? 5 : 0;
        s.CostTable[n] = {1, k.Value[Price]};
    }
    for (int code = 1; code <= kFoods; ++code) {
        FoodRecord& f = s.FoodTable[code];
        f.FoodName = "飼料 第" + std::to_string(code) + "号";
        const unsigned h = static_cast<unsigned>(code) * 2654435761u;
        const float t = (h % 1000) / 999.0f, u = (h / 1000 % 1000) / 999.0f, w = (h / 1000000 % 1000) / 999.0f;
        const float v[] = {40 + 50 * u,         4 + 40 * t,         1 + 36 * t,        40 + 40 * w,
                           1.8f + 1.7f * w,    1.5f + 1.4f * w,    0.05f + 1.5f * u * t, 0.1f + 0.9f * w * u,
                           2 + 28 * (1 - w),   3 + 32 * (1 - w),   8 + 50 * (1 - w),   20 + 60 * t + 30 * w};
        for (int i = 1; i <= kFoodValues; ++i) f.FoodValue[i] = v[i - 1];
    }
    return s;
}

// 300 feeds with Japanese names and values of the usual forms.
inline const FoodTable& Library() {
    static const auto table = [] {
        auto t = std::make_unique<FoodTable>();
        for (int code = 1; code <= kFoods; ++code) {
            FoodRecord& f = (*t)[code];
            f.FoodName = "配合飼料ソ表 第" + std::to_string(code) + "号";
            for (int i = 1; i <= kFoodValues; ++i) f.FoodValue[i] = 0.35f * i + code / 7.0f;
            f.FoodValue[DM] = 85 + code % 10 * 0.5f;
        }
        return t;
    }();
    return *table;
}

// A design file with every one of its 300 designs in use: a titled full ration each.
inline FileStatus MakeFullSekkeiFile(const std::string& path) {
    if (const FileStatus st = MakeSekkeiFile(path); st != FileStatus::Ok) return st;
    const AppState ration = FullRation();
    SekkeiDesign d{"", ration.Cow, ration.KyuyoTable, ration.CostTable};
    for (int n = 1; n <= kDesigns; ++n) {
        d.Title = "繁殖雌牛　分娩後　設計" + std::to_string(n);
        if (const FileStatus st = WriteSekkei(path, n, d); st != FileStatus::Ok) return st;
    }
    return FileStatus::Ok;
}

} // namespace zkt::bench
