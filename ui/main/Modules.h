// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace zkt {

struct OptimizeModule;
struct PrintModule;

// Printing and the least-cost dialog are plug-in modules (zkt-print.so, zkt-optimize.so),
// loaded when first asked for: Qt's printing with CUPS and the solver's libraries would
// otherwise be loaded at every start. Each is read once and kept for the run. Null when it
// cannot be read; the user has then been told which part, and the program goes on.
const PrintModule* PrintParts();
const OptimizeModule* OptimizeParts();

// A program linked with the parts themselves (the tests) uses them and loads nothing.
void UseModules(const PrintModule* print, const OptimizeModule* optimize);
// The same with the tables of the linked print and least-cost libraries (library zktlinked).
void UseLinkedModules();

// Where a module is looked for, in order: under the program's own directory as the build
// tree lays it out, then the installed library directory relative to the program's. Only
// the program's own place counts, never the working directory or the environment.
QStringList ModuleCandidates(const QString& programDir, const QString& file);

// Tests: look in `dir` alone (empty: the program's own place again). Forgets what was found.
void SetModuleDirectory(const QString& dir);

} // namespace zkt
