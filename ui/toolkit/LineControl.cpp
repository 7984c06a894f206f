// SPDX-License-Identifier: MIT
#include "ui/toolkit/LineControl.h"

#include <QPainter>

namespace zkt {

// Fills its whole rectangle with one palette colour and lets mouse events through to what lies
// beneath.
LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::SetBorderColor(QPalette::ColorRole role) {
    m_role = role;
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    // Looked up at each paint, so palette changes show.
    QPainter(this).fillRect(rect(), palette().color(m_role));
}

} // namespace zkt
