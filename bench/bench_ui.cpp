// SPDX-License-Identifier: MIT
// The recalculation chain on the real main window, headless.
#include "bench/BenchData.h"
#include "calc/CalcRation.h"
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "ui/main/FrmMain.h"
#include "ui/toolkit/Program.h"
#include "ui/toolkit/QtText.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

using namespace zkt;

namespace {

struct Window {
    Window() {
        state.Settings = FirstRunSettings(StdStr(dir.path()));
        ReplaceFile(state.Settings.FoodFile, ""); // an empty library, so no box asks for it
        frm = std::make_unique<FrmMain>(state, dir.path());
        frm->Load();
        QCoreApplication::processEvents(); // exposed, so that the paints really paint
        const AppState ration = bench::FullRation();
        state.KyuyoTable = ration.KyuyoTable;
        state.CostTable = ration.CostTable;
        state.ShowNR = true;
    }
    // One amount changes, as after an edit in a fed-feed grid.
    void Edit(benchmark::State& st) {
        state.KyuyoTable[3].Value[Amount] = (st.iterations() % 2) ? 2.5f : 3.25f;
        CalcRation(state);
        frm->ShowResult();
        frm->ShowKyuyo();
    }
    QTemporaryDir dir;
    AppState state;
    std::unique_ptr<FrmMain> frm;
};

void BM_RecalculateAndShow(benchmark::State& st) {
    Window w;
    for (auto _ : st) w.Edit(st);
}
BENCHMARK(BM_RecalculateAndShow);

// The same with the event loop's painting of the cells that changed, as after each edit.
void BM_RecalculateShowAndPaint(benchmark::State& st) {
    Window w;
    for (auto _ : st) {
        w.Edit(st);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RecalculateShowAndPaint);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetUpApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
