// SPDX-License-Identifier: MIT
#include "ui/main/FrmMain.h"

#include "calc/CalcRation.h"
#include "files/FoodFile.h"
#include "ui/main/FileCommands.h"
#include "ui/main/KyuyoPanel.h"
#include "ui/main/MainLayout.h"
#include "ui/main/OptionCommands.h"
#include "ui/main/PrintCommands.h"
#include "ui/main/RationCommands.h"
#include "ui/main/ViewCommands.h"
#include "ui/toolkit/FileMessage.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Help.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/LineControl.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>

namespace zkt {
namespace {

constexpr double kWidth = 8760, kHeight = 5565; // outer size, twips
constexpr double kMargin = 120;                 // left edge of the grids, kept below them too
// Longer than the 8760 of the window itself, so both rules run to the right edge whatever the
// frame takes; the excess is clipped by the client area.
constexpr double kLineLength = 8895;

// The cow-state line: a label or unit, or an input, at a left edge in twips.
constexpr double kLineTop = 120, kBoxHeight = 300, kLabelTop = 165, kLabelHeight = 240;

// The labels of the cow line share one top and height, so a caller gives only the left edge and
// width. The top lies 45 twips below that of the boxes, which brings the text level with what is
// typed in them.
Label* MakeLabel(QWidget* parent, const QString& name, const QString& text, double left, double width) {
    auto* l = new Label(text, parent);
    l->setObjectName(name);
    PlaceTwips(l, left, kLabelTop, width, kLabelHeight);
    return l;
}

// The length and the filter limit what can be typed, not the range of the value: three digits
// still admit 0 or 999. A range has to be checked where the field is stored.
TextBox* MakeBox(QWidget* parent, const char* name, int maxLength, TextBox::CharFilter filter, double left,
                 double width) {
    auto* t = new TextBox(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->SetMaxLength(maxLength);
    t->SetCharFilter(std::move(filter));
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    PlaceTwips(t, left, kLineTop, width, kBoxHeight);
    return t;
}

QMenu* AddMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* AddBar(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// Stands outside the unnamed namespace so that other sources can make their grids alike. It only
// moves the grid and gives it no size; the font has to be set before anything measures cells
// against it.
Grid* MakeMainGrid(QWidget* parent, const QString& name, const QString& spoken, int rows, int cols, int fixedRows,
                   int fixedCols, double points, double left, double top) {
    auto* g = new Grid(rows, cols, fixedRows, fixedCols, parent);
    g->setObjectName(name);
    g->setAccessibleName(spoken);
    g->setFont(ToolkitFont(kGothic, points));
    g->SetHighlight(false);
    g->move(PxX(left), PxY(top));
    return g;
}

// Builds the controls but fills in nothing from the settings; Load does that. The order of the
// Create calls matters: CreateMenus uses the panel that CreateGrids makes, and FitClientToControls
// measures both the grids and the menu bar.
FrmMain::FrmMain(AppState& state, const QString& programDir, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_programDir(programDir), m_dataDir(programDir) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("和牛飼料計算"));
    // Fixed border, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(ToolkitFont(kGothic, 9));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    // Two lines one above the other: the second lies 15 twips lower, which is one pixel at 96 dots
    // per inch (1440 / 96 = 15).
    for (int i = 0; i < 2; ++i) {
        LineSikiri[i] = new LineControl(m_client);
        LineSikiri[i]->setObjectName(QStringLiteral("LineSikiri(%1)").arg(i));
        LineSikiri[i]->setGeometry(0, PxY(15 * i), PxX(kLineLength), 1);
    }
    CreateCowLine(m_client);
    CreateGrids(m_client);
    CreateMenus();
    FitClientToControls();
    // Connected once all controls exist, since the slots write straight into them. Code that
    // changes the cow or the ration has to go through the notifier, or the window keeps showing
    // the old values.
    connect(&m_notifier, &StateNotifier::CowChanged, this, &FrmMain::ShowCowStates);
    connect(&m_notifier, &StateNotifier::RationChanged, this, &FrmMain::ShowResult);
}

// The controls need no deleting here: each has the window or its client widget as parent, and Qt
// deletes them with it.
FrmMain::~FrmMain() = default;

// Lays the line out from left to right, the last two numbers of each call being left edge and
// width in twips: TxtBW ends at 540 + 600 = 1140 and its unit starts at 1170. Qt takes the tab
// order from the order of creation, so moving a call also changes where Tab goes.
void FrmMain::CreateCowLine(QWidget* c) {
    LblStates[0] = MakeLabel(c, QStringLiteral("LblStates(0)"), QStringLiteral("体重"), 120, 420);
    TxtBW = MakeBox(c, "TxtBW", 3, TextBox::Digit, 540, 600);
    Lbl[0] = MakeLabel(c, QStringLiteral("Lbl(0)"), QStringLiteral("kg"), 1170, 300);
    TxtSanreki = MakeBox(c, "TxtSanreki", 2, TextBox::Digit, 1560, 420);
    LblStates[1] = MakeLabel(c, QStringLiteral("LblStates(1)"), QStringLiteral("産"), 2010, 300);
    LblStates[2] = MakeLabel(c, QStringLiteral("LblStates(2)"), QStringLiteral("乳量"), 2460, 420);
    TxtMilk = MakeBox(c, "TxtMilk", 4, TextBox::DigitOrPoint, 2880, 600);
    Lbl[1] = MakeLabel(c, QStringLiteral("Lbl(1)"), QStringLiteral("kg"), 3510, 300);
    ChkNin = new QCheckBox(c);
    ChkNin->setObjectName(QStringLiteral("ChkNin"));
    // The check box carries no text of its own: its caption is the label that starts at 4230, just
    // where its 270 twips end.
    PlaceTwips(ChkNin, 3960, kLineTop, 270, kBoxHeight);
    LblStates[3] = MakeLabel(c, QStringLiteral("LblStates(3)"), QStringLiteral("妊娠末期"), 4230, 900);
    LblStates[4] = MakeLabel(c, QStringLiteral("LblStates(4)"), QStringLiteral("DG"), 5310, 300);
    TxtDG = MakeBox(c, "TxtDG", 4, TextBox::DigitOrPoint, 5640, 600);
    Lbl[2] = MakeLabel(c, QStringLiteral("Lbl(2)"), QStringLiteral("kg/day"), 6270, 720);

    // What a screen reader says for each input: its label, and the unit after it.
    const struct {
        QWidget* input;
        Label* label;
        const char* unit;
    } spoken[] = {{TxtBW, LblStates[0], "kg"}, {TxtSanreki, LblStates[1], ""}, {TxtMilk, LblStates[2], "kg"},
                  {ChkNin, LblStates[3], ""}, {TxtDG, LblStates[4], "kg/day"}};
    for (const auto& s : spoken) {
        s.label->setBuddy(s.input);
        s.input->setAccessibleName(s.label->text());
        s.input->setAccessibleDescription(QString::fromUtf8(s.unit));
    }
    // Comes last because the inputs it connects must all have been made.
    ConnectCowLine();
}

// GrdResult has a heading row and a heading column; GrdResult2 has only a heading column. The
// panel brings the remaining two grids, so the common layout can run only after it is made.
void FrmMain::CreateGrids(QWidget* c) {
    GrdResult = MakeMainGrid(c, QStringLiteral("GrdResult"), QStringLiteral("要求量と充足率"), 9, 5, 1, 1, 9.75, 120, 540);
    GrdResult2 = MakeMainGrid(c, QStringLiteral("GrdResult2"), QStringLiteral("飼料全体の比率と価格"), 7, 2, 0, 1, 9.75, 6000, 540);
    m_kyuyo = new KyuyoPanel(m_state, m_notifier, this, c);
    LayOutGrids();
}

// Every command of the window's menus first takes what is typed in the cow line: connected
// here, as the item is made, that runs before the item's own handler.
QAction* FrmMain::AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, &FrmMain::CommitFocusedCowField);
    return a;
}

// Makes the items first and then hands them to the controllers, which attach the commands; only
// Quit and the N R switch are handled here. The letter after each & is unique within its own menu.
// A repeated one would make the key step between the items instead of running one.
void FrmMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    // Menus keep the desktop's menu font, not the window's fixed-pitch one.
    bar->setFont(QApplication::font());

