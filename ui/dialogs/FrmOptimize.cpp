// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmOptimize.h"

#include "calc/ResultText.h"
#include "state/AppState.h"
#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "state/Text.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/StateNotifier.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace zkt {
namespace {

constexpr double kMargin = 120, kGap = 240;
constexpr double kRowTwips = 300; // a text box with its frame fits the row
// GrdNutrient: a row per nutrient, then NR, DM/BW and the cost.
constexpr int kNRRow = kNutrients + 1, kDMBWRow = kNutrients + 2, kCostRow = kNutrients + 3;
constexpr int kLowerCol = 1, kUpperCol = 2, kNutrientNowCol = 3, kNutrientAfterCol = 4;
constexpr double kNutrientWidths[] = {1000, 700, 700, 900, 900};
// GrdFeed: a row per fed slot.
constexpr int kNameCol = 1, kMinCol = 2, kMaxCol = 3, kFeedNowCol = 4, kFeedAfterCol = 5;
constexpr double kFeedWidths[] = {450, 3200, 700, 700, 800, 800};
constexpr double kMessageHeight = 960, kButtonHeight = 360, kButtonWidth = 1300;
// The library's candidates: a scrolled list of rows, each a tick with the feed, its bounds
// and what the proposal gives it; what the proposal is worth in a grid under it, as wide
// as the window, for its lines are long.
constexpr double kUseWidth = 3400, kBoundWidth = 700, kPickWidth = 1500;
constexpr double kMinLeft = 60 + kUseWidth + 60, kMaxLeft = kMinLeft + kBoundWidth + 60, kPickLeft = kMaxLeft + kBoundWidth + 60;
constexpr double kLibraryWidth = kPickLeft + kPickWidth + 400; // with the scroll bar
// Lines shown at once (the worth grid's head included), as many as the screen has room for
// down to the fewest; the rest scroll.
constexpr int kLibraryRows = 5, kFewestLibraryRows = 2;
constexpr int kWorthRows = 6, kFewestWorthRows = 3;
double LibraryHeight(int rows) { return rows * kRowTwips + 60; }
constexpr double kWorthHeadWidth = 1700, kScrollBarTwips = 300;

// The outer size of a grid whose cells have these widths and the given rows: cells, the
// lines between them and the border.
template <size_t N> double GridWidth(const double (&widths)[N]) {
    double w = 0;
    for (double c : widths) w += c;
    return w + (N + 1) * TwipsPerPixelX();
}
double GridHeight(int rows) { return rows * kRowTwips + (rows + 1) * TwipsPerPixelY(); }

// Columns from `firstNumber` on hold numbers and are right-aligned.
template <size_t N> Grid* MakeGrid(QWidget* parent, const char* name, const QString& spoken, int rows,
                                  const double (&widths)[N], const char* const (&heads)[N], int firstNumber) {
    auto* g = new Grid(rows, static_cast<int>(N), 1, 1, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAccessibleName(spoken);
    g->SetHighlight(false);
    for (size_t c = 0; c < N; ++c) {
        g->SetColWidth(static_cast<int>(c), widths[c]);
        g->SetTextMatrix(0, static_cast<int>(c), QString::fromUtf8(heads[c]));
        if (static_cast<int>(c) >= firstNumber) g->SetColAlignment(static_cast<int>(c), kAlignRight);
    }
    for (int r = 0; r < rows; ++r) g->SetRowHeight(r, kRowTwips);
    g->SetSizeTwips(GridWidth(widths), GridHeight(rows));
    return g;
}

QString BoundText(const std::optional<double>& v) { return v ? QStr(PlainDouble(*v)) : QString(); }

// An empty box sets no bound.
std::optional<double> BoxBound(const TextBox* box) {
    const QString text = box->text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return NumericValue(StdStr(text));
}

QString Percent(double v) { return QStr(FormatNumber(v, "##0.0") + "%"); }
QString Kg(float v) { return QStr(FormatSingle(v, "#0.00")); }

const QString kCalculating = QStringLiteral("計算しています…");
// A solve longer than this leaves the proposal's figures empty while it runs, so that none
// of the old inputs stands beside the new ones; a quicker one replaces them without a blink.
constexpr int kStaleMs = 300;

} // namespace

// Library solves on a thread of their own, the newest question first: asking again stops
// the solve under way and drops a question still waiting. The answer is handed over on
// the solver's thread; the caller takes it to its own.
class LibrarySearch {
public:
    struct Question {
        unsigned Id = 0;
        AppState State;
        OptimizeBounds Bounds;
        LibraryOptions Options;
    };
    using Answer = std::function<void(unsigned id, OptimizeResult result)>;

