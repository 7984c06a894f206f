// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmKakaku.h"

#include "calc/CalcRation.h"
#include "state/AppState.h"
#include "state/Numbers.h"
#include "state/Ration.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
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
    SetBorderStyle(this, BorderStyle::FixedDialog);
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
    m_editor = new CellEditor(TxtInput);
    m_editor->SetNumberEntry(6);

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

    GrdCost->SetKeyPressHook([this](int ch) { return GrdCostKeyPress(ch); });
    connect(GrdCost, &Grid::DblClick, this, [this](int) { OpenEditor(std::nullopt); });
    // However the editor is left, its number goes into the cell it was opened on, unless
    // Escape cancelled it; only Enter checks it.
    m_editor->SetCheck([this](const QString& text, EditEnd how) { return CheckInput(text, how); });
    m_editor->SetStore([this](Grid*, int row, int col, const QString& text) {
        Store(row, col, static_cast<float>(NumericValue(StdStr(text))));
        m_state.SekkeiChanged = true;
        ShowCosts();
    });
    m_editor->SetEnded([this](EditEnd, bool) { GrdCost->SetHighlight(false); });

    MoveFromMainWindow(this, main.Window(), 1500, 550);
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
    // The results are the opener's: it recalculates when the window closes.
    const float cost = RationCost(m_state);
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

// Enter, a digit, a point or Backspace opens the editor (a digit or a point in place of the
// value); Escape closes the window.
bool FrmKakaku::GrdCostKeyPress(int ch) {
    if (ch == 13 || ch == 8 || IsDigit(ch) || ch == '.') {
        OpenEditor(IsDigit(ch) || ch == '.' ? std::optional<QString>(QString(QChar(ch))) : std::nullopt);
        return true;
    }
    if (ch != 27) return false;
    reject();
    return true;
}

void FrmKakaku::OpenEditor(std::optional<QString> typed) {
    GrdCost->ReduceSelection();
    const int row = GrdCost->Row(), col = GrdCost->Col();
    if (!Editable(row, col)) return;
    GrdCost->SetHighlight(true);
    TxtInput->setAccessibleName(GrdCost->TextMatrix(0, col).trimmed() + QLatin1Char(' ') +
                                GrdCost->TextMatrix(row, kNameCol).trimmed());
    m_editor->Open(GrdCost, row, col, GrdCost->Text(), std::move(typed));
}

// Enter stores a value above 0 or exactly "0" and refuses the rest; the arrow keys and a
// click elsewhere store the number unchecked.
bool FrmKakaku::CheckInput(const QString& text, EditEnd how) const {
    if (how != EditEnd::Commit || NumericValue(StdStr(text)) > 0 || text == QStringLiteral("0")) return true;
    MsgBox(QStringLiteral("不正な値を入力しました。"), kMbOk, QStringLiteral("注意"));
    return false;
}

void FrmKakaku::done(int result) {
    // The close box takes no focus from the editor: what it holds is stored all the same.
    m_editor->End(EditEnd::FocusLost);
    for (int i = 1; i <= kSlots; ++i) {
        const CostEntry& cost = m_state.CostTable[i];
        m_state.KyuyoTable[i].Value[Price] = PricePerKg(cost.PackSize, cost.PackPrice);
    }
    QDialog::done(result);
}

} // namespace zkt
