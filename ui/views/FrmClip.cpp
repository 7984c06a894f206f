// SPDX-License-Identifier: MIT
#include "ui/views/FrmClip.h"

#include "calc/ClipStore.h"
#include "files/ClipFile.h"
#include "files/SafeFile.h"
#include "state/AppState.h"
#include "ui/toolkit/FileMessage.h"
#include "ui/toolkit/Clipboard.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"
#include "ui/toolkit/Twips.h"
#include "ui/views/ToolImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace zkt {
namespace {

const QString kCaption = QStringLiteral("クリップ");
const QString kFilter = QStringLiteral("Clipファイル(FWC)|*.fwc|全てのファイル|*.*|");
const char* const kViews[3] = {"要求量", "給与量", "充足率"};

// Layout, twips.
constexpr double kLeft = 160;
constexpr double kBarHeight = 480, kImageTop = 60, kImageStep = 420;
constexpr double kButtonTop = 540, kButtonHeight = 300, kButtonWidth = 500;
constexpr double kUpperTop = 900, kGap = 120, kBottomMargin = 160;
constexpr double kLabelWidth = 1440, kSlotWidth = 600;
// A column grows to show its longest text whole, but not past this: only a hand-made clip
// file holds a text that long.
constexpr double kMaxColWidth = 4800;

// A slot button: a mouse button released on it, whichever button and wherever the pointer
// has gone, reports the keys held at the release. Pressed from the keyboard or by an
// assistive tool, it stores.
class ClipButton final : public QPushButton {
public:
    ClipButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        connect(this, &QPushButton::clicked, this, [this] {
            if (!m_byMouse && Released) Released(Qt::NoModifier);
        });
    }
    std::function<void(Qt::KeyboardModifiers)> Released;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) QPushButton::mousePressEvent(e);
        else e->accept(); // so the release comes here too
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        m_byMouse = true;
        if (Released) Released(e->modifiers());
        if (e->button() == Qt::LeftButton) QPushButton::mouseReleaseEvent(e);
        m_byMouse = false;
    }

private:
    bool m_byMouse = false;
};

