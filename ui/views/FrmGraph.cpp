// SPDX-License-Identifier: MIT
#include "ui/views/FrmGraph.h"

#include "state/AppState.h"
#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"
#include "ui/toolkit/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace zkt {
namespace {

// Paints a bar chart of nutrient sufficiency and keeps it in step with the ration.
// FrmGraph::Redraw copies column 3 of the result table into an array and hands it to
// GraphPicture::Draw, which stores it and asks for a repaint; paintEvent then works from that
// stored copy alone. Redraw runs on RationChanged and when the window is activated. Index 0 of the
// nine-element arrays stays unused, so that indices match nutrients 1 to 8.
constexpr double kScaleWidth = 800, kScaleHeight = 200;

// Picture and labels, twips.
constexpr double kMargin = 120, kPictureWidth = 4800, kPictureHeight = 2400, kLabelHeight = 270;

const QColor kBackground(192, 255, 255);
const QColor kQuarterLine(17, 136, 136);
const QColor kHundredLine(17, 17, 17);
const QColor kBar(0, 0, 255);

} // namespace

// The attribute stops Qt erasing the background, so paintEvent has to cover the whole rectangle
// itself before drawing.
GraphPicture::GraphPicture(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void GraphPicture::Draw(const std::array<double, 9>& sufficiency) {
    m_sufficiency = sufficiency;
    QStringList spoken;
    for (int i = 1; i <= 8; ++i)
        spoken << QString::fromUtf8(kNutrientTable[i].Spaced) + QLatin1Char(' ') + QStr(FormatNumber(sufficiency[i], "##0.0")) +
                      QLatin1Char('%');
    setAccessibleDescription(spoken.join(QStringLiteral("、")));
    update();
}

void GraphPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    // The picture's own co-ordinates: (0, 200) at the top left, (800, 0) at the bottom right.
    const double sx = width() / kScaleWidth, sy = height() / kScaleHeight;
    auto px = [&](double x) { return static_cast<int>(std::lround(x * sx)); };
    // Turns y over, since widget rows count downwards: at 160 pixels high, y = 50 gives 160 - 40 =
    // row 120.
    auto py = [&](double y) { return static_cast<int>(std::lround(height() - y * sy)); };
    for (const auto& [y, colour] : {std::pair{50.0, kQuarterLine}, {150.0, kQuarterLine}, {100.0, kHundredLine}}) {
        p.setPen(colour);
        p.drawLine(0, py(y), width(), py(y));
    }
    for (int i = 1; i <= 8; ++i) {
        const double s = m_sufficiency[i];
        // The negated test also skips NaN, along with zero and negative values.
        if (!(s > 0)) continue;
        const double left = 25 + 100 * (i - 1);
        // Above 200 % the bar runs off the top edge; the picture cuts it there.
        const int top = py(std::min(s, kScaleHeight + 1));
        // Both corners of this QRect are included, hence the - 1. At 320 pixels wide, nutrient 1
        // spans x 25 to 75, which fills columns 10 to 29.
        p.fillRect(QRect(QPoint(px(left), top), QPoint(px(left + 50) - 1, height() - 1)), kBar);
    }
}

FrmGraph::FrmGraph(AppState& state, MainRoutines& main)
    : ViewWindow(main, QStringLiteral("FrmGraph"), QStringLiteral("充足率グラフ"), state.Settings.Gl, state.Settings.Gt),
      m_state(state) {
    PicGraph = new GraphPicture(Client());
    PicGraph->setObjectName(QStringLiteral("PicGraph"));
    PicGraph->setAccessibleName(QStringLiteral("充足率グラフ"));
    PlaceTwips(PicGraph, kMargin, kMargin, kPictureWidth, kPictureHeight);
    // 600 twips a label, the same as the 100 units each bar has in a picture of 4800 twips for 800
    // units, so labels sit centred under their bars.
    const double band = kPictureWidth / 8;
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kNutrientTable[i + 1].Spaced), Client());
        l->setObjectName(QStringLiteral("Label(%1)").arg(i));
        l->setFont(ToolkitFont(kGothic, 9));
        l->setAlignment(Qt::AlignCenter);
        PlaceTwips(l, kMargin + band * i, kMargin + kPictureHeight + 60, band, kLabelHeight);
        m_labels[i] = l;
    }
    FinishLayout(QSize(PxX(kPictureWidth + 2 * kMargin), PxY(kPictureHeight + kLabelHeight + 60 + kMargin * 2)));
    connect(&main.Notifier(), &StateNotifier::RationChanged, this, &FrmGraph::Redraw);
}

void FrmGraph::Redraw() {
    std::array<double, 9> s{};
    for (int i = 1; i <= 8; ++i) s[i] = m_state.ResultTable[i][3];
    PicGraph->Draw(s);
}

bool FrmGraph::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Redraw();
    return ViewWindow::event(e);
}

} // namespace zkt
