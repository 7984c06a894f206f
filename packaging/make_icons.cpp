// SPDX-License-Identifier: MIT
// make-icons DIR: the program's cow picture as the desktop icon, one PNG per size of the
// icon theme, at DIR/NxN/apps/NAME.png.
#include "ui/toolkit/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-icons DIR NAME\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1); // runs in the build, without a display
    // A build outside a desktop session has no runtime folder; Qt would complain and use
    // a shared one in /tmp.
    QTemporaryDir runtime;
    if (!std::getenv("XDG_RUNTIME_DIR") && runtime.isValid())
        setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]), name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !zkt::CowPicture(size).save(path)) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
