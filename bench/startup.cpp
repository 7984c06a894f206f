// SPDX-License-Identifier: MIT
// zkt_startup [runs | --prepare DIR]: the start-up of the program to its first painted main
// window, against three floors built by the same project, all run in turn, round after round,
// in one go: a bare Qt window (for reference), the text floor (a bare window showing the menu
// titles and a line of Japanese in the grids' font) and the stock twin (the main window rebuilt
// from stock Qt widgets, reading the same files). Each runs from a program directory of its
// own holding a settings file, a library of 300 feeds and a design file of 300 designs in
// use. QT_QPA_PLATFORM is offscreen unless set. Exit status 2: a target missed.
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
#include <utility>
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
    // The rows of the table, in the order they run in each round.
    struct Program {
        const char* row;
        std::string exe;
        std::vector<double> ms;
        long peakRssKb = 0;
    };
    std::vector<Program> programs;
    for (const auto& [row, file] : {std::pair{"bare window", "bare_window"}, {"text floor", "text_floor"},
                                    {"stock twin", "stock_twin"}, {"zkt", "zkt_shown"}}) {
        programs.push_back({row, (dir / file).string(), {}});
        fs::copy_file(here / file, programs.back().exe, fs::copy_options::skip_existing);
    }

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

    bool ok = true;
    for (int i = -2; i < runs && ok; ++i) { // two rounds to warm the caches, not counted
        for (Program& p : programs) {
            Run r{};
            ok = ok && TimeOnce(p.exe, r);
            if (!ok || i < 0) continue;
            p.ms.push_back(r.ms);
            p.peakRssKb = std::max(p.peakRssKb, r.maxRssKb);
        }
    }
    fs::remove_all(dir);
    if (!ok) return 1;

    std::printf("platform %s, %d runs each\n", std::getenv("QT_QPA_PLATFORM"), runs);
    std::printf("%-12s %10s %10s %12s\n", "", "median ms", "min ms", "peak RSS MB");
    for (const Program& p : programs)
        std::printf("%-12s %10.1f %10.1f %12.1f\n", p.row, Median(p.ms), *std::min_element(p.ms.begin(), p.ms.end()),
                    p.peakRssKb / 1024.0);
    const Program &bare = programs[0], &text = programs[1], &twin = programs[2], &zkt = programs[3];

    // The targets: start-up within 1.25 times the text floor and no slower than the stock
    // twin (the program's own grid and controls exist to be cheaper than item views); peak
    // memory no more than the twin's. Medians and fastest runs both, as a loaded machine
    // moves the medians most.
    bool met = true;
    const auto line = [&met](const char* what, double subject, double floor, double target, bool counts) {
        const double ratio = subject / floor;
        const bool within = ratio <= target;
        if (counts) met = met && within;
        std::printf("%-40s %6.2f  (<= %.2fx %s)\n", what, ratio, target, !counts ? "for reference" : within ? "met" : "MISSED");
    };
    const auto fastest = [](const Program& p) { return *std::min_element(p.ms.begin(), p.ms.end()); };
    line("ratio zkt / text floor, median time", Median(zkt.ms), Median(text.ms), 1.25, true);
    line("ratio zkt / text floor, fastest run", fastest(zkt), fastest(text), 1.25, false);
    line("ratio zkt / stock twin, median time", Median(zkt.ms), Median(twin.ms), 1.0, true);
    line("ratio zkt / stock twin, fastest run", fastest(zkt), fastest(twin), 1.0, false);
    line("ratio zkt / stock twin, peak memory", double(zkt.peakRssKb), double(twin.peakRssKb), 1.0, true);
    std::printf("ratio zkt / bare window: median time %.2f, peak memory %.2f (for reference)\n",
                Median(zkt.ms) / Median(bare.ms), double(zkt.peakRssKb) / double(bare.peakRssKb));
    return met ? 0 : 2;
}