    explicit LibrarySearch(Answer answer) : m_answer(std::move(answer)), m_thread([this](std::stop_token end) { Run(end); }) {}
    // Stops the solve under way; the thread ends as the object does.
    ~LibrarySearch() { Drop(); }
    LibrarySearch(const LibrarySearch&) = delete;
    LibrarySearch& operator=(const LibrarySearch&) = delete;

    void Ask(Question q) {
        const std::lock_guard lock(m_mutex);
        m_asked.request_stop();
        m_asked = std::stop_source();
        q.Options.Stop = m_asked.get_token();
        m_waiting = std::move(q);
        m_wake.notify_one();
    }
    // The solve under way is told to stop and the waiting question dropped.
    void Drop() {
        const std::lock_guard lock(m_mutex);
        m_asked.request_stop();
        m_waiting.reset();
    }
    // Drop, then wait until the solver is idle.
    void Cancel() {
        std::unique_lock lock(m_mutex);
        m_asked.request_stop();
        m_waiting.reset();
        m_idle.wait(lock, [this] { return !m_busy; });
    }

private:
    void Run(std::stop_token end) {
        for (;;) {
            Question q;
            {
                std::unique_lock lock(m_mutex);
                if (!m_wake.wait(lock, end, [this] { return m_waiting.has_value(); })) break;
                q = std::move(*m_waiting);
                m_waiting.reset();
                m_busy = true;
            }
            OptimizeResult r;
            try {
                r = OptimizeFromLibrary(q.State, q.Bounds, q.Options);
            } catch (const std::exception&) { // out of memory: said, never the end of the program
                r.Message = "最適化の計算ができませんでした。";
            }
            if (!r.Cancelled && !q.Options.Stop.stop_requested()) m_answer(q.Id, std::move(r));
            {
                const std::lock_guard lock(m_mutex);
                m_busy = false;
            }
            m_idle.notify_all();
        }
        ReleaseSolverMemory();
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_idle;
    std::optional<Question> m_waiting;
    std::stop_source m_asked;
    bool m_busy = false;
    Answer m_answer;
    std::jthread m_thread; // last: it starts once the rest exists and is joined first
};

FrmOptimize::FrmOptimize(AppState& state, MainRoutines& main, int searchLimitMs)
    : QDialog(main.Window()), m_state(state), m_main(main), m_searchLimitMs(searchLimitMs) {
    setObjectName(QStringLiteral("FrmOptimize"));
    setWindowTitle(QStringLiteral("最適化"));
    SetBorderStyle(this, BorderStyle::FixedDialog);
    setFont(ToolkitFont(kGothic, 9));
    for (int n = 1; n <= kSlots; ++n)
        if (m_state.KyuyoTable[n].HasFeed()) m_slots.push_back(n);

    CreateNutrientGrid();
    CreateFeedGrid();
    const double left2 = kMargin + GridWidth(kNutrientWidths) + kGap;
    GrdNutrient->move(PxX(kMargin), PxY(kMargin));
    GrdFeed->move(PxX(left2), PxY(kMargin));
    PlaceBoxes();

    const double checks = kMargin + GridHeight(kCostRow + 1) + 120;
    ChkNR = new QCheckBox(QStringLiteral("NR を %1〜%2 にする").arg(kNRLow).arg(kNRHigh), this);
    ChkNR->setObjectName(QStringLiteral("ChkNR"));
    PlaceTwips(ChkNR, kMargin, checks, GridWidth(kNutrientWidths), kRowTwips);
    ChkDMBW = new QCheckBox(QStringLiteral("DM/BW を %1〜%2% にする").arg(kDMBWLow).arg(kDMBWHigh), this);
    ChkDMBW->setObjectName(QStringLiteral("ChkDMBW"));
    PlaceTwips(ChkDMBW, kMargin, checks + kRowTwips + 60, GridWidth(kNutrientWidths), kRowTwips);

    const double width = left2 + GridWidth(kFeedWidths) + kMargin;
    const double below = std::max(checks + 2 * kRowTwips + 60, kMargin + GridHeight(static_cast<int>(m_slots.size()) + 1)) + 120;
    m_width = width;
    m_below = below + kMessageHeight + 120;
    TxtMessage = new QPlainTextEdit(this);
    TxtMessage->setObjectName(QStringLiteral("TxtMessage"));
    TxtMessage->setAccessibleName(QStringLiteral("最適化の結果"));
    TxtMessage->setReadOnly(true);
    TxtMessage->setFont(ToolkitFont(kGothic, 9));
    PlaceTwips(TxtMessage, kMargin, below, width - 2 * kMargin, kMessageHeight);

    // On the buttons' row, so that the window stays as it was while the option is off.
    ChkLibrary = new QCheckBox(QStringLiteral("飼料リストから選ぶ(&L)"), this);
    ChkLibrary->setObjectName(QStringLiteral("ChkLibrary"));
    CmdApply = MakeButton(this, "CmdApply", QStringLiteral("適用(&A)"), 0, 0, kButtonWidth, kButtonHeight);
    CmdCancel = MakeButton(this, "CmdCancel", QStringLiteral("キャンセル(&C)"), 0, 0, kButtonWidth, kButtonHeight);
    // Enter in a bound box moves on; it never applies by accident.
    for (QPushButton* b : {CmdApply, CmdCancel}) b->setAutoDefault(false);
    connect(CmdApply, &QPushButton::clicked, this, &FrmOptimize::Apply);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChkNR, &QCheckBox::toggled, this, &FrmOptimize::Solve);
    connect(ChkDMBW, &QCheckBox::toggled, this, &FrmOptimize::Solve);
    // A new candidate list is all ticked and unbounded, as the options are while there is
    // none: the search is asked first, and the list of 300 lines is built while it runs.
    connect(ChkLibrary, &QCheckBox::toggled, this, [this](bool on) {
        Solve();
        if (on && !ScrLibrary) CreateLibraryPanel();
        Arrange();
    });
    m_stale = new QTimer(this);
    m_stale->setSingleShot(true);
    m_stale->setInterval(kStaleMs);
    connect(m_stale, &QTimer::timeout, this, &FrmOptimize::ClearStale);
    Arrange();

