// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmAboutZKT.h"

#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace zkt {
namespace {

constexpr double kWidth = 5550, kHeight = 1905;

QLabel* MakeLabel(QWidget* parent, int index, const QString& text, double points, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Lbl(%1)").arg(index));
    l->setFont(ToolkitFont(kPGothic, points, bold));
    return l;
}

} // namespace

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent) : QAbstractButton(parent), m_picture(picture) {
    setFocusPolicy(Qt::NoFocus); // the box's own keys close it
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
    if (isDown()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

FrmAboutZKT::FrmAboutZKT(const QString& dataDir, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAboutZKT"));
    setWindowTitle(QStringLiteral("About ZKT WIN32"));
    // A fixed dialog without minimise and maximise, not in the task bar.
    SetBorderStyle(this, BorderStyle::FixedToolWindow);
    const QSize client = ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::Fixed);
    setFixedSize(client);

    Pic[0] = new QFrame(this);
    Pic[0]->setObjectName(QStringLiteral("Pic(0)"));
    Pic[0]->setFrameShape(QFrame::Panel);
    Pic[0]->setFrameShadow(QFrame::Sunken);
    PlaceTwips(Pic[0], 120, 105, 5220, 840);
    ImgPLV = new QLabel(Pic[0]);
    ImgPLV->setObjectName(QStringLiteral("ImgPLV"));
    PlaceTwips(ImgPLV, 90, 180, 480, 480);
    ImgPLV->setPixmap(CowPicture(ImgPLV->width()));
    ImgPLV->setAccessibleName(QStringLiteral("牛の絵"));
    Lbl[0] = MakeLabel(Pic[0], 0, QStringLiteral("ZKT WIN32"), 12, true);
    PlaceTwips(Lbl[0], 600, 120, 4500, 360);
    Lbl[1] = MakeLabel(Pic[0], 1, QStringLiteral("Version 1.62a"), 9, true);
    PlaceTwips(Lbl[1], 600, 510, 4500, 270);
    for (int i : {0, 1}) Lbl[i]->setAlignment(Qt::AlignCenter);

    // The OK picture at the lower right, its caption beside it.
    const double okLeft = TwX(client.width()) - 120 - 480, okTop = TwY(client.height()) - 45 - 480;
    ImgOk = new PictureButton(OkPicture(PxX(480)), this);
    ImgOk->setObjectName(QStringLiteral("ImgOk"));
    ImgOk->setAccessibleName(QStringLiteral("OK"));
    PlaceTwips(ImgOk, okLeft, okTop, 480, 480);
    Lbl[3] = MakeLabel(this, 3, QStringLiteral("Press Mouse"), 9, false);
    Lbl[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(Lbl[3], okLeft - 1500, okTop + 120, 1440, 240);
    connect(ImgOk, &QAbstractButton::clicked, this, &QDialog::accept);

    // Which directory is in use: beside the program, or the user's data directory when the
    // program's own cannot be written. A long path is shortened in the middle.
    m_dataDir = new QLabel(this);
    m_dataDir->setObjectName(QStringLiteral("LblDataDir"));
    m_dataDir->setFont(ToolkitFont(kPGothic, 9));
    m_dataDir->setTextFormat(Qt::PlainText); // a path is never markup
    const int pressMouse = Lbl[3]->geometry().right() - Lbl[3]->fontMetrics().horizontalAdvance(Lbl[3]->text());
    PlaceTwips(m_dataDir, 120, okTop, TwX(pressMouse) - 120 - 120, 480);
    const QString caption = QStringLiteral("データの保存先:");
    m_dataDir->setText(caption + QLatin1Char('\n') +
                       m_dataDir->fontMetrics().elidedText(dataDir, Qt::ElideMiddle, m_dataDir->width()));
    m_dataDir->setToolTip(dataDir);
    m_dataDir->setAccessibleName(caption + QLatin1Char(' ') + dataDir);

    // The box sees the keys first: Enter and Escape close it wherever they are pressed.
    SetKeyPreview(this, true);
    CentreOnMainWindow(this, parent, kWidth, kHeight);
}

bool FrmAboutZKT::eventFilter(QObject* watched, QEvent* e) {
    if (AcceptOnEnterOrEscape(this, e)) return true;
    return QDialog::eventFilter(watched, e);
}

} // namespace zkt
