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
