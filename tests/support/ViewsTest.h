// SPDX-License-Identifier: MIT
// A main window with the worked ration, and its windows beside it found by their names.
#pragma once

#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"

#include <QMainWindow>

#include <vector>

namespace zkt::test {

class ViewsTest : public MainWindowTest {
protected:
    void StartWithWorkedExample(const std::function<void(Settings&)>& edit = {}) {
        Start(edit);
        const AppState w = WorkedExample();
        state.KyuyoTable = w.KyuyoTable;
        state.CostTable = w.CostTable;
        Recalculate();
    }
    QMainWindow* View(const char* name) const { return frm->findChild<QMainWindow*>(QString::fromLatin1(name)); }
    // The auxiliary table, the graph and the clip window, each opened from the View menu.
    std::vector<QMainWindow*> OpenEveryView() {
        std::vector<QMainWindow*> views;
        for (const char* item : {"MnuHojo", "MnuGraph", "MnuClip"}) Action(item)->trigger();
        for (const char* name : {"FrmHojohyouZKT", "FrmGraph", "FrmClip"}) {
            views.push_back(View(name));
            if (!views.back()) ADD_FAILURE() << "no window " << name;
        }
        return views;
    }
};

} // namespace zkt::test
