// SPDX-License-Identifier: MIT
// The floor of a start-up: a bare Qt main window, shown and painted once, then the process
// ends. Timed against the program by zkt_startup.
#include "ui/toolkit/Program.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("bare"));
    w.resize(584, 390);
    zkt::QuitWhenFirstPainted(&w);
    w.show();
    return app.exec();
}
