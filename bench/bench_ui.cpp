// SPDX-License-Identifier: MIT
// The recalculation chain on the real main window, headless.
#include "calc/CalcRation.h"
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

// Twenty feeds with names of full length and amounts in both grids.
void FullRation(AppState& s) {
    s.ShowNR = true;
    for (int n = 1; n <= kSlots; ++n) {
        KyuyoSlot& k = s.KyuyoTable[n];
        k.Name = "配合飼料　肥育後期用　第" + std::to_string(n) + "号";
        for (int i = 1; i <= kFoodValues; ++i) k.Value[i] = 0.5f + i + n * 0.25f;
        k.Value[Amount] = 0.5f * n;
        s.CostTable[n] = {1.0f + n % 3, 40.0f + n};
    }
}

struct Window {
    Window() {
        state.Settings = FirstRunSettings(StdStr(dir.path()));
        frm = std::make_unique<FrmMain>(state, dir.path());
        frm->Load();
        FullRation(state);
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

// The same with the window painted afterwards, which the event loop does after each edit.
void BM_RecalculateShowAndPaint(benchmark::State& st) {
    Window w;
    for (auto _ : st) {
        w.Edit(st);
        w.frm->repaint();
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