    MnuFile = bar->addMenu(QStringLiteral("ファイル(&F)"));
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    MnuSekkei = AddItem(MnuFile, "MnuSekkei", QStringLiteral("給与設計書(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O));
    MnuTMR = AddItem(MnuFile, "MnuTMR", QStringLiteral("自家配合として登録(&J)"));
    MnuBar0 = AddBar(MnuFile, "MnuBar0");
    MnuWriteFood = AddItem(MnuFile, "MnuWriteFood", QStringLiteral("飼料成分ファイル更新(&S)"));
    MnuNew = AddMenu(MnuFile, "MnuNew", QStringLiteral("ファイル新規作成(&N)"));
    MnuNewFoodFile = AddItem(MnuNew, "MnuNewFoodFile", QStringLiteral("新規飼料成分ファイル(&E)"));
    MnuNewSekkeiFile = AddItem(MnuNew, "MnuNewSekkeiFile", QStringLiteral("新規設計ファイル(&S)"));
    MnuChange = AddMenu(MnuFile, "MnuChange", QStringLiteral("ファイル変更(&H)"));
    MnuChangeFoodFile = AddItem(MnuChange, "MnuChangeFoodFile", QStringLiteral("飼料成分ファイル(&E)"));
    // Ctrl+S belongs to changing the design file, not to saving, and Ctrl+X further down ends the
    // program rather than cutting.
    MnuChangeSekkeiFile = AddItem(MnuChange, "MnuChangeSekkeiFile", QStringLiteral("設計ファイル(&S)"),
                                  QKeySequence(Qt::CTRL | Qt::Key_S));
    MnuPrint = AddMenu(MnuFile, "MnuPrint", QStringLiteral("印 刷(&P)"));
    MnuPrintResult = AddItem(MnuPrint, "MnuPrintResult", QStringLiteral("計算結果"));
    MnuPrintSeibun = AddItem(MnuPrint, "MnuPrintSeibun", QStringLiteral("給与飼料成分"));
    MnuBar1 = AddBar(MnuFile, "MnuBar1");
    MnuQuite = AddItem(MnuFile, "MnuQuite", QStringLiteral("終 了(&X)"), QKeySequence(Qt::CTRL | Qt::Key_X));

    m_edit = bar->addMenu(QStringLiteral("編集(&E)"));
    m_edit->setObjectName(QStringLiteral("m_edit"));
    MnuCowStates = AddItem(m_edit, "MnuCowStates", QStringLiteral("牛設定(&J)"), QKeySequence(Qt::CTRL | Qt::Key_J));
    MnuFoodGive = AddItem(m_edit, "MnuFoodGive", QStringLiteral("給与飼料選択(&E)"), QKeySequence(Qt::CTRL | Qt::Key_E));
    MnuCost = AddItem(m_edit, "MnuCost", QStringLiteral("飼料価格(&K)"), QKeySequence(Qt::CTRL | Qt::Key_K));
    MnuOptimize = AddItem(m_edit, "MnuOptimize", QStringLiteral("最適化(&O)"));

    mnuView = bar->addMenu(QStringLiteral("表示(&V)"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    MnuHojo = AddItem(mnuView, "MnuHojo", QStringLiteral("補助表(&H)"), QKeySequence(Qt::CTRL | Qt::Key_H));
    MnuGraph = AddItem(mnuView, "MnuGraph", QStringLiteral("グラフ(&G)"), QKeySequence(Qt::CTRL | Qt::Key_G));
    MnuClip = AddItem(mnuView, "MnuClip", QStringLiteral("クリップ(&L)"), QKeySequence(Qt::CTRL | Qt::Key_L));
    MnuNR = AddItem(mnuView, "MnuNR", QStringLiteral("N &R"), QKeySequence(Qt::CTRL | Qt::Key_R));
    for (QAction* a : {MnuHojo, MnuGraph, MnuClip, MnuNR}) a->setCheckable(true);
    connect(MnuQuite, &QAction::triggered, this, &FrmMain::ExitRequest);
    // The toggled signal also comes when code sets the mark, so ShowNR follows the mark either
    // way. Setting a mark to the value it already has sends nothing.
    connect(MnuNR, &QAction::toggled, this, [this](bool on) {
        m_state.ShowNR = on;
        ShowKyuyo();
    });

    MnuOption = bar->addMenu(QStringLiteral("オプション(&O)"));
    MnuOption->setObjectName(QStringLiteral("MnuOption"));
    MnuIni = AddItem(MnuOption, "MnuIni", QStringLiteral("設定(&C)"));

    MnuHelp_ = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    MnuHelp_->setObjectName(QStringLiteral("MnuHelp_"));
    MnuHelp = AddItem(MnuHelp_, "MnuHelp", QStringLiteral("ヘルプ(&H)"));
    MnuAbout = AddItem(MnuHelp_, "MnuAbout", QStringLiteral("バージョン情報(&A)"));

    // Qt runs slots in the order they were connected. The controllers therefore have to come after
    // AddItem, whose own connection stores the typed cow field before their handlers read the
    // state.
    new FileCommands(m_state, *this,
                     {.MnuTMR = MnuTMR, .MnuWriteFood = MnuWriteFood, .MnuNewFoodFile = MnuNewFoodFile,
                      .MnuNewSekkeiFile = MnuNewSekkeiFile, .MnuChangeFoodFile = MnuChangeFoodFile,
                      .MnuChangeSekkeiFile = MnuChangeSekkeiFile});
    new PrintCommands(m_state, *this, {.MnuPrintResult = MnuPrintResult, .MnuPrintSeibun = MnuPrintSeibun});
    new RationCommands(m_state, *this,
                       {.MnuSekkei = MnuSekkei, .MnuCowStates = MnuCowStates, .MnuFoodGive = MnuFoodGive,
                        .MnuCost = MnuCost, .MnuOptimize = MnuOptimize});
    // The callback enters each view in m_views, which holds guarded pointers: a view deleted
    // before the exit turns into null there instead of dangling.
    new ViewCommands(m_state, *this, {.MnuHojo = MnuHojo, .MnuGraph = MnuGraph, .MnuClip = MnuClip},
                     [this](QWidget* view) { AddView(view); });
    // Both strings can still change after this point: Load fills in the help file, and
    // SetDataDirectory may replace the directory. A copy taken here would keep the early values.
    new OptionCommands(m_state, *this, {.MnuIni = MnuIni, .MnuHelp = MnuHelp, .MnuAbout = MnuAbout}, m_dataDir,
                       m_helpFile);

    // The pop-up menu is not built with AddItem, so it is given the same step of storing the typed
    // cow field as a callback.
    m_kyuyo->CreatePopupMenu([this] { CommitFocusedCowField(); });
}

// The specified outer size, less the usual frame, would cut the fed-feed grids off by
// about two rows; the client area is made deep enough to hold them with the same margin
// below as on their left.
void FrmMain::FitClientToControls() {
    // The nominal client height still includes the menu bar, which a QMainWindow keeps inside its
    // client area; it is subtracted below and added back for the window's own size.
    const QSize nominal = ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::Fixed);
    int bottom = 0;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. If the lowest grid
    // ended at 340, the client would need at least 348 pixels at 96 dots per inch, where the
    // margin of 120 twips is 8.
    for (Grid* g : {GrdResult, GrdResult2, m_kyuyo->KyuyoGrid(1), m_kyuyo->KyuyoGrid(2)}) bottom = std::max(bottom, g->geometry().bottom() + 1);
    const int menu = menuBar()->sizeHint().height();
    const int clientHeight = std::max(nominal.height() - menu, bottom + PxY(kMargin));
    m_client->setFixedSize(nominal.width(), clientHeight);
    setFixedSize(nominal.width(), menu + clientHeight);
}

// The order carries the start-up: the window is on screen before the feed file is read, so a
// message about the file appears over it, and the settings are copied into the state before
// anything uses them.
void FrmMain::Load() {
    // The twips per pixel the grids are laid out with come from the toolkit's helper.
    m_kyuyo->Reset();
    m_helpFile = HelpFilePath(m_programDir);

    PlaceAtStoredPosition();
    show();

    m_state.CurUserName = m_state.Settings.UserName;
    m_state.CurrentFoodFile = m_state.Settings.FoodFile;
    m_state.CurrentSekkeiFile = m_state.Settings.SekkeiFile;
    m_state.Cow = m_state.Settings.DefaultCow;
    // Done before the cow is shown and the ration computed, so that both work from the same
    // values.
    DropUnusedDailyGain(m_state.Cow);
    // Needs CurrentFoodFile set above. A failure does not stop the start-up: the steps below run
    // with an empty library.
    LoadFoodFile();

    ShowCowStates();
    for (QAction* a : {MnuHojo, MnuGraph, MnuNR, MnuClip}) a->setChecked(false);
    // Dark above light makes the two lines read as one engraved groove.
    LineSikiri[0]->SetBorderColor(QPalette::Dark);
    LineSikiri[1]->SetBorderColor(QPalette::Light);
    // The results have to be computed before the refresh below, which puts them on the screen.
    CalcRation(m_state);
    LayOutGrids();
    m_state.RatioList[0] = 0;
    m_notifier.Refresh();
    TxtBW->setFocus();
}

// A position from a damaged or foreign settings file may lie off every screen: the window
// then comes up where it can be seen, and that place is stored at exit.
void FrmMain::PlaceAtStoredPosition() {
    const QPoint stored(PxX(m_state.Settings.Ml), PxY(m_state.Settings.Mt));
    // Stands for the piece of title bar at the stored corner, at most 120 by 30 pixels, by which
    // the user could drag the window. On a single screen starting at x = 0, a stored x of -100
    // still passes, since the piece reaches 19; at -120 it ends at -1 and fails.
    const QRect caption(stored, QSize(std::min(width(), 120), 30));
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens()) visible |= screen->availableGeometry().intersects(caption);
    if (visible) {
        move(stored);
        m_placedAt = stored;
        m_keepStoredPosition = true;
        return;
    }
    // Measured from the available area, so a task bar at the top or left does not cover the
    // window. The offset of 1000 twips is about 67 pixels at 96 dots per inch.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    move(area.topLeft() + QPoint(PxX(1000), PxY(1000)));
    m_keepStoredPosition = false;
}

// A feed file that is missing or cannot be read leaves the library empty; the user is told
// which file it was.
void FrmMain::LoadFoodFile() {
    FoodFileFault fault;
    FoodFileLoss loss;
    const FileStatus st = ReadFoodFile(m_state, &fault, &loss);
    // Even a file that reads well may hold something the library does not take over; that loss is
    // reported, and the file counts as loaded.
    if (st == FileStatus::Ok) {
        ReportFoodFileLoss(m_state.CurrentFoodFile, loss);
        return;
    }
    // What the file holds is not in the library: it is kept before anything replaces it.
    if (st != FileStatus::NotFound) m_state.KeepOnReplace.insert(m_state.CurrentFoodFile);
    else m_missingAtStart = m_state.CurrentFoodFile;
    ReportFoodFileNotRead(st, m_state.CurrentFoodFile, QStringLiteral("飼料の登録がない状態で始めます。"), fault);
}

void FrmMain::SetCaption(const QString& caption) { setWindowTitle(caption); }

// Both calls are needed: raise() only changes the stacking order, and activateWindow() asks for
// the keyboard focus.
void FrmMain::BringToFront() {
    raise();
    activateWindow();
}

// Copies the state into the controls and overwrites whatever is typed there, so a typed value has
// to be stored before this runs.
void FrmMain::ShowCowStates() {
    const CowStates& cow = m_state.Cow;
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk}) CowBox(f)->SetText(QStr(CowFieldText(cow, f)));
    // Only the value 1 ticks the box; any other shows as unticked.
    ChkNin->setChecked(cow.Nin == 1);
    // A mature cow's gain is not used, so its field shows 0 and cannot be edited.
    const bool growing = TakesDailyGain(cow.San);
    // The 0 is for display only: the gain held in the state is not changed here.
    TxtDG->SetText(growing ? QStr(CowFieldText(cow, CowField::DG)) : QStringLiteral("0"));
    TxtDG->setEnabled(growing);
}

} // namespace zkt