    MoveFromMainWindow(this, main.Window(), 1500, 550);
    Solve();
    if (TxtLower[1]) TxtLower[1]->setFocus();
}

void FrmOptimize::CreateNutrientGrid() {
    static const char* const heads[] = {"栄養素", "下限%", "上限%", "現在", "最適化後"};
    GrdNutrient = MakeGrid(this, "GrdNutrient", QStringLiteral("栄養素の条件と充足率"), kCostRow + 1, kNutrientWidths, heads,
                           kLowerCol);
    for (int i = 1; i <= kNutrients; ++i) GrdNutrient->SetTextMatrix(i, 0, QString::fromUtf8(kNutrientTable[i].RowHead));
    GrdNutrient->SetTextMatrix(kNRRow, 0, QString::fromUtf8(kHojoRowNames[HojoNR].Cell));
    GrdNutrient->SetTextMatrix(kDMBWRow, 0, QString::fromUtf8(kHojoRowNames[HojoDMBW].Cell));
    GrdNutrient->SetTextMatrix(kCostRow, 0, QStringLiteral("価格 円/日"));
}

void FrmOptimize::CreateFeedGrid() {
    static const char* const heads[] = {"番号", "   飼 料 名", "最小kg", "最大kg", "現在kg", "提案kg"};
    const int rows = static_cast<int>(m_slots.size()) + 1;
    GrdFeed = MakeGrid(this, "GrdFeed", QStringLiteral("飼料の給与量の条件と提案"), rows, kFeedWidths, heads, kMinCol);
    for (int r = 1; r < rows; ++r) {
        const KyuyoSlot& k = m_state.KyuyoTable[m_slots[r - 1]];
        GrdFeed->SetTextMatrix(r, 0, QStr(KyuyoNumberText(m_slots[r - 1])));
        GrdFeed->SetTextMatrix(r, kNameCol, QStr(RTrimCtl(k.Name)));
        GrdFeed->SetTextMatrix(r, kFeedNowCol, Kg(k.Value[Amount]));
    }
}

// A box lies over its cell for good; the cell holds the same text, so that a screen
// reader going through the table reads the bounds too.
TextBox* FrmOptimize::BoundBox(Grid* grid, int row, int col, const QString& name, const QString& spoken) {
    TextBox* box = NewBoundBox(this, name, spoken);
    connect(box, &QLineEdit::textChanged, this, [this, grid, row, col](const QString& text) {
        grid->SetTextMatrix(row, col, text);
        Solve();
    });
    return box;
}

// Any bound's box, the grids' and the library's alike: Enter in it moves on.
TextBox* FrmOptimize::NewBoundBox(QWidget* parent, const QString& name, const QString& spoken) {
    auto* box = new TextBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(spoken);
    box->SetMaxLength(6);
    box->SetCharFilter(TextBox::DigitOrPoint);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->SetKeyPressHook([this](int ch) {
        if (ch != 13) return false;
        focusNextChild();
        return true;
    });
    return box;
}

void FrmOptimize::PlaceBoxes() {
    const OptimizeBounds defaults = DefaultOptimizeBounds();
    auto place = [](Grid* grid, int row, int col, TextBox* box) { box->setGeometry(CellEditor::OverCell(grid, row, col)); };
    for (int i = 1; i <= kNutrients; ++i) {
        const QString name = QString::fromUtf8(kNutrientTable[i].Key);
        TxtLower[i] = BoundBox(GrdNutrient, i, kLowerCol, QStringLiteral("TxtLower(%1)").arg(i), name + QStringLiteral(" 下限 %"));
        TxtUpper[i] = BoundBox(GrdNutrient, i, kUpperCol, QStringLiteral("TxtUpper(%1)").arg(i), name + QStringLiteral(" 上限 %"));
        TxtLower[i]->SetText(BoundText(defaults.Lower[i]));
        TxtUpper[i]->SetText(BoundText(defaults.Upper[i]));
        place(GrdNutrient, i, kLowerCol, TxtLower[i]);
        place(GrdNutrient, i, kUpperCol, TxtUpper[i]);
    }
    for (size_t r = 1; r <= m_slots.size(); ++r) {
        const int n = m_slots[r - 1];
        const QString feed = GrdFeed->TextMatrix(static_cast<int>(r), 0) + QLatin1Char(' ') + GrdFeed->TextMatrix(static_cast<int>(r), kNameCol);
        TxtFeedMin[n] = BoundBox(GrdFeed, static_cast<int>(r), kMinCol, QStringLiteral("TxtFeedMin(%1)").arg(n), feed + QStringLiteral(" 最小 kg"));
        TxtFeedMax[n] = BoundBox(GrdFeed, static_cast<int>(r), kMaxCol, QStringLiteral("TxtFeedMax(%1)").arg(n), feed + QStringLiteral(" 最大 kg"));
        TxtFeedMin[n]->SetText(QStringLiteral("0"));
        place(GrdFeed, static_cast<int>(r), kMinCol, TxtFeedMin[n]);
        place(GrdFeed, static_cast<int>(r), kMaxCol, TxtFeedMax[n]);
    }
}

OptimizeBounds FrmOptimize::Bounds() const {
    OptimizeBounds b;
    for (int i = 1; i <= kNutrients; ++i) {
        b.Lower[i] = BoxBound(TxtLower[i]);
        b.Upper[i] = BoxBound(TxtUpper[i]);
    }
    for (int n : m_slots) {
        b.FeedMin[n] = BoxBound(TxtFeedMin[n]);
        b.FeedMax[n] = BoxBound(TxtFeedMax[n]);
    }
    b.LimitNR = ChkNR && ChkNR->isChecked();
    b.LimitDMBW = ChkDMBW && ChkDMBW->isChecked();
    return b;
}

FrmOptimize::~FrmOptimize() {
    // Joined before any control it might answer to goes.
    m_search.reset();
}

void FrmOptimize::done(int result) {
    if (m_search) m_search->Cancel();
    ++m_question; // an answer already on its way is not shown
    m_pending = false;
    m_stale->stop();
    QDialog::done(result);
}

// Every edit of a bound solves again. The ration's own search takes far less than a frame
// and is solved at once (GLPK keeps its environment per thread, so it may run while the
// library's thread ends a stopped search); the library's may take seconds and is asked
// of its thread.
void FrmOptimize::Solve() {
    if (!m_stale) return; // still being built
    ShowCurrent();
    ++m_question;
    if (!FromLibrary()) {
        if (m_search) m_search->Drop();
        m_pending = false;
        m_stale->stop();
        m_result = Optimize(m_state, Bounds());
        ShowAnswer();
        return;
    }
    if (!m_search) {
        m_search = std::make_unique<LibrarySearch>([this](unsigned question, OptimizeResult r) {
            auto answer = std::make_shared<OptimizeResult>(std::move(r));
            QMetaObject::invokeMethod(this, [this, question, answer] { Answered(question, std::move(*answer)); }, Qt::QueuedConnection);
        });
    }
    m_pending = true;
    CmdApply->setEnabled(false);
    TxtMessage->setPlainText(kCalculating);
    if (!m_stale->isActive()) m_stale->start(); // from the first of a run of quick edits
    LibraryOptions options = Options();
    options.TimeLimitMs = m_searchLimitMs;
    // Copied for the solver's thread: the window's state stays the GUI's.
    m_search->Ask({m_question, LibraryInputs(m_state), Bounds(), std::move(options)});
}

// The current ration's column and the ratio bounds' cells.
void FrmOptimize::ShowCurrent() {
    const AppState before = CalculatedCopy(m_state);
    for (int i = 1; i <= kNutrients; ++i) GrdNutrient->SetTextMatrix(i, kNutrientNowCol, Percent(before.ResultTable[i][3]));
    GrdNutrient->SetTextMatrix(kNRRow, kNutrientNowCol, QStr(FormatNumber(before.RatioList[1], "#0.00")));
    GrdNutrient->SetTextMatrix(kDMBWRow, kNutrientNowCol, QStr(FormatNumber(before.RatioList[2], "#0.00") + "%"));
    GrdNutrient->SetTextMatrix(kCostRow, kNutrientNowCol, QStr(FormatSingle(static_cast<float>(before.RatioList[0]), "#####0.0")));
    const bool nr = ChkNR->isChecked(), dmbw = ChkDMBW->isChecked();
    GrdNutrient->SetTextMatrix(kNRRow, kLowerCol, nr ? QString::number(kNRLow) : QString());
    GrdNutrient->SetTextMatrix(kNRRow, kUpperCol, nr ? QString::number(kNRHigh) : QString());
    GrdNutrient->SetTextMatrix(kDMBWRow, kLowerCol, dmbw ? QString::number(kDMBWLow) : QString());
    GrdNutrient->SetTextMatrix(kDMBWRow, kUpperCol, dmbw ? QString::number(kDMBWHigh) : QString());
}

// On the GUI thread, from the solver's: shown only when it answers the last question.
void FrmOptimize::Answered(unsigned question, OptimizeResult result) {
    if (question != m_question || !m_pending) return;
    m_pending = false;
    m_stale->stop();
    m_result = std::move(result);
    ShowAnswer();
}

void FrmOptimize::ShowAnswer() {
    ShowProposal(FromLibrary() ? ProposedLibraryRation(m_state, m_result) : ProposedRation(m_state, m_result));
    ShowMessage();
    if (FromLibrary()) {
        ShowLibrary();
        ShowWorth();
    }
    CmdApply->setEnabled(m_result.Status == OptimizeStatus::Optimal);
    emit ProposalShown();
}

// A long search: the old proposal's figures go until the new ones come.
void FrmOptimize::ClearStale() {
    if (!m_pending) return;
    m_result = OptimizeResult{};
    ShowProposal(CalculatedCopy(m_state));
    ShowLibrary();
    ShowWorth();
}

// Without a proposal the columns stay empty rather than repeat the current values.
void FrmOptimize::ShowProposal(const AppState& after) {
    const bool shown = m_result.Status == OptimizeStatus::Optimal;
    auto cell = [shown](const std::string& text) { return shown ? QStr(text) : QString(); };
    for (int i = 1; i <= kNutrients; ++i)
        GrdNutrient->SetTextMatrix(i, kNutrientAfterCol, cell(FormatNumber(after.ResultTable[i][3], "##0.0") + "%"));
    GrdNutrient->SetTextMatrix(kNRRow, kNutrientAfterCol, cell(FormatNumber(after.RatioList[1], "#0.00")));
    GrdNutrient->SetTextMatrix(kDMBWRow, kNutrientAfterCol, cell(FormatNumber(after.RatioList[2], "#0.00") + "%"));
    GrdNutrient->SetTextMatrix(kCostRow, kNutrientAfterCol, cell(FormatSingle(static_cast<float>(after.RatioList[0]), "#####0.0")));
    for (size_t r = 1; r <= m_slots.size(); ++r)
        GrdFeed->SetTextMatrix(static_cast<int>(r), kFeedAfterCol,
                               cell(FormatSingle(after.KyuyoTable[m_slots[r - 1]].Value[Amount], "#0.00")));
}

void FrmOptimize::ShowMessage() {
    QString text = QStr(m_result.Message);
    for (const std::string& c : m_result.Conflicts) text += QStringLiteral("\n・") + QStr(c);
    TxtMessage->setPlainText(text);
}

void FrmOptimize::Apply() {
    if (m_pending) return; // the apply button is off then
    if (FromLibrary()) {
        if (!ApplyLibraryOptimum(m_state, m_result)) return; // the apply button is off then
    } else {
        ApplyOptimum(m_state, m_result);
    }
    m_main.Notifier().Recalculate({.feeds = true});
    accept();
}

bool FrmOptimize::FromLibrary() const { return ChkLibrary && ChkLibrary->isChecked(); }

// The library panel's height: the heads, the list, the worth grid.
double FrmOptimize::LibraryPartHeight() const {
    return kRowTwips + LibraryHeight(m_libraryRows) + 120 + GridHeight(m_worthRows) + 120;
}

// A ration of many feeds on a low screen (768 pixels) would put the buttons under its
// foot: the list and the worth grid show fewer lines, the worth grid's first.
void FrmOptimize::FitRows() {
    m_libraryRows = kLibraryRows;
    m_worthRows = kWorthRows;
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!on) return;
    const int frame = isVisible() ? frameGeometry().height() - height() : 0; // the title bar
    const double room = (on->availableGeometry().height() - frame) * TwipsPerPixelY();
    while (m_below + LibraryPartHeight() + kButtonHeight + kMargin > room) {
        if (m_worthRows > kFewestWorthRows && m_worthRows >= m_libraryRows) --m_worthRows;
        else if (m_libraryRows > kFewestLibraryRows) --m_libraryRows;
        else if (m_worthRows > kFewestWorthRows) --m_worthRows;
        else break;
    }
}

