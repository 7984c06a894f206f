// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/Twips.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

namespace zkt {

// A command button with its name and caption, placed in twips.
inline QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, double left, double top,
                               double width, double height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    PlaceTwips(b, left, top, width, height);
    return b;
}

// Whether an event is Enter or Escape pressed: the keys that close a box that only shows.
inline bool EnterOrEscape(const QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

// Appends lines 1..count of a list box in one insertion: added one by one, 300 lines
// cost the list a model change each.
template <class LineText>
void AddLines(QListWidget* list, int count, LineText line) {
    QStringList lines;
    lines.reserve(count);
    for (int n = 1; n <= count; ++n) lines << line(n);
    list->addItems(lines);
}

} // namespace zkt
