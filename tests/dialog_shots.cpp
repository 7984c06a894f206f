// SPDX-License-Identifier: MIT
// Shows the composition editor and view offscreen with long texts, the print dialog and
// the preview of the worked ration, the about box and the splash window, and saves each
// as a PNG, to look at clipped or overlapping texts: dialog-shots [directory].
#include "calc/CalcRation.h"
#include "print/FrmPreview.h"
#include "print/FrmPrint.h"
#include "tests/WorkedExample.h"
#include "ui/dialogs/FrmAboutZKT.h"
#include "ui/dialogs/FrmFoodEdit.h"
#include "ui/dialogs/FrmFoodSelect.h"
#include "ui/dialogs/FrmFoodShow.h"
#include "ui/main/FrmStart.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/StateNotifier.h"
#include "ui/toolkit/Program.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace {

void Save(QWidget& w, const QString& dir, const char* name) {
    w.show();
    QApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!w.grab().save(path)) std::fprintf(stderr, "dialog-shots: cannot write %s\n", qPrintable(path));
    else std::printf("dialog-shots: %s\n", qPrintable(path));
    w.hide();
}

// The main window as far as the feed selection needs one: a corner to be placed from.
class ShotMain final : public zkt::MainRoutines {
public:
    ShotMain(QWidget* w, zkt::AppState& s) : m_window(w), m_notifier(s) {}
    QWidget* Window() override { return m_window; }
    zkt::StateNotifier& Notifier() override { return m_notifier; }
    void BringToFront() override {}
    void SetCaption(const QString&) override {}
    bool SaveFoodFile() override { return true; }

private:
    QWidget* m_window;
    zkt::StateNotifier m_notifier;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    zkt::SetUpApplication(app);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    QDir().mkpath(dir);

    zkt::AppState state;
    QWidget main;
    main.setGeometry(0, 0, 800, 600);
    // The widest a name can be: 17 double-byte characters.
    zkt::FoodRecord& feed = state.FoodTable[123];
    feed.FoodName = "ビートパルプ輸入品ペレット加工済み";
    const float values[] = {110, 12.25f, 9.85f, 100.5f, 4.85f, 3.98f, 0.36f, 0.23f, 29.5f, 36.75f, 62.05f, 9999};
    for (int k = 1; k <= zkt::kFoodValues; ++k) feed.FoodValue[k] = values[k - 1];
    state.EditCode = 123;
    state.EditEntry = feed;
    zkt::FrmFoodEdit edit(state, &main);
    Save(edit, dir, "food-edit");

    zkt::KyuyoSlot& shown = state.KyuyoTable[0];
    shown.Name = "ビートパルプ（輸入・ペレット・加工済み）ＷＷＷ";
    for (int k = 1; k <= zkt::kFoodValues; ++k) shown.Value[k] = values[k - 1] * (k == zkt::Price ? 10 : 1);
    zkt::FrmFoodShow show(state, &main);
    Save(show, dir, "food-show");

    // The feed selection with full-width names of the longest kind in both lists, a free
    // position among them, and the library scrolled to its last line.
    for (int code = 1; code <= 40; ++code) {
        if (code == 7) continue;
        state.FoodTable[code] = feed;
        state.FoodTable[code].FoodName = code % 2 ? feed.FoodName : "配合飼料 ＴＭＲ ﾍﾟﾚｯﾄ";
    }
    for (int slot = 1; slot <= zkt::kSlots; slot += 3) state.KyuyoTable[slot].Name = feed.FoodName;
    state.FoodListIndex = 12;
    ShotMain routines(&main, state);
    zkt::FrmFoodSelect select(state, routines);
    Save(select, dir, "food-select");

    zkt::AppState worked = zkt::test::WorkedExample();
    zkt::CalcRation(worked);
    worked.CurUserName = "佐藤 普及員";
    worked.PrintHeader = {"2024", "05", "01", "ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ"};
    zkt::FrmPrint print(worked, zkt::PrintKind::Result, QStringLiteral("計算結果.pdf"), &main);
    Save(print, dir, "print");
    zkt::FrmPreview preview(worked, zkt::PrintKind::Result, &main);
    Save(preview, dir, "preview");

    zkt::FrmAboutZKT about(QStringLiteral("/home/yamada-hanako/.local/share/zkt"), &main);
    Save(about, dir, "about");
    zkt::FrmAboutZKT aboutLong(QStringLiteral("/home/ユーザー/とても長いフォルダの名前/その下のフォルダ/zkt"), &main);
    Save(aboutLong, dir, "about-long-path");

    zkt::FrmStart splash;
    Save(splash, dir, "splash");
    return 0;
}
