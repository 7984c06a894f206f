// SPDX-License-Identifier: MIT
// zkt_startup [runs | --prepare DIR]: the start-up of the program to its first painted main window, against
// a bare Qt window built by the same project, run alternately in one go. Both run from a
// program directory of their own holding a settings file, a library of 300 feeds and a
// design file of 300 designs in use. QT_QPA_PLATFORM is offscreen unless set. Exit status
// 2: a target missed.
#include "bench/BenchData.h"
#include "files/FoodFile.h"
#include "files/SekkeiFile.h"
#include "files/SettingsFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace zkt;
namespace fs = std::filesystem;

namespace {

struct Run {
    double ms;
    long maxRssKb;
};

// Starts the program, waits for its end; fails on a non-zero status or after 20 s.
bool TimeOnce(const std::string& exe, Run& out) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            std::fprintf(stderr, "%s did not end within 20 s (a message box waiting?)\n", exe.c_str());
            return false;
        }
        usleep(200);
    }
    out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out.maxRssKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    // --prepare DIR: only make the program directory, to run either program in a profiler.
    const bool prepareOnly = argc > 2 && std::string(argv[1]) == "--prepare";
    const int runs = argc > 1 && !prepareOnly ? std::max(1, std::atoi(argv[1])) : 20;
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const fs::path dir = prepareOnly ? fs::path(argv[2]) : fs::temp_directory_path() / ("zkt_startup_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string bare = (dir / "bare_window").string(), zkt = (dir / "zkt_shown").string();
    fs::copy_file(here / "bare_window", bare);
    fs::copy_file(here / "zkt_shown", zkt);

    const Settings settings = FirstRunSettings(dir.string());
    if (WriteSettings(dir.string(), settings) != FileStatus::Ok || WriteFoodFile(settings.FoodFile, bench::Library()) != FileStatus::Ok ||
        bench::MakeFullSekkeiFile(settings.SekkeiFile) != FileStatus::Ok) {
        std::fprintf(stderr, "cannot prepare %s\n", dir.c_str());
        return 1;
    }
    if (prepareOnly) return 0;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    fs::permissions(dir, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);

    std::vector<double> bareMs, zktMs;
    long bareRss = 0, zktRss = 0;
    bool ok = true;
    for (int i = -2; i < runs && ok; ++i) { // two rounds to warm the caches, not counted
        Run b{}, z{};
        ok = TimeOnce(bare, b) && TimeOnce(zkt, z);
        if (i < 0) continue;
        bareMs.push_back(b.ms);
        zktMs.push_back(z.ms);
        bareRss = std::max(bareRss, b.maxRssKb);
        zktRss = std::max(zktRss, z.maxRssKb);
    }
    fs::remove_all(dir);
    if (!ok) return 1;

    const double bareMedian = Median(bareMs), zktMedian = Median(zktMs);
    std::printf("platform %s, %d runs each\n", std::getenv("QT_QPA_PLATFORM"), runs);
    std::printf("%-12s %10s %10s %12s\n", "", "median ms", "min ms", "peak RSS MB");
    std::printf("%-12s %10.1f %10.1f %12.1f\n", "bare window", bareMedian, *std::min_element(bareMs.begin(), bareMs.end()),
                bareRss / 1024.0);
    std::printf("%-12s %10.1f %10.1f %12.1f\n", "zkt", zktMedian, *std::min_element(zktMs.begin(), zktMs.end()), zktRss / 1024.0);
    // The targets: start-up within 1.25 times its floor, peak memory within 1.4 times.
    const double timeRatio = zktMedian / bareMedian, memoryRatio = double(zktRss) / double(bareRss);
    const bool timeMet = timeRatio <= 1.25, memoryMet = memoryRatio <= 1.4;
    std::printf("ratio zkt / bare window: time %.2f (<= 1.25x %s), peak memory %.2f (<= 1.40x %s)\n", timeRatio,
                timeMet ? "met" : "MISSED", memoryRatio, memoryMet ? "met" : "MISSED");
    return timeMet && memoryMet ? 0 : 2;
}
