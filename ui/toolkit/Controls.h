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
