// SPDX-License-Identifier: MIT
#include "ui/main/FrmStart.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Twips.h"

#include <QPainter>

namespace zkt {
namespace {

constexpr double kWidth = 2985, kHeight = 1485;

} // namespace

FrmStart::FrmStart(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmStart"));
    setFixedSize(ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::None));
}

void FrmStart::Centre() {
    const double left = (ScreenWidthTwips() - kWidth) / 2;
    const double top = (ScreenHeightTwips() - kHeight) / 2;
    move(PxX(left), PxY(top));
}

void FrmStart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF, 0xFF, 0xC0));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(0x60, 0x40, 0x20));
    const QRect upper(0, 0, width(), height() * 3 / 5);
    const QRect lower(0, upper.bottom(), width(), height() - upper.height());
    p.setFont(ToolkitFont(kPGothic, 16, true));
    p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("和牛飼料計算"));
    p.setFont(ToolkitFont(kPGothic, 9));
    p.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("ZKT WIN32"));
}

} // namespace zkt
