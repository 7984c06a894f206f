// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace zkt {

// The title of message boxes that name no title of their own.
inline const QString kAppTitle = QStringLiteral("ZKT WIN32");

// The directory of the executable, without a trailing separator (but "/" itself).
QString ProgramDir();

// Where the settings file and the first-run files are written: the program directory when
// its user may create files there (a copied folder, the build directory); otherwise, as for
// an installed program, the user's data directory. Nothing is created here: the first run
// creates it once the user has agreed.
QString DataDir(const QString& programDir);

// The user's data directory of the program: $XDG_DATA_HOME/zkt, or ~/.local/share/zkt when
// that is unset, empty or not absolute.
QString UserDataDir();

// Whether the user may create files in `dir`. Root's right to write anywhere is not
// counted: a folder without write permission is read-only for root as for anyone.
bool DirectoryWritable(const QString& dir);

// Today's local date as "yyyy/MM/dd".
QString Today();

// Everything the application sets once before its first window: font substitutions, the
// application font, the Japanese texts of the standard buttons. Windows close only through
// the program's own exit path, so closing the last one does not quit by itself.
void SetUpApplication(QApplication& app);

// Ends the event loop once the window has been painted for the first time: for timing a
// start-up from the outside.
void QuitWhenFirstPainted(QWidget* window);

} // namespace zkt
