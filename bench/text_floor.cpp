// SPDX-License-Identifier: MIT
// The text floor of a start-up: the least a window that shows Japanese pays. A bare Qt main
// window with the main window's five menu titles and one line of Japanese in the grids'
// fixed-pitch font, set up as the program sets its fonts, through stock Qt alone; shown and
// painted once, then the process ends. Timed against the program by zkt_startup.
#include "bench/FirstPaint.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

namespace {

QFont Font(const QString& family, double points) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setFont(Font(QStringLiteral("IPAPGothic"), 9)); // the menus' proportional font
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("和牛飼料計算"));
    for (const char* title : {"ファイル(&F)", "編集(&E)", "表示(&V)", "オプション(&O)", "ヘルプ(&H)"})
        w.menuBar()->addMenu(QString::fromUtf8(title));
    auto* line = new QLabel(QStringLiteral("配合飼料ソ表 第1号　乾物 87.5 kg　充足率 100.0 %"), &w);
    line->setFont(Font(QStringLiteral("IPAGothic"), 9.75));
    w.setCentralWidget(line);
    w.setFixedSize(578, 390); // the main window's size
    zkt::bench::QuitWhenFirstPainted(&w);
    w.show();
    return app.exec();
}
