// SPDX-License-Identifier: MIT
// A main window over a fresh program directory, as the first run leaves it.
#pragma once

#include "calc/CalcRation.h"
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "tests/support/GuiTest.h"
#include "ui/main/FrmMain.h"
#include "ui/main/Modules.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"

#include <QAction>
#include <QTest>

#include <functional>
#include <memory>

namespace zkt::test {

class MainWindowTest : public GuiDirTest {
protected:
    void TearDown() override {
        frm.reset();
        Settle();
        GuiDirTest::TearDown();
    }
    // The settings of a first run, changed by `edit`, and an empty library.
    void Start(const std::function<void(Settings&)>& edit = {}) {
        state.Settings = FirstRunSettings(StdStr(Dir()));
        if (edit) edit(state.Settings);
        ASSERT_EQ(ReplaceFile(state.Settings.FoodFile, ""), FileStatus::Ok);
        // Printing and the least-cost dialog as linked into the test, not loaded.
        UseLinkedModules();
        frm = std::make_unique<FrmMain>(state, Dir());
        frm->Load();
        // Its activation arrives from the platform later; a dialog opened before it would
        // lose the focus to the main window half-way through the test.
        if (!QTest::qWaitForWindowActive(frm.get(), 10000)) ADD_FAILURE() << "the main window never became active";
    }
    void Recalculate() { frm->Notifier().Recalculate({.feeds = true}); }

    TextBox* Box(const char* name) const { return Child<TextBox>(frm.get(), name); }
    Grid* GridNamed(const QString& name) const { return Child<Grid>(frm.get(), name); }
    Grid* Kyuyo(int index) const { return GridNamed(QStringLiteral("grdKyuyo(%1)").arg(index)); }
    QAction* Action(const char* name) const { return Child<QAction>(frm.get(), name); }

    AppState state;
    std::unique_ptr<FrmMain> frm;
};

} // namespace zkt::test