// The window's lower part: the library panel while the option is on, then the buttons.
void FrmOptimize::Arrange() {
    double buttons = m_below;
    const bool on = FromLibrary();
    if (ScrLibrary) {
        LblLibrary->setVisible(on);
        ScrLibrary->setVisible(on);
        if (GrdWorth) GrdWorth->setVisible(on);
        if (on) {
            FitRows();
            PlaceTwips(ScrLibrary, kMargin, m_below + kRowTwips, kLibraryWidth, LibraryHeight(m_libraryRows));
            PlaceWorth();
            buttons += LibraryPartHeight();
        }
    }
    PlaceTwips(ChkLibrary, kMargin, buttons, 3000, kButtonHeight);
    PlaceTwips(CmdApply, m_width - kMargin - 2 * kButtonWidth - 120, buttons, kButtonWidth, kButtonHeight);
    PlaceTwips(CmdCancel, m_width - kMargin - kButtonWidth, buttons, kButtonWidth, kButtonHeight);
    setFixedSize(PxX(m_width), PxY(buttons + kButtonHeight + kMargin));
    // Grown, the window is kept on the screen: up by what its foot would hide.
    if (isVisible() && screen()) {
        const QRect room = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        if (frame.bottom() > room.bottom()) move(x(), std::max(room.top(), y() - (frame.bottom() - room.bottom())));
    }
}

