// SPDX-License-Identifier: MIT
#include "ui/toolkit/Program.h"

#include "files/SafeFile.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Style.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QEvent>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <clocale>
#include <fcntl.h>
#include <langinfo.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zkt {

QString ProgramDir() { return QCoreApplication::applicationDirPath(); }

QString UserDataDir() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/zkt"));
}

bool DirectoryWritable(const QString& dir) { return DirectoryWritable(QFile::encodeName(dir).toStdString()); }

QString DataDir(const QString& programDir) { return DirectoryWritable(programDir) ? programDir : UserDataDir(); }

QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

namespace {

// The program's icon in its five sizes, drawn when a window system first asks for it:
// drawn at start-up, the pictures cost a sixth of what the program adds to a bare window's
// start, and a platform that shows no icons never asks.
class CowIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn().pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : kSizes) sizes << QSize(size, size);
        return sizes;
    }
    QIconEngine* clone() const override { return new CowIconEngine(*this); }

private:
    static constexpr int kSizes[] = {16, 32, 48, 64, 128};
    const QIcon& Drawn() {
        if (m_icon.isNull())
            for (int size : kSizes) m_icon.addPixmap(CowPicture(size));
        return m_icon;
    }
    QIcon m_icon;
};

} // namespace

void SetUpApplication(QApplication& app) {
    // Qt hands Xlib the window title as UTF-8 whatever the locale, and Xlib writes the X
    // title (WM_NAME) in the C library's character set. With no locale set (LANG unset, as
    // under a service manager) that is ASCII, and the title reached other programs as
    // Latin-1 mojibake. Only the character set changes; Qt reads the rest from the
    // environment itself.
    if (strcasecmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    RegisterFontSubstitutions();
    InstallToolkitStyle(app);
    app.setFont(ToolkitFont(kPGothic, 9));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
    app.setQuitOnLastWindowClosed(false);
    // The task bar's picture and, on Wayland, the link to the desktop entry and its icon.
    app.setWindowIcon(QIcon(new CowIconEngine));
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.zkt.zkt"));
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
