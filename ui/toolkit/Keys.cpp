// SPDX-License-Identifier: MIT
#include "ui/toolkit/Keys.h"

#include <QKeyEvent>

namespace zkt {

// Enter, Escape and Backspace are matched before the modifiers are checked, so Ctrl+Enter still
// gives 13.
int TypedChar(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString t = e->text();
    // Tab's text is code 9, below 32, so it gives 0.
    return !t.isEmpty() && t.at(0).unicode() >= 32 ? t.at(0).unicode() : 0;
}

} // namespace zkt
