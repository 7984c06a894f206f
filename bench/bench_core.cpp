// SPDX-License-Identifier: MIT
#include "bench/BenchData.h"
#include "calc/CalcRation.h"

#include <benchmark/benchmark.h>

using namespace zkt;
using zkt::bench::FullRation;
using zkt::bench::Library;

namespace {

// The ration is built once before the loop and recalculated in place, so neither building the
// state nor copying it is in the time. Nothing edits the inputs between iterations: each one works
// on the same twenty fed slots.
void BM_CalcRation(benchmark::State& state) {
    AppState s = FullRation();
    for (auto _ : state) {
        CalcRation(s);
        // The results are only written into `s` and not read again here. Without these two calls
        // the compiler could treat the stores as dead and drop work that is meant to be timed.
        benchmark::DoNotOptimize(s.ResultTable);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalcRation);

} // namespace

// The least-cost search of twenty feeds, run from the dialog on every edit of a bound:
// once with the defaults, and once with a bound no ration meets, which also finds the
// conflicting bounds (a solve for each bound left out).
#include "calc/Optimize.h"

namespace {

// Shared body of the two twenty-feed cases. The expected outcome is compared in each iteration, so
// a change to the search or to the ration's data that turns a feasible case infeasible, or the
// reverse, shows up as an error instead of as a misleadingly different time.
void Optimize20(benchmark::State& state, const OptimizeBounds& bounds, OptimizeStatus expected) {
    const AppState s = bench::OptimizeRation();
    for (auto _ : state) {
        const OptimizeResult r = Optimize(s, bounds);
        if (r.Status != expected) state.SkipWithError("unexpected outcome");
        benchmark::DoNotOptimize(r.Amount);
    }
}

void BM_Optimize20(benchmark::State& state) {
    Optimize20(state, DefaultOptimizeBounds(), OptimizeStatus::Optimal);
}
BENCHMARK(BM_Optimize20)->Unit(benchmark::kMicrosecond);

void BM_Optimize20_Infeasible(benchmark::State& state) {
    OptimizeBounds b = DefaultOptimizeBounds();
    // The feasible case's bounds with one change that breaks them: CP must reach 160 while DM is
    // capped. Ticking NR as well adds its two bounds, which gives the conflict search more bounds
    // to leave out in turn.
    b.Lower[CP] = 160; // with DM at most 110 %
    b.LimitNR = true;
    Optimize20(state, b, OptimizeStatus::Infeasible);
}
BENCHMARK(BM_Optimize20_Infeasible)->Unit(benchmark::kMicrosecond);

// Least cost from a library of 300 priced feeds between a straw and a protein meal, each
// with its own minerals and price: twenty bounds (the default twelve, NR's two, and six
// candidates' maximums).
// With 18 free slots the linear problem decides alone; with 2 free the count of feeds
// binds and the branch-and-bound search decides which.
using zkt::bench::LibraryRation;

// Gives fourteen of the twenty bounds: the default twelve and NR's two. The other six are
// candidates' maximums, which belong to the library options and are set in FromLibrary.
OptimizeBounds LibraryBounds() {
    OptimizeBounds b = DefaultOptimizeBounds();
    b.LimitNR = true;
    return b;
}

// `fedSlots` decides which kind of problem is solved: of the twenty slots, those not fed stay free
// for library feeds. State, bounds and options are prepared before the loop, so only the solve is
// timed.
void FromLibrary(benchmark::State& state, int fedSlots) {
    const AppState s = LibraryRation(fedSlots);
    const OptimizeBounds b = LibraryBounds();
    LibraryOptions options;
    // Caps the codes 50, 100, 150, 200, 250 and 300, spread evenly over the library up to its last
    // feed.
    for (int code = 1; code <= 6; ++code) options.Max[code * 50] = 1.5;
    // Declared outside the loop because the counters below still need the last iteration's result.
    OptimizeResult r;
    for (auto _ : state) {
        r = OptimizeFromLibrary(s, b, options);
        // The error text carries the first conflicting bound when there is one; the test for empty
        // keeps the index from reaching into an empty list.
        if (r.Status != OptimizeStatus::Optimal) state.SkipWithError((r.Message + (r.Conflicts.empty() ? std::string() : r.Conflicts[0])).c_str());
        benchmark::DoNotOptimize(r.Amount);
    }
    state.counters["picks"] = static_cast<double>(r.Picks.size());
    // Reported as 1 when the search stopped at its effort limit, else 0. Compare times only
    // between runs where this agrees, since a stopped search has not done the full work.
    state.counters["effort_out"] = r.EffortOut;
}

// Two slots fed out of twenty leave 18 free.
void BM_OptimizeFromLibrary300_Linear(benchmark::State& state) { FromLibrary(state, 2); }
BENCHMARK(BM_OptimizeFromLibrary300_Linear)->Unit(benchmark::kMillisecond);

// Eighteen slots fed leave 2 free.
void BM_OptimizeFromLibrary300_MixedInteger(benchmark::State& state) { FromLibrary(state, 18); }
BENCHMARK(BM_OptimizeFromLibrary300_MixedInteger)->Unit(benchmark::kMillisecond);

} // namespace

// The file formats, each beside a baseline that moves the same bytes without formatting:
// a plain read, a plain write (open, write, close) and the safe replace (temporary file,
// fsync, rename) that the writers use.
#include "files/FoodFile.h"
#include "files/SafeFile.h"
#include "cli/ZktCalc.h"
#include "files/SekkeiFile.h"

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// A directory of this run's files, removed at exit.
struct BenchDirectory {
    // The process id in the name keeps two runs at the same time from overwriting or removing each
    // other's files.
    std::string path = (std::filesystem::temp_directory_path() / ("zkt_bench_" + std::to_string(::getpid()))).string();
    BenchDirectory() { std::filesystem::create_directories(path); }
    ~BenchDirectory() {
        // With an error code, remove_all reports a failed removal instead of throwing; an
        // exception leaving a destructor would terminate the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The directory is made on the first call and lives until static objects are destroyed at normal
// exit, so benchmarks can share files in it by name.
const std::string& BenchDir() {
    static const BenchDirectory dir;
    return dir.path;
}

std::string BenchPath(const char* name) { return BenchDir() + "/" + name; }

// The library formatted once and kept. It is both the content the baselines move and the size from
// which the food-file throughputs are worked out.
const std::string& LibraryBytes() {
    static const std::string bytes = [] {
        std::string b;
        FormatFoodFile(Library(), b);
        return b;
    }();
    return bytes;
}

void PlainWrite(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Also catches a failed open: write on descriptor -1 returns -1, which differs from the size.
    // A short write counts as failure too, as the baseline must move all the bytes.
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
}

// Call it after the loop, when iterations() is the full count; `bytes` is what one iteration
// moves.
void SetBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ReadFoodFile(benchmark::State& state) {
    const std::string path = BenchPath("read.zkf");
    PlainWrite(path, LibraryBytes());
    auto table = std::make_unique<FoodTable>();
    for (auto _ : state) {
        if (ReadFoodFile(path, *table) != FileStatus::Ok) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table->data());
    }
    SetBytes(state, LibraryBytes().size());
}
BENCHMARK(BM_ReadFoodFile);

// Reads the same bytes from the same path as BM_ReadFoodFile, so the gap between the two is the
// cost of parsing and filling the table.
void BM_ReadFoodFile_BaselineRead(benchmark::State& state) {
    const std::string path = BenchPath("read.zkf");
    PlainWrite(path, LibraryBytes());
    std::string bytes;
    for (auto _ : state) {
        ReadWholeFile(path, bytes, kMaxFoodFileBytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, LibraryBytes().size());
}
BENCHMARK(BM_ReadFoodFile_BaselineRead);

// Parses from memory with no file involved, which separates the parser's share of BM_ReadFoodFile
// from the reading.
void BM_ParseFoodFile(benchmark::State& state) {
    auto table = std::make_unique<FoodTable>();
    for (auto _ : state) {
        ParseFoodFile(LibraryBytes(), *table);
        benchmark::DoNotOptimize(table->data());
    }
}
BENCHMARK(BM_ParseFoodFile);

void BM_WriteFoodFile(benchmark::State& state) {
    const std::string path = BenchPath("write.zkf");
    for (auto _ : state)
        if (WriteFoodFile(path, Library()) != FileStatus::Ok) state.SkipWithError("write failed");
    SetBytes(state, LibraryBytes().size());
}
BENCHMARK(BM_WriteFoodFile);

// Writes bytes that are already formatted, so what BM_WriteFoodFile takes beyond this is
// formatting, while the gap to the plain write below is the price of a safe replace.
void BM_WriteFoodFile_BaselineReplace(benchmark::State& state) {
    const std::string path = BenchPath("write.zkf");
    for (auto _ : state) ReplaceFile(path, LibraryBytes());
    SetBytes(state, LibraryBytes().size());
}
BENCHMARK(BM_WriteFoodFile_BaselineReplace);

void BM_WriteFoodFile_BaselinePlainWrite(benchmark::State& state) {
    const std::string path = BenchPath("write.zkf");
    for (auto _ : state) PlainWrite(path, LibraryBytes());
    SetBytes(state, LibraryBytes().size());
}
BENCHMARK(BM_WriteFoodFile_BaselinePlainWrite);

void BM_FormatFoodFile(benchmark::State& state) {
    std::string bytes;
    for (auto _ : state) {
        FormatFoodFile(Library(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_FormatFoodFile);

void BM_MakeSekkeiFile(benchmark::State& state) {
    const std::string path = BenchPath("make.zkp");
    for (auto _ : state)
        if (MakeSekkeiFile(path) != FileStatus::Ok) state.SkipWithError("make failed");
    SetBytes(state, kSekkeiFileSize);
}
BENCHMARK(BM_MakeSekkeiFile)->Unit(benchmark::kMicrosecond);

void BM_MakeSekkeiFile_BaselineReplace(benchmark::State& state) {
    const std::string path = BenchPath("make.zkp");
    // Blanks of the design file's size: the baseline depends on how many bytes are moved, not on
    // what they say.
    const std::string bytes(kSekkeiFileSize, ' ');
    for (auto _ : state) ReplaceFile(path, bytes);
    SetBytes(state, kSekkeiFileSize);
}
BENCHMARK(BM_MakeSekkeiFile_BaselineReplace)->Unit(benchmark::kMicrosecond);

void BM_MakeSekkeiFile_BaselinePlainWrite(benchmark::State& state) {
    const std::string path = BenchPath("make.zkp");
    const std::string bytes(kSekkeiFileSize, ' ');
    for (auto _ : state) PlainWrite(path, bytes);
    SetBytes(state, kSekkeiFileSize);
}
BENCHMARK(BM_MakeSekkeiFile_BaselinePlainWrite)->Unit(benchmark::kMicrosecond);

void BM_ReadSekkeiTitles(benchmark::State& state) {
    const std::string path = BenchPath("titles.zkp");
    MakeSekkeiFile(path);
    SekkeiDesign d;
    d.Title = "繁殖雌牛 ソ表 分娩前";
    // Every design gets a title before timing starts, so the reader has 300 real multi-byte texts
    // to deliver and not blank entries.
    for (int n = 1; n <= kDesigns; ++n) WriteSekkei(path, n, d);
    SekkeiTitles titles;
    for (auto _ : state) {
        if (ReadSekkeiTitles(path, titles) != FileStatus::Ok) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(titles.data());
    }
    // The rate is figured on the whole file's size, as in the baseline, so the two can be compared
    // directly.
    SetBytes(state, kSekkeiFileSize);
}
BENCHMARK(BM_ReadSekkeiTitles)->Unit(benchmark::kMicrosecond);

void BM_ReadSekkeiTitles_BaselineRead(benchmark::State& state) {
    const std::string path = BenchPath("titles.zkp");
    MakeSekkeiFile(path);
    std::string bytes;
    for (auto _ : state) {
        ReadWholeFile(path, bytes, kMaxSekkeiFileBytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, kSekkeiFileSize);
}
BENCHMARK(BM_ReadSekkeiTitles_BaselineRead)->Unit(benchmark::kMicrosecond);

// zkt-calc over a full design file, 300 titled designs, against reading the same designs
// through the file's reader alone, as zkt-calc reads them (target: within 3 times).
void BM_ZktCalcDesignAll(benchmark::State& state) {
    const std::string path = BenchPath("full.zkp");
    if (bench::MakeFullSekkeiFile(path) != FileStatus::Ok) state.SkipWithError("cannot make the file");
    const std::vector<std::string> args{"design", path, "all"};
    for (auto _ : state) {
        // zkt-calc runs inside this process and prints into fresh string streams, so neither
        // process start-up nor terminal output is timed.
        std::ostringstream out, err;
        if (RunZktCalc(args, out, err) != 0) state.SkipWithError("zkt-calc failed");
        benchmark::DoNotOptimize(out.tellp());
    }
}
BENCHMARK(BM_ZktCalcDesignAll)->Unit(benchmark::kMillisecond);

void BM_ZktCalcDesignAll_BaselineRead(benchmark::State& state) {
    const std::string path = BenchPath("full.zkp");
    if (bench::MakeFullSekkeiFile(path) != FileStatus::Ok) state.SkipWithError("cannot make the file");
    SekkeiTitles titles;
    SekkeiDesign design;
    for (auto _ : state) {
        // Titles first, then each design by its number from 1 to 300. ReadSekkei is given the path
        // each time, so what it spends on reaching the file counts in the baseline once per
        // design.
        if (ReadSekkeiTitles(path, titles) != FileStatus::Ok) state.SkipWithError("read failed");
        for (int n = 1; n <= kDesigns; ++n)
            if (ReadSekkei(path, n, design) != FileStatus::Ok) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(design.Title.data());
    }
}
BENCHMARK(BM_ZktCalcDesignAll_BaselineRead)->Unit(benchmark::kMillisecond);

} // namespace
