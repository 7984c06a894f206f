// SPDX-License-Identifier: MIT
// A main window with the worked ration, and its windows beside it found by their names.
#pragma once

#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"

#include <QMainWindow>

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
};

} // namespace zkt::test
