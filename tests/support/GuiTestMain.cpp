// SPDX-License-Identifier: MIT
// The main of every window test: a headless application with a home of its own.
#include "tests/support/GuiTest.h"
#include "ui/toolkit/Program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    zkt::SetUpApplication(app);
    zkt::test::InstallModalGuard();
    return RUN_ALL_TESTS();
}
