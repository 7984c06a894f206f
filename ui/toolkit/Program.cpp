// SPDX-License-Identifier: MIT
#include "ui/toolkit/Program.h"

#include "ui/toolkit/Fonts.h"

#include <QApplication>
#include <QDate>
#include <QLibraryInfo>
#include <QTranslator>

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

} // namespace zkt
