// SPDX-License-Identifier: MIT
// A measurement against its floor on a shared, noisy machine: the two run in alternating
// rounds, so that a burst of load elsewhere falls on both, and the medians are compared.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zkt::bench {

struct Pair {
    double floor, subject; // medians, per call
    double Ratio() const { return subject / floor; }
};

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A call to time, with what must happen before each call and is not part of it (the digits
// typed before the Enter that is timed).
struct Timed {
    template <class F>
    Timed(F call) : call(std::move(call)) {}
    Timed(std::function<void()> call, std::function<void()> prepare) : call(std::move(call)), prepare(std::move(prepare)) {}
    std::function<void()> call;
    std::function<void()> prepare;
};

// Each round times `calls` calls of the floor, then as many of the subject, and keeps the
// mean time per call in microseconds; two rounds first warm the caches and are not counted.
inline Pair Alternate(const Timed& floor, const Timed& subject, int rounds, int calls) {
    auto time = [calls](const Timed& t) {
        std::chrono::steady_clock::duration total{};
        for (int i = 0; i < calls; ++i) {
            if (t.prepare) t.prepare();
            const auto start = std::chrono::steady_clock::now();
            t.call();
            total += std::chrono::steady_clock::now() - start;
        }
        return std::chrono::duration<double, std::micro>(total).count() / calls;
    };
    std::vector<double> f, s;
    for (int r = -2; r < rounds; ++r) {
        const double a = time(floor), b = time(subject);
        if (r < 0) continue;
        f.push_back(a);
        s.push_back(b);
    }
    return {Median(f), Median(s)};
}

// One line of the table: what, the floor's and the subject's medians, their ratio, and
// whether the target is met (a ratio, or with `absoluteUs` a time the subject must stay under;
// neither: no target, the line is for information).
inline bool Report(const std::string& what, const Pair& p, double targetRatio, double absoluteUs = 0) {
    const bool met = absoluteUs > 0 ? p.subject < absoluteUs : p.Ratio() <= targetRatio;
    char target[32];
    if (absoluteUs <= 0 && targetRatio <= 0) {
        std::printf("%-34s %12.1f %12.1f %7.2f\n", what.c_str(), p.floor, p.subject, p.Ratio());
        return true;
    }
    if (absoluteUs > 0) std::snprintf(target, sizeof target, "< %.0f us", absoluteUs);
    else std::snprintf(target, sizeof target, "<= %.2fx", targetRatio);
    std::printf("%-34s %12.1f %12.1f %7.2f  %-10s %s\n", what.c_str(), p.floor, p.subject, p.Ratio(), target,
                met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

inline void ReportHead() {
    std::printf("%-34s %12s %12s %7s  %-10s\n", "", "floor us", "zkt us", "ratio", "target");
}

} // namespace zkt::bench