Grid* MakeGrid(QWidget* parent, const char* name, const QString& spoken, int rows, int fixedRows) {
    auto* g = new Grid(rows, kClipSlots + 1, fixedRows, 1, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAccessibleName(spoken);
    g->setFont(ToolkitFont(kGothic, 9));
    g->SetHighlight(false);
    g->SetColWidth(0, kLabelWidth);
    for (int c = 1; c <= kClipSlots; ++c) {
        g->SetColWidth(c, kSlotWidth);
        g->SetColAlignment(c, kAlignRight);
    }
    return g;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

FrmClip::FrmClip(AppState& state, MainRoutines& main, ClipState& clip)
    : ViewWindow(main, QStringLiteral("FrmClip"), kCaption, state.Settings.Cl, state.Settings.Ct), m_state(state),
      m_clip(clip) {
    QWidget* client = Client();
    CreateMenus();
    CreateGrids(client);
    CreateToolBar(client);
    PlaceSlotButtons(client);

    ChkClip->setChecked(m_state.Settings.ClipOption == 1);
    for (int row = 1; row < kClipRows; ++row) GrdClip->SetTextMatrix(row, 0, QString::fromUtf8(ClipNutrientLabel(row)));
    // A new window drops the names it kept; the amounts and the table stay.
    ResetClipLabels(m_clip);
    cboClip->setCurrentIndex(2); // runs Change the view

    FinishLayout(LayOut());
    // A window on screen shows a changed option at once; a hidden one keeps its box, and
    // the copy order it gives, until it is next made.
    connect(&main.Notifier(), &StateNotifier::SettingsChanged, this, [this] {
        if (isVisible()) ShowClipOption();
    });
}

void FrmClip::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(QApplication::font());
    MnuFile = bar->addMenu(QStringLiteral("ファイル(&F)"));
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    MnuLoad = AddItem(MnuFile, "MnuLoad", QStringLiteral("開く(&O)"));
    MnuSave = AddItem(MnuFile, "MnuSave", QStringLiteral("保存(&S)"));
    MnuFile->addSeparator();
    MnuClose = AddItem(MnuFile, "MnuClose", QStringLiteral("閉じる(&X)"));
    MnuEdit = bar->addMenu(QStringLiteral("編集(&E)"));
    MnuEdit->setObjectName(QStringLiteral("MnuEdit"));
    MnuClip = AddItem(MnuEdit, "MnuClip", QStringLiteral("クリップボードへ(&C)"));
    MnuClear = AddItem(MnuEdit, "MnuClear", QStringLiteral("クリア(&L)"));
    connect(MnuLoad, &QAction::triggered, this, &FrmClip::OpenClipFile);
    connect(MnuSave, &QAction::triggered, this, &FrmClip::SaveClipFile);
    connect(MnuClose, &QAction::triggered, this, &FrmClip::Hide);
    connect(MnuClip, &QAction::triggered, this, &FrmClip::CopyToClipboard);
    connect(MnuClear, &QAction::triggered, this, &FrmClip::ClearAll);
}

void FrmClip::CreateToolBar(QWidget* client) {
    picMenu = new QWidget(client);
    picMenu->setObjectName(QStringLiteral("picMenu"));
    picMenu->setAutoFillBackground(true);
    const struct {
        ToolImage** image;
        const char* name;
        ToolImage::Picture picture;
        const char* tip;
        void (FrmClip::*run)();
    } images[] = {{&imgOpen, "imgOpen", ToolImage::Picture::Open, "開く", &FrmClip::OpenClipFile},
                  {&imgSave, "imgSave", ToolImage::Picture::Save, "保存", &FrmClip::SaveClipFile},
                  {&imgClip, "imgClip", ToolImage::Picture::Clip, "クリップ", &FrmClip::CopyToClipboard},
                  {&imgClear, "imgClear", ToolImage::Picture::Clear, "消去", &FrmClip::ClearAll},
                  {&imgClose, "imgClose", ToolImage::Picture::Close, "閉じる", &FrmClip::Hide}};
    lblChip = new QLabel(picMenu);
    lblChip->setObjectName(QStringLiteral("lblChip"));
    PlaceTwips(lblChip, kImageTop + 5 * kImageStep, kImageTop, 780, 360);
    int i = 0;
    for (const auto& im : images) {
        auto* t = new ToolImage(im.picture, QString::fromUtf8(im.tip), picMenu);
        t->setObjectName(QString::fromLatin1(im.name));
        t->move(PxX(kImageTop + kImageStep * i++), PxY(kImageTop));
        connect(t, &ToolImage::clicked, this, im.run);
        connect(t, &ToolImage::TipChanged, lblChip, &QLabel::setText);
        *im.image = t;
    }

    cboClip = new QComboBox(picMenu);
    cboClip->setObjectName(QStringLiteral("cboClip"));
    cboClip->setAccessibleName(QStringLiteral("表示する値"));
    for (const char* v : kViews) cboClip->addItem(QString::fromUtf8(v));
    PlaceTwips(cboClip, 2940, kImageTop, 1140, 360);
    connect(cboClip, &QComboBox::currentIndexChanged, this, &FrmClip::ChangeView);

    ChkClip = new QCheckBox(QStringLiteral("給与量を上にしてコピー"), picMenu);
    ChkClip->setObjectName(QStringLiteral("ChkClip"));
    PlaceTwips(ChkClip, 4200, kImageTop, 2520, 360);
    connect(ChkClip, &QCheckBox::clicked, this, [this](bool on) { m_state.Settings.ClipOption = on ? 1 : 0; });
}

void FrmClip::CreateGrids(QWidget* client) {
    GrdClip = MakeGrid(client, "GrdClip", QStringLiteral("クリップした栄養量"), kClipRows, 1);
    GrdClip2 = MakeGrid(client, "GrdClip2", QStringLiteral("クリップした給与量"), kClipFeedRows, 0);
    GrdClip2->SetVerticalScrollBar(true);
    m_colTwips[0] = kLabelWidth;
    for (int c = 1; c <= kClipSlots; ++c) m_colTwips[c] = kSlotWidth;
    // The focus lands on a slot's cell, not on a label.
    GrdClip->SetCell(1, 1);
    GrdClip2->SetCell(0, 1);
    connect(GrdClip2, &Grid::CurrentCellChanged, this, &FrmClip::KeepLowerRowsFilled);
    connect(GrdClip2, &Grid::SelectionChanged, this, &FrmClip::KeepLowerRowsFilled);
}

void FrmClip::PlaceSlotButtons(QWidget* client) {
    for (int n = 1; n <= kClipSlots; ++n) {
        auto* b = new ClipButton(QString::number(n), client);
        b->setObjectName(QStringLiteral("CmdClip(%1)").arg(n));
        b->setAccessibleDescription(QStringLiteral("クリックで記憶、Shift+クリックで消去"));
        b->setFocusPolicy(Qt::TabFocus);
        b->Released = [this, n](Qt::KeyboardModifiers mods) {
            if (mods == Qt::ShiftModifier) ClearSlot(n);
            else StoreSlot(n);
        };
        CmdClip[n] = b;
    }
    // The room left of the first button is narrower than the hint at the window's font.
    m_shiftClear = new QLabel(QStringLiteral("Shift+Click     Clear"), client);
    m_shiftClear->setObjectName(QStringLiteral("LblShiftClear"));
    m_shiftClear->setFont(ToolkitFont(kPGothic, 8));
}

// The grids from their columns' widths, the slot buttons over their columns, the tool bar
// across the window; returns the client size the controls need.
QSize FrmClip::LayOut() {
    const int px = TwipsPerPixelX(), py = TwipsPerPixelY();
    double columns = 0;
    for (int c = 0; c <= kClipSlots; ++c) {
        GrdClip->SetColWidth(c, m_colTwips[c]);
        GrdClip2->SetColWidth(c, m_colTwips[c]);
        columns += m_colTwips[c];
    }
    // With the given widths, 1440 + 8 x 600 = 6240 twips.
    const double upperWidth = columns + 9 * px, upperHeight = 10 * GrdClip->RowHeight(0) + 11 * py;
    GrdClip->SetSizeTwips(upperWidth, upperHeight);
    GrdClip->move(PxX(kLeft), PxY(kUpperTop));
    GrdClip2->SetSizeTwips(upperWidth + (VScrollBarWidth() + 1) * px + 15, upperHeight + 8);
    GrdClip2->move(PxX(kLeft), GrdClip->geometry().bottom() + 1 + PxY(kGap));
    for (int n = 1; n <= kClipSlots; ++n)
        PlaceTwips(CmdClip[n], TwX(GrdClip->x()) + GrdClip->ColPos(n) + 50, kButtonTop, kButtonWidth, kButtonHeight);
    m_shiftClear->setGeometry(2, PxY(kButtonTop), CmdClip[1]->x() - 4, PxY(kButtonHeight));
    picMenu->setGeometry(0, 0, PxX(kLeft) * 2 + GrdClip2->width(), PxY(kBarHeight));
    const QRect lower = GrdClip2->geometry();
    return QSize(lower.right() + 1 + PxX(kLeft), lower.bottom() + 1 + PxY(kBottomMargin));
}

// A milk yield of 10 kg or more, a large amount or a long feed name does not fit the given
// widths: each column widens to show its longest text whole, and narrows back as far as its
// given width when that text goes.
void FrmClip::FitColumns() {
    std::array<double, kClipSlots + 1> wanted{};
    for (int c = 0; c <= kClipSlots; ++c) {
        double w = c == 0 ? kLabelWidth : kSlotWidth;
        for (const Grid* g : {GrdClip, GrdClip2})
            for (int r = 0; r < g->Rows(); ++r)
                if (!g->TextMatrix(r, c).isEmpty()) w = std::max(w, g->WidthToShow(g->TextMatrix(r, c)));
        // The grids' given widths leave the last column a pixel under their right border.
        if (c == kClipSlots && w > kSlotWidth) w += TwipsPerPixelX();
        wanted[c] = std::min(w, kMaxColWidth);
    }
    if (wanted == m_colTwips) return;
    m_colTwips = wanted;
    FitClient(LayOut());
}

// Past row 10 the last ten feed rows would no longer fill the grid.
void FrmClip::KeepLowerRowsFilled() {
    if (GrdClip2->TopRow() > 10) GrdClip2->SetTopRow(10);
}

void FrmClip::ChangeView() {
    const QString v = cboClip->currentText();
    m_clip.ClipView = v == QString::fromUtf8(kViews[0]) ? 1 : v == QString::fromUtf8(kViews[1]) ? 2 : 3;
    ShowClip();
}

void FrmClip::ShowClip() {
    for (int c = 1; c <= kClipSlots; ++c)
        for (int row = 0; row < kClipRows; ++row)
            GrdClip->SetTextMatrix(row, c, QStr(ClipTableText(m_clip.Table[row][c][m_clip.ClipView])));
    for (int c = 0; c <= kClipSlots; ++c)
        for (int r = 1; r <= kClipFeedRows; ++r) GrdClip2->SetTextMatrix(r - 1, c, QStr(ClipFeedText(m_clip.Feeds[r][c])));
    FitColumns();
}

void FrmClip::StoreSlot(int n) {
    if (ClipFeedsDiffer(m_clip, m_state) &&
        MsgBox(QStringLiteral("給与飼料の種類が異なります。\r\n読み込ますか？"), kMbYesNo | kMbQuestion,
               QStringLiteral("注意")) != kIdYes)
        return;
    StoreClipSlot(m_clip, m_state, n);
    ShowClip();
}

void FrmClip::ClearSlot(int n) {
    ClearClipSlot(m_clip, n);
    ShowClip();
}

void FrmClip::ClearAll() {
    if (MsgBox(QStringLiteral("全部クリアします。\r\nいいですか？"), kMbYesNo | kMbQuestion, kCaption) != kIdYes) return;
    ClearClipAll(m_clip);
    ShowClip();
}

void FrmClip::CopyToClipboard() {
    ClipboardClear();
    ClipboardSetText(QStr(ClipClipboardText(m_clip, ChkClip->isChecked())));
}

void FrmClip::ShowFileCaption(const QString& path) { setWindowTitle(kCaption + QStringLiteral("     ") + path); }

void FrmClip::SaveClipFile() {
    const auto path = ShowFileDialog(FileDialogMode::Save,
                                     {QStringLiteral("クリップ保存"), kFilter, QStringLiteral("FWC"),
                                      QStringLiteral("新規.FWC"), kOfnPathMustExist | kOfnHideReadOnly | kOfnOverwritePrompt},
                                     this);
    if (!path) return;
    // A file read in another encoding, or not whole, is kept before it is first replaced.
    if (WriteClipFile(StdStr(*path), m_clip, m_state.KeepOnReplace) != FileStatus::Ok) {
        ReportClipFileFailed(FileAccess::Write);
        return;
    }
    ShowFileCaption(*path);
}

void FrmClip::OpenClipFile() {
    const auto path = ShowFileDialog(FileDialogMode::Open,
                                     {QStringLiteral("クリップ読込"), kFilter, QStringLiteral("FWC"), QString(),
                                      kOfnFileMustExist | kOfnPathMustExist | kOfnHideReadOnly | kOfnOverwritePrompt},
                                     this);
    if (!path) return;
    // A save of this clip file killed half-way left its temporary file: it goes now.
    (void)RemoveStaleTemporaries(StdStr(*path));
    ClipFileText text;
    if (ReadClipFile(StdStr(*path), m_clip, &text) != FileStatus::Ok) {
        ReportClipFileFailed(FileAccess::Read);
        ClearAll();
        // Answered No, what was read before the file ended is kept; it is shown as it is held.
        ShowClip();
        return;
    }
    ShowFileCaption(*path);
    ShowClip();
    ReportClipText(*path, text);
}

// Says once in which encoding a clip file was read and what of it a save cannot write back;
// the file is then kept before a save first replaces it.
void FrmClip::ReportClipText(const QString& path, const ClipFileText& text) {
    if (text.Encoding == TextEncoding::Cp932 && text.AlteredItems == 0) return;
    QString message = QStringLiteral("クリップファイルを読み込みました。\r") + path;
    if (text.Encoding != TextEncoding::Cp932) message += QLatin1Char('\r') + EncodingText(text.Encoding);
    if (text.AlteredItems > 0)
        message += QStringLiteral("\r・%1 個の項目にシフト JIS (CP932) で保存できない文字があり、「?」に置き換えました。")
                       .arg(text.AlteredItems);
    message += QStringLiteral("\r\rこのファイルに保存するときは、元のファイルを次の名前で残します。\r") +
               QStr(BackupName(StdStr(path)));
    MsgBox(message, kMbExclamation);
    m_state.KeepOnReplace.insert(StdStr(path));
}

void FrmClip::Hide() {
    hide();
    emit Hidden();
}

void FrmClip::ShowClipOption() { ChkClip->setChecked(m_state.Settings.ClipOption == 1); }

// A key comes to the filter of each control it passes on its way up to the window; it is
// acted on once, where it is first seen.
bool FrmClip::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyRelease) m_keySeen = {};
    return ViewWindow::eventFilter(watched, e);
}

bool FrmClip::OnItsWayUp(QObject* watched, const QKeyEvent* e) const {
    const auto* w = qobject_cast<const QWidget*>(watched);
    return e == m_keySeen.event && e->timestamp() == m_keySeen.timestamp && m_keySeen.at && w &&
           w->isAncestorOf(m_keySeen.at);
}

bool FrmClip::PreviewKey(QObject* watched, QKeyEvent* e) {
    if (ViewWindow::PreviewKey(watched, e)) return true;
    const bool again = OnItsWayUp(watched, e);
    m_keySeen = {e, qobject_cast<QWidget*>(watched), e->timestamp()};
    if (again) return false;
    const QString t = e->text();
    if (t.size() == 1 && t[0] >= QLatin1Char('1') && t[0] <= QLatin1Char('8') &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        StoreSlot(t[0].unicode() - '0');
    return false; // the key still reaches the control
}

} // namespace zkt
