// SPDX-License-Identifier: MIT
#include "ui/toolkit/Label.h"

#include <QMouseEvent>

namespace zkt {

// QLabel handles the event first; then a left-button double-click emits DoubleClicked.
void Label::mouseDoubleClickEvent(QMouseEvent* e) {
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit DoubleClicked();
}

} // namespace zkt
