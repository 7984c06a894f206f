// SPDX-License-Identifier: MIT
// How the floors end: once their window has been painted for the first time, on the next
// turn of the event loop, as the program does when zkt_startup times it. Plain Qt, so that a
// floor carries no code of the program's own.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zkt::bench {

class FirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

inline void QuitWhenFirstPainted(QWidget* window) { window->installEventFilter(new FirstPaint(window)); }

} // namespace zkt::bench
