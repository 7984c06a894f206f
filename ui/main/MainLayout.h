// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace zkt {

class Grid;

// A grid of the main window: named, spoken as `spoken`, in the window's Gothic font at
// `points`, without the highlight, at a left and top edge in twips.
Grid* MakeMainGrid(QWidget* parent, const QString& name, const QString& spoken, int rows, int cols, int fixedRows,
                   int fixedCols, double points, double left, double top);

} // namespace zkt
