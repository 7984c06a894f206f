// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmKakaku.h"

#include "calc/CalcRation.h"
#include "state/AppState.h"
#include "state/Numbers.h"
#include "state/Ration.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace zkt {
namespace {

constexpr int kRows = kSlots + 1;
constexpr int kNameCol = 1, kSizeCol = 2, kPriceCol = 3;
constexpr double kRowTwips = 240;
constexpr double kGridLeft = 120, kGridTop = 120;
constexpr int kShownSlots = 10;

bool IsDigit(int ch) { return ch >= '0' && ch <= '9'; }

} // namespace

FrmKakaku::FrmKakaku(AppState& state, MainRoutines& main) : QDialog(main.Window()), m_state(state) {
    setObjectName(QStringLiteral("FrmKakaku"));
    setWindowTitle(QStringLiteral("飼料価格"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(ToolkitFont(kGothic, 9));

    GrdCost = new Grid(kRows, 4, 1, 1, this);
    GrdCost->setObjectName(QStringLiteral("GrdCost"));
    GrdCost->setAccessibleName(QStringLiteral("飼料の規格と価格"));
    GrdCost->SetHighlight(false);
    const double widths[] = {500, 3200, 700, 700};
    for (int c = 0; c < 4; ++c) GrdCost->SetColWidth(c, widths[c]);
    for (int r = 0; r < kRows; ++r) GrdCost->SetRowHeight(r, kRowTwips);
    GrdCost->SetFixedAlignment(0, kAlignRight);
    GrdCost->SetColAlignment(kSizeCol, kAlignRight);
    GrdCost->SetColAlignment(kPriceCol, kAlignRight);
    GrdCost->SetVerticalScrollBar(true);
    // The header and ten slots, with room for the grid lines, the border and the scroll bar.
    const int tpx = TwipsPerPixelX(), tpy = TwipsPerPixelY();
    const double gridWidth = 5108 + (6 + VScrollBarWidth()) * tpx;
    const double gridHeight = (kShownSlots + 1) * kRowTwips + 8 + 12 * tpy;
    GrdCost->SetSizeTwips(gridWidth, gridHeight);
    GrdCost->move(PxX(kGridLeft), PxY(kGridTop));

    TxtInput = new TextBox(this);
    TxtInput->setObjectName(QStringLiteral("TxtInput"));
    TxtInput->setAccessibleName(QStringLiteral("規格・価格")); // named after its cell once opened
    TxtInput->setFrame(false);
    TxtInput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtInput->SetMaxLength(6);
    TxtInput->SetCharFilter(TextBox::DigitOrPoint); // what a paste may bring in, too
    TxtInput->hide();

    const double below = kGridTop + gridHeight + 150;
    LblTotalCost = new QLabel(this);
    LblTotalCost->setObjectName(QStringLiteral("LblTotalCost"));
    PlaceTwips(LblTotalCost, kGridLeft, below + 45, 1900, 270);
    LblTanka = new QLabel(this);
    LblTanka->setObjectName(QStringLiteral("LblTanka"));
    PlaceTwips(LblTanka, kGridLeft + 2040, below + 45, 1800, 270);
    CmdCancel = MakeButton(this, "CmdCancel", QStringLiteral("戻る(&R)"), kGridLeft + gridWidth - 1200, below, 1200, 360);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The window is 320 twips wider than the grid; as deep as its controls need.
    setFixedSize(PxX(gridWidth + 320) - 6, PxY(below + 360 + 150));

    connect(GrdCost, &Grid::KeyPress, this, [this](int, int& ch) { GrdCostKeyPress(ch); });
    connect(GrdCost, &Grid::DblClick, this, [this](int) {
        m_pending.reset();
        OpenEditor();
    });
    connect(TxtInput, &TextBox::GotFocus, this, &FrmKakaku::TxtInputGotFocus);
    connect(TxtInput, &TextBox::LostFocus, this, &FrmKakaku::TxtInputLostFocus);
    connect(TxtInput, &TextBox::KeyPress, this, &FrmKakaku::TxtInputKeyPress);
    connect(TxtInput, &TextBox::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) { TxtInputKeyDown(key); });

    move(main.Window()->frameGeometry().topLeft() + QPoint(PxX(1500), PxY(550)));
    FillGrid();
    ShowCosts();
    GrdCost->SetCell(1, kNameCol);
    GrdCost->setFocus();
}

void FrmKakaku::FillGrid() {
    GrdCost->SetTextMatrix(0, kNameCol, QStringLiteral("   飼 料 名"));
    GrdCost->SetTextMatrix(0, kSizeCol, QStringLiteral(" 規格"));
    GrdCost->SetTextMatrix(0, kPriceCol, QStringLiteral(" 価格"));
    for (int i = 1; i <= kSlots; ++i) {
        GrdCost->SetTextMatrix(i, 0, QString::number(i));
        const KyuyoSlot& slot = m_state.KyuyoTable[i];
        CostEntry& cost = m_state.CostTable[i];
        if (!slot.HasFeed()) {
            // A price without a feed would only come back with the next feed put there.
            cost = {};
            continue;
        }
        GrdCost->SetTextMatrix(i, kNameCol, QStr(slot.Name));
        GrdCost->SetTextMatrix(i, kSizeCol, QStr(PlainSingle(cost.PackSize)));
        GrdCost->SetTextMatrix(i, kPriceCol, QStr(PlainSingle(cost.PackPrice)));
    }
}

void FrmKakaku::ShowCosts() {
    const float cost = RationCost(m_state);
    // The main window shows this cost once the window closes, without recalculating.
    m_state.RatioList[0] = cost;
    const float total = m_state.MixValue[0];
    const float perKg = total > 0 ? cost / total : 0.0f;
    LblTotalCost->setText(QStringLiteral("１日 : ") + QStr(FormatSingle(cost, "######0.0")) + QStringLiteral("円"));
    LblTanka->setText(QStringLiteral("１kg : ") + QStr(FormatSingle(perKg, "#####0.0")) + QStringLiteral("円"));
}

bool FrmKakaku::Editable(int row, int col) const {
    return row >= 1 && row <= kSlots && (col == kSizeCol || col == kPriceCol) && m_state.KyuyoTable[row].HasFeed();
}

void FrmKakaku::Store(int row, int col, float value) {
    GrdCost->SetTextMatrix(row, col, QStr(PlainSingle(value)));
    CostEntry& cost = m_state.CostTable[row];
    (col == kSizeCol ? cost.PackSize : cost.PackPrice) = value;
}

// Enter, a digit, a point or Backspace opens the editor; Escape closes the window.
void FrmKakaku::GrdCostKeyPress(int& ch) {
    if (ch == 13 || ch == 8 || IsDigit(ch) || ch == '.') {
        if (IsDigit(ch) || ch == '.') m_pending = QChar(ch);
        else m_pending.reset();
        ch = 0;
        OpenEditor();
        return;
    }
    m_pending.reset();
    if (ch == 27) {
        ch = 0;
        reject();
    }
}

// The editor lies exactly over the cell, inside its grid lines.
void FrmKakaku::OpenEditor() {
    GrdCost->ReduceSelection();
    const int row = GrdCost->Row(), col = GrdCost->Col();
    if (!Editable(row, col)) {
        m_pending.reset();
        return;
    }
    GrdCost->SetHighlight(true);
    TxtInput->SetText(GrdCost->Text());
    TxtInput->setAccessibleName(GrdCost->TextMatrix(0, col).trimmed() + QLatin1Char(' ') +
                                GrdCost->TextMatrix(row, kNameCol).trimmed());
    const QRect cell = GrdCost->CellRect(row, col);
    TxtInput->setFont(GrdCost->font());
    TxtInput->setGeometry(QRect(GrdCost->geometry().topLeft() + cell.topLeft(), cell.size()));
    TxtInput->show();
    TxtInput->raise();
    TxtInput->setFocus();
}

void FrmKakaku::TxtInputGotFocus() {
    m_editRow = GrdCost->Row();
    m_editCol = GrdCost->Col();
    m_cancelled = false;
    if (m_pending) {
        TxtInput->SetText(QString(*m_pending));
        TxtInput->end(false);
    } else {
        TxtInput->selectAll();
    }
    m_pending.reset();
}

// Enter stores a value above 0 or exactly "0" and refuses the rest; Escape stores nothing.
// A point passes when the text would still hold one point at most (a point typed over a
// selected number replaces it).
void FrmKakaku::TxtInputKeyPress(int& ch) {
    if (ch == 27) {
        m_cancelled = true;
        ch = 0;
        GrdCost->setFocus();
    } else if (ch == 13) {
        ch = 0;
        const QString text = TxtInput->text();
        const double value = NumericValue(StdStr(text));
        if (value > 0 || text == QStringLiteral("0")) {
            Store(m_editRow, m_editCol, static_cast<float>(value));
            m_state.SekkeiChanged = true;
            TxtInput->SetText(QStr(PlainSingle(static_cast<float>(value))));
            GrdCost->setFocus();
        } else {
            MsgBox(QStringLiteral("不正な値を入力しました。"), kMbOk, QStringLiteral("注意"));
            TxtInputGotFocus();
        }
    } else if (ch == '.') {
        QString after = TxtInput->text();
        if (TxtInput->hasSelectedText()) after.remove(TxtInput->selectionStart(), TxtInput->selectedText().size());
        if (after.contains(QLatin1Char('.'))) ch = 0;
    } else if (!IsDigit(ch) && ch != 8) {
        ch = 0;
    }
    ShowCosts();
}

// The arrow keys that leave the cell store its number unchecked and move the current cell,
// scrolling by a row at the edges of the view; the editor does not open on the new cell.
void FrmKakaku::TxtInputKeyDown(int& key) {
    const QString text = TxtInput->text();
    const int caret = TxtInput->hasSelectedText() ? TxtInput->selectionStart() : TxtInput->cursorPosition();
    const bool leaves = key == Qt::Key_Up || key == Qt::Key_Down || (key == Qt::Key_Left && caret == 0) ||
                        (key == Qt::Key_Right && caret >= text.size());
    if (!leaves) return;
    const float value = static_cast<float>(NumericValue(StdStr(text)));
    Store(m_editRow, m_editCol, value);
    TxtInput->SetText(QStr(PlainSingle(value)));
    const int row = m_editRow, col = m_editCol, top = GrdCost->TopRow();
    if (key == Qt::Key_Up && row > 1) {
        GrdCost->SetCell(row - 1, col);
        if (row == top) GrdCost->SetTopRow(top - 1);
    } else if (key == Qt::Key_Down && row < kSlots) {
        GrdCost->SetCell(row + 1, col);
        if (row == top + kShownSlots - 1) GrdCost->SetTopRow(top + 1);
    } else if (key == Qt::Key_Left) {
        GrdCost->SetCell(row, col - 1);
    } else if (key == Qt::Key_Right && col == kSizeCol) {
        GrdCost->SetCell(row, kPriceCol);
    }
    key = 0;
    GrdCost->setFocus();
    ShowCosts();
}

// However the editor is left, its number goes into the cell it was opened on, unless
// Escape cancelled it: a click elsewhere stores without the check Enter makes.
void FrmKakaku::TxtInputLostFocus() {
    if (!m_cancelled) {
        Store(m_editRow, m_editCol, static_cast<float>(NumericValue(StdStr(TxtInput->text()))));
        ShowCosts();
        m_state.SekkeiChanged = true;
    }
    TxtInput->hide();
    GrdCost->SetHighlight(false);
}

void FrmKakaku::done(int result) {
    // The close box takes no focus from the editor: what it holds is stored all the same.
    if (TxtInput->isVisible()) TxtInputLostFocus();
    for (int i = 1; i <= kSlots; ++i) {
        const CostEntry& cost = m_state.CostTable[i];
        m_state.KyuyoTable[i].Value[Price] = PricePerKg(cost.PackSize, cost.PackPrice);
    }
    QDialog::done(result);
}

} // namespace zkt
