// SPDX-License-Identifier: MIT
#pragma once

#include "ui/views/ViewWindow.h"

#include <array>

class QLabel;

namespace zkt {

struct AppState;

// The picture box of the graph: 800 wide and 200 high in its own co-ordinates, y the
// sufficiency in per cent from the bottom edge. It keeps what was last drawn and paints it
// again whenever it is uncovered.
class GraphPicture final : public QWidget {
    Q_OBJECT
public:
    explicit GraphPicture(QWidget* parent);
    // Clears the picture and draws the reference lines and a bar per nutrient 1..8.
    void Draw(const std::array<double, 9>& sufficiency);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::array<double, 9> m_sufficiency{};
};

// The sufficiency graph: a bar of each nutrient's sufficiency against the 50, 100 and 150 %
// lines. Redrawn when it becomes the active window and after every calculation.
class FrmGraph final : public ViewWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmGraph)
public:
    FrmGraph(AppState& state, MainRoutines& main);

    // Draws the graph from the sufficiency column of the result table.
    void Redraw();

protected:
    bool event(QEvent* e) override;

private:
    AppState& m_state;
    GraphPicture* PicGraph = nullptr;
    std::array<QLabel*, 8> m_labels{};
};

} // namespace zkt
