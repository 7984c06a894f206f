// SPDX-License-Identifier: MIT
#include "ui/main/Modules.h"

#include "print/PrintModule.h"
#include "ui/dialogs/OptimizeModule.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/Program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include <dlfcn.h>

// The build sets both: the modules' directory under a prefix, and the same from the
// installed program's directory.
#ifndef ZKT_MODULE_DIR
#define ZKT_MODULE_DIR "lib/zkt"
#endif
#ifndef ZKT_MODULES_FROM_BIN
#define ZKT_MODULES_FROM_BIN "../lib/zkt"
#endif

namespace zkt {
namespace {

struct Loaded {
    bool linked = false; // the tables below were given, nothing is loaded
    const PrintModule* print = nullptr;
    const OptimizeModule* optimize = nullptr;
    QString directory; // tests' only place, when not empty
};

Loaded& Modules() {
    static Loaded loaded;
    return loaded;
}

// Reads the module `file` and returns its table, or null after telling the user. A module
// of another build is refused before any of its functions but the entry is called: it uses
// the program's own functions, which must be those it was built against. A module read is
// never unloaded (its classes may be in use until the program ends).
template <class Table>
const Table* Load(const QString& file, const char* entry, const QString& part) {
    const QStringList candidates = Modules().directory.isEmpty()
                                       ? ModuleCandidates(ProgramDir(), file)
                                       : QStringList{Modules().directory + QLatin1Char('/') + file};
    const auto found = std::find_if(candidates.begin(), candidates.end(), [](const QString& c) { return QFileInfo::exists(c); });
    // Found nowhere, the message names the last place looked.
    const QString path = found != candidates.end() ? *found : candidates.back();
    QString why;
    if (found == candidates.end()) {
        why = QStringLiteral("ファイルがありません。");
    } else if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL); !handle) {
        why = QString::fromLocal8Bit(dlerror());
    } else {
        using Entry = const Table* (*)();
        const auto get = reinterpret_cast<Entry>(dlsym(handle, entry));
        const Table* table = get ? get() : nullptr;
        if (table && table->size == sizeof(Table) && std::strcmp(table->version, ZKT_VERSION) == 0) return table;
        why = !table ? QStringLiteral("部品の入口 (%1) がありません。").arg(QLatin1String(entry))
                     : QStringLiteral("部品はこのプログラム (%1) のものではありません (%2)。")
                           .arg(QLatin1String(ZKT_VERSION), QString::fromUtf8(table->version));
        dlclose(handle);
    }
    MsgBox(QStringLiteral("%1の部品（%2）を読み込めませんでした。\r%3\r%1はできません。プログラムをインストールし直してください。")
               .arg(part, path, why),
           kMbExclamation);
    return nullptr;
}

} // namespace

QStringList ModuleCandidates(const QString& programDir, const QString& file) {
    // Without the "..": the path is shown when the module cannot be read.
    return {QDir::cleanPath(programDir + QStringLiteral("/" ZKT_MODULE_DIR "/") + file),
            QDir::cleanPath(programDir + QStringLiteral("/" ZKT_MODULES_FROM_BIN "/") + file)};
}

const PrintModule* PrintParts() {
    Loaded& m = Modules();
    if (!m.print && !m.linked) m.print = Load<PrintModule>(QStringLiteral("zkt-print.so"), "zkt_print_module", QStringLiteral("印刷"));
    return m.print;
}

const OptimizeModule* OptimizeParts() {
    Loaded& m = Modules();
    if (!m.optimize && !m.linked)
        m.optimize = Load<OptimizeModule>(QStringLiteral("zkt-optimize.so"), "zkt_optimize_module", QStringLiteral("最適化"));
    return m.optimize;
}

void UseModules(const PrintModule* print, const OptimizeModule* optimize) {
    Loaded& m = Modules();
    m.linked = true;
    m.print = print;
    m.optimize = optimize;
}

void SetModuleDirectory(const QString& dir) {
    Loaded& m = Modules();
    m = Loaded{};
    m.directory = dir;
}

} // namespace zkt
