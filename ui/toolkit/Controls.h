// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/Twips.h"

#include <QPushButton>

namespace zkt {

// A command button with its name and caption, placed in twips.
inline QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, double left, double top,
                               double width, double height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    PlaceTwips(b, left, top, width, height);
    return b;
}

} // namespace zkt
