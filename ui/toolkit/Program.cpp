// SPDX-License-Identifier: MIT
#include "ui/toolkit/Program.h"

#include "ui/toolkit/Fonts.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

namespace zkt {

QString ProgramDir() { return QCoreApplication::applicationDirPath(); }

QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

void SetUpApplication(QApplication& app) {
    RegisterFontSubstitutions();
    app.setFont(ToolkitFont(kPGothic, 9));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
    app.setQuitOnLastWindowClosed(false);
}

namespace {

class FirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            // After the paint has reached the screen: the next turn of the event loop. exit(),
            // not quit(): quit() would first ask every window to close.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void QuitWhenFirstPainted(QWidget* window) { window->installEventFilter(new FirstPaint(window)); }

} // namespace zkt
