// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmFoodShow.h"

#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTextOption>
#include <QPushButton>

namespace zkt {
namespace {

constexpr double kWidth = 4200, kHeight = 3690;
constexpr double kRowTop = 780, kRowStep = 300, kRowHeight = 255;
constexpr double kCaptionWidth = 600, kValueWidth = 1020;
constexpr double kColumnLeft[] = {180, 2100}; // values 1 to 6, values 7 to 12
constexpr int kRows = 6;

// The feed's name on two lines: a name without a blank (34 bytes of letters or half-width
// kana) is broken where the line is full, never cut at the label's edge, as a label that
// wraps at words alone would do.
class NameLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(QRectF(contentsRect()), text(), option);
    }
};

} // namespace

FrmFoodShow::FrmFoodShow(const AppState& state, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmFoodShow"));
    setWindowTitle(QStringLiteral("飼料成分値"));
    // A fixed tool window with its close button only, out of the task bar.
    SetBorderStyle(this, BorderStyle::FixedToolWindow);
    setFixedSize(ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::ToolWindow));

    const KyuyoSlot& shown = state.KyuyoTable[0];
    // A name from a design file may hold a line break, which would push it off its lines.
    LblValue[0] = new NameLabel(OneLine(QStr(shown.Name)), this);
    LblValue[0]->setObjectName(QStringLiteral("LblValue(0)"));
    LblValue[0]->setTextFormat(Qt::PlainText);
    // A screen reader reads the name itself, and what it is.
    LblValue[0]->setAccessibleName(LblValue[0]->text().trimmed());
    LblValue[0]->setAccessibleDescription(QStringLiteral("飼料名"));
    LblValue[0]->setWordWrap(true);
    LblValue[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(LblValue[0], 180, 120, kWidth - 450, 540);

    for (int k = 1; k <= kFoodValues; ++k) {
        const double left = kColumnLeft[(k - 1) / kRows];
        const double top = kRowTop + ((k - 1) % kRows) * kRowStep;
        auto* caption = new QLabel(QString::fromUtf8(kNutrientTable[k].Spaced), this);
        caption->setObjectName(QStringLiteral("Lbl(%1)").arg(k - 1));
        PlaceTwips(caption, left, top, kCaptionWidth, kRowHeight);
        Lbl[k - 1] = caption;
        auto* value = new QLabel(QStr(FormatSingle(shown.Value[k], " ##0.0#")), this);
        value->setObjectName(QStringLiteral("LblValue(%1)").arg(k));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAccessibleName(caption->text() + QLatin1Char(' ') + value->text().trimmed()); // "D M 87.5"
        PlaceTwips(value, left + kCaptionWidth, top, kValueWidth, kRowHeight);
        LblValue[k] = value;
    }

    CmdOk = MakeButton(this, "CmdOk", QStringLiteral("&OK"), (kWidth - 90 - 1080) / 2, kRowTop + kRows * kRowStep + 120,
                       1080, 360);
    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Key preview: Enter and Escape close it wherever the focus is.
    SetKeyPreview(this);
    MoveFromMainWindow(this, parent, 3000, 800);
    CmdOk->setFocus();
}

bool FrmFoodShow::eventFilter(QObject* watched, QEvent* e) {
    if (AcceptOnEnterOrEscape(this, e)) return true;
    return QDialog::eventFilter(watched, e);
}

} // namespace zkt