void FrmOptimize::CreateLibraryPanel() {
    LblLibrary = new QLabel(QStringLiteral("飼料リストの候補 (外すと使いません)"), this);
    LblLibrary->setObjectName(QStringLiteral("LblLibrary"));
    PlaceTwips(LblLibrary, kMargin, m_below, kMinLeft, kRowTwips);
    // Heads over the list's columns; they go with the list's label.
    const struct { const char* name; const char* text; double left, width; } heads[] = {
        {"LblLibMin", "最小kg", kMinLeft, kBoundWidth}, {"LblLibMax", "最大kg", kMaxLeft, kBoundWidth}, {"LblLibPick", "提案", kPickLeft, kPickWidth - 120}};
    for (const auto& h : heads) {
        auto* l = new QLabel(QString::fromUtf8(h.text), LblLibrary->parentWidget());
        l->setObjectName(QString::fromLatin1(h.name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceTwips(l, kMargin + h.left, m_below, h.width, kRowTwips);
        l->show(); // made while the option is being turned on
        connect(ChkLibrary, &QCheckBox::toggled, l, &QWidget::setVisible);
    }
    ScrLibrary = new QScrollArea(this);
    ScrLibrary->setObjectName(QStringLiteral("ScrLibrary"));
    ScrLibrary->setAccessibleName(QStringLiteral("飼料リストの候補"));
    ScrLibrary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PlaceTwips(ScrLibrary, kMargin, m_below + kRowTwips, kLibraryWidth, LibraryHeight(m_libraryRows));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("LibraryList"));
    const std::vector<int> codes = LibraryCandidates(m_state);
    double y = 0;
    for (int code : codes) {
        Candidate c;
        c.Code = code;
        const QString feed = QStr(WorthFeedLabel(0, code, RTrimCtl(m_state.FoodTable[code].FoodName)));
        c.Use = new QCheckBox(QStr(FormatNumber(code, "000") + " " + RTrimCtl(m_state.FoodTable[code].FoodName)), list);
        c.Use->setObjectName(QStringLiteral("ChkUse(%1)").arg(code));
        c.Use->setAccessibleName(feed + QStringLiteral(" を使う"));
        c.Use->setChecked(true);
        PlaceTwips(c.Use, 60, y, kUseWidth, kRowTwips);
        connect(c.Use, &QCheckBox::toggled, this, &FrmOptimize::Solve);
        auto box = [&](const char* name, const QString& spoken, double left) {
            TextBox* b = NewBoundBox(list, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(code), feed + spoken);
            PlaceTwips(b, left, y, kBoundWidth, kRowTwips);
            connect(b, &QLineEdit::textChanged, this, &FrmOptimize::Solve);
            return b;
        };
        c.Min = box("TxtLibMin", QStringLiteral(" 最小 kg"), kMinLeft);
        c.Max = box("TxtLibMax", QStringLiteral(" 最大 kg"), kMaxLeft);
        c.Proposal = new QLabel(list);
        c.Proposal->setObjectName(QStringLiteral("LblPick(%1)").arg(code));
        c.Proposal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceTwips(c.Proposal, kPickLeft, y, kPickWidth - 120, kRowTwips);
        m_candidates.push_back(c);
        y += kRowTwips;
    }
    if (codes.empty()) {
        auto* none = new QLabel(QStringLiteral("飼料リストに価格のある飼料がありません。"), list);
        none->setObjectName(QStringLiteral("LblNoCandidate"));
        PlaceTwips(none, 60, 0, kUseWidth + kPickWidth, kRowTwips);
        y = kRowTwips;
    }
    list->setFixedSize(PxX(kLibraryWidth - 400), PxY(y));
    ScrLibrary->setWidget(list);
    // The tab order runs through the candidates before the buttons.
    QWidget* prev = ChkLibrary;
    for (const Candidate& c : m_candidates)
        for (QWidget* w : {static_cast<QWidget*>(c.Use), static_cast<QWidget*>(c.Min), static_cast<QWidget*>(c.Max)}) {
            setTabOrder(prev, w);
            prev = w;
        }
}

LibraryOptions FrmOptimize::Options() const {
    LibraryOptions o;
    for (const Candidate& c : m_candidates) {
        if (!c.Use->isChecked()) o.Exclude.push_back(c.Code);
        if (const auto lo = BoxBound(c.Min)) o.Min[c.Code] = *lo;
        if (const auto hi = BoxBound(c.Max)) o.Max[c.Code] = *hi;
    }
    return o;
}

// Each pick shows the slot it goes to and its amount.
void FrmOptimize::ShowLibrary() {
    const bool shown = m_result.Status == OptimizeStatus::Optimal;
    const std::vector<int> free = FreeSlots(m_state);
    for (const Candidate& c : m_candidates) {
        QString text;
        for (size_t i = 0; shown && i < m_result.Picks.size(); ++i) {
            if (m_result.Picks[i].Code != c.Code) continue;
            const std::string slot = i < free.size() ? KyuyoNumberText(free[i]) : std::string("--");
            text = QStr(slot + " に " + FormatNumber(m_result.Picks[i].Amount, "#0.00") + "kg");
        }
        c.Proposal->setText(text);
        c.Proposal->setAccessibleName(text.isEmpty() ? QStringLiteral("提案なし") : QStringLiteral("提案 ") + text);
    }
}

// As tall as its lines, up to the rows there is room for; more scroll.
void FrmOptimize::PlaceWorth() {
    if (!GrdWorth) return;
    const double width = m_width - 2 * kMargin;
    GrdWorth->SetSizeTwips(width, GridHeight(std::min(GrdWorth->Rows(), m_worthRows)));
    GrdWorth->move(PxX(kMargin), PxY(m_below + kRowTwips + LibraryHeight(m_libraryRows) + 120));
}

// The grid is made afresh for each proposal: its rows are as many as the proposal's lines.
void FrmOptimize::ShowWorth() {
    std::vector<std::pair<QString, QString>> lines;
    if (m_result.Status == OptimizeStatus::Optimal) {
        for (const BindingBound& b : m_result.Binding) lines.emplace_back(QStringLiteral("効いている条件"), QStr(BindingText(b)));
        for (const PriceRange& p : m_result.PriceRanges)
            lines.emplace_back(QStringLiteral("価格の範囲 円/kg"),
                               QStr(WorthFeedLabel(p.Slot, p.Code, RTrimCtl(p.Name)) + ": " + PriceRangeText(p)));
        for (const EntryPrice& e : m_result.EntryPrices)
            lines.emplace_back(QStringLiteral("入る価格 円/kg"),
                               QStr(WorthFeedLabel(e.Slot, e.Code, RTrimCtl(e.Name)) + ": " + EntryPriceText(e)));
    }
    const double width = m_width - 2 * kMargin;
    const double widths[] = {kWorthHeadWidth, width - kWorthHeadWidth - 3 * TwipsPerPixelX() - kScrollBarTwips};
    static const char* const heads[] = {"種類", "内容"};
    const int rows = static_cast<int>(lines.size()) + 1;
    delete GrdWorth;
    GrdWorth = MakeGrid(this, "GrdWorth", QStringLiteral("提案の条件と価格の値打ち"), rows, widths, heads, 2);
    for (int r = 1; r < rows; ++r) {
        GrdWorth->SetTextMatrix(r, 0, lines[r - 1].first);
        GrdWorth->SetTextMatrix(r, 1, lines[r - 1].second);
    }
    GrdWorth->SetVerticalScrollBar(true);
    PlaceWorth();
    GrdWorth->setVisible(FromLibrary());
    if (ScrLibrary) setTabOrder(m_candidates.empty() ? static_cast<QWidget*>(ChkLibrary) : m_candidates.back().Max, GrdWorth);
}

} // namespace zkt
