// SPDX-License-Identifier: MIT
// Pictures of the fed-feed grids with the amount editor open and of the feed picker, for
// looking at the layout: writes PNGs into the directory given (default screenshots).
#include "calc/CalcRation.h"
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "state/FoodTable.h"
#include "tests/WorkedExample.h"
#include "ui/dialogs/FrmKyuyo.h"
#include "ui/main/FrmMain.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Program.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace zkt;

// Takes two pictures from one AppState: the main window with keys typed into a cell of its feed
// grid, then the feed picker over a filled library. The window is loaded from first-run settings
// in a temporary home before the worked ration and three more feeds are put into its state, so a
// recalculation has to follow. The keyboard steps need an active window, and the program returns 1
// without a picture if it never becomes so.
int main(int argc, char** argv) {
    // The 0 keeps a platform already set in the environment, while HOME below is overwritten in
    // every case. Both are set before QApplication is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    SetUpApplication(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);

    AppState state;
    state.Settings = FirstRunSettings(home.path().toStdString());
    ReplaceFile(state.Settings.FoodFile, "");
    FrmMain frm(state, home.path());
    frm.Load();
    const AppState w = test::WorkedExample();
    state.KyuyoTable = w.KyuyoTable;
    state.CostTable = w.CostTable;
    test::PutFeed(state, 2, "ビートパルプ（乾燥）", {88, 9, 5, 66, 2.9f, 2.4f, 0.7f, 0.1f, 17, 22, 40, 60}, 1.25f);
    test::PutFeed(state, 3, "稲わら", {88, 4.5f, 1.5f, 38, 1.7f, 1.4f, 0.2f, 0.1f, 30, 36, 60, 20}, 0);
    test::PutFeed(state, 12, "大豆粕", {88, 45, 40, 77, 3.4f, 2.8f, 0.3f, 0.7f, 6, 9, 13, 90}, 0.5f);
    // The tables were filled directly in the state after Load(), so the window has to be told that
    // the feeds changed.
    frm.Notifier().Recalculate({.feeds = true});
    frm.activateWindow();
    if (!QTest::qWaitForWindowActive(&frm)) return 1;
    auto* g = frm.findChild<Grid*>(QStringLiteral("grdKyuyo(1)"));
    g->setFocus();
    g->SetCell(2, 2);
    // With a null widget QTest sends the key to whichever widget holds the focus. The first digit
    // goes to the grid, and the following keys reach an editor that has taken the focus over,
    // giving 2.5.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_2);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Period);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_5);
    frm.grab().save(out + QStringLiteral("/kyuyo-editor.png"));

    for (int code = 1; code <= 40; ++code) {
        FoodRecord& f = FoodOfCode(state.FoodTable, code);
        // Codes 7, 14, 21, 28 and 35 stay nameless and get no DM value, leaving gaps in the list;
        // code 5 gets a long name to try the column width.
        f.FoodName = code % 7 == 0 ? std::string() : (code == 5 ? std::string("肉用牛繁殖用配合飼料ペレット大袋") : "飼料サンプル" + std::to_string(code));
        if (!f.FoodName.empty()) f.FoodValue[DM] = 80;
    }
    state.KyuyoNo = 7;
    FrmKyuyo picker(state, &frm);
    picker.show();
    picker.findChild<QWidget*>(QStringLiteral("LstFood"))->setFocus();
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    picker.grab().save(out + QStringLiteral("/feed-picker.png"));
    std::printf("%s\n", qPrintable(out));
    return 0;
}
