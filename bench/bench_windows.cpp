// SPDX-License-Identifier: MIT
// zkt_bench_windows [rounds [edit|select|picker|book|preview|leastcost]]; ZKT_BENCH_CALLS sets the
// calls per round (fewer under callgrind). The program's windows against bare Qt widgets
// doing the same visible work, in alternating rounds, offscreen:
//  - a committed amount edit on the main window with the auxiliary table, the graph and
//    the clip window open, typed as a user types it, against writing as many cell texts
//    into bare labels; both painted;
//  - opening the feed selection dialog, the feed picker and the design book with 300 lines
//    each, against a bare list of 300 lines in a bare dialog; each shown, painted, closed;
//  - the result printout laid out on the preview, against the same text items drawn on a
//    bare page image shown in a bare dialog;
//  - the least-cost dialog choosing from a 300-feed library with 20 bounds, from the click
//    on its option (the first, which builds the candidate list) and from a candidate's
//    minimum typed, to the proposal painted, against the same solve alone; with room for
//    every feed (the linear problem) and with two free slots (the search decides).
// Each measurement checks that it did what it says (the amount stored, the window painted)
// and fails the run otherwise (exit status 1); status 2: a target missed.
#include "bench/Alternate.h"
#include "bench/BenchData.h"
#include "calc/CalcRation.h"
#include "calc/Optimize.h"
#include "calc/ResultText.h"
#include "files/FoodFile.h"
#include "files/SettingsFile.h"
#include "state/FoodTable.h"
#include "print/FrmPreview.h"
#include "print/Printouts.h"
#include "print/RecordingTarget.h"
#include "ui/dialogs/FrmFoodSelect.h"
#include "ui/dialogs/FrmKyuyo.h"
#include "ui/dialogs/FrmOptimize.h"
#include "ui/dialogs/FrmSekkei.h"
#include "ui/main/FrmMain.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Program.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace zkt;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "zkt_bench_windows: %s\n", what);
    std::exit(1);
}

// Counts the paints a window and its children receive, so each measurement can check that
// what it timed was really drawn.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    void Watch(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Runs `open` (which makes a window and shows it), lets the event loop paint it, closes
// and deletes it; fails when nothing was painted.
[[gnu::noinline]] void OpenPaintClose(const std::function<QDialog*()>& open) {
    std::unique_ptr<QDialog> d(open());
    PaintCounter counter;
    counter.Watch(d.get());
    QCoreApplication::processEvents();
    if (counter.paints == 0) Fail("a window was not painted");
    d->reject();
}

// The program directory of a user after some use: 300 feeds, 300 designs.
struct Program {
    Program() {
        state.Settings = FirstRunSettings(StdStr(dir.path()));
        if (WriteFoodFile(state.Settings.FoodFile, bench::Library()) != FileStatus::Ok ||
            bench::MakeFullSekkeiFile(state.Settings.SekkeiFile) != FileStatus::Ok)
            Fail("cannot write the library or the design file");
        frm = std::make_unique<FrmMain>(state, dir.path());
        frm->Load();
        const AppState ration = bench::FullRation();
        state.Cow = ration.Cow;
        state.KyuyoTable = ration.KyuyoTable;
        state.CostTable = ration.CostTable;
        state.ShowNR = true;
        CalcRation(state);
        frm->ShowCowStates();
        frm->ShowKyuyo();
        frm->ShowResult();
        QCoreApplication::processEvents();
    }
    QAction* Action(const char* name) const {
        auto* a = frm->findChild<QAction*>(QString::fromLatin1(name));
        if (!a) Fail("no such menu item");
        return a;
    }
    QTemporaryDir dir;
    AppState state;
    std::unique_ptr<FrmMain> frm;
};

// --- The edit round trip ---------------------------------------------------------------

// Slot 3: the third row of the left fed-feed grid, its amount column.
constexpr int kSlot = 3, kRow = 2, kAmountCol = 2;
const char* const kAmounts[2] = {"2.5", "3.25"};

struct EditOnMainWindow {
    explicit EditOnMainWindow(Program& p) : p(p) {
        for (const char* view : {"MnuHojo", "MnuGraph", "MnuClip"}) p.Action(view)->trigger();
        QTest::qWait(50); // the last view opened becomes active; then the user goes back
        p.frm->activateWindow();
        // isActiveWindow counts a tool window of the main window as the main window's own.
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == p.frm.get(); }))
            Fail("the main window did not become active");
        grid = p.frm->findChild<Grid*>(QStringLiteral("grdKyuyo(1)"));
        if (!grid) Fail("no fed-feed grid");
        grid->setFocus();
        grid->SetCell(kRow, kAmountCol);
        if (QApplication::focusWidget() != grid) {
            std::fprintf(stderr, "focus %s active %s\n", QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "-", QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "-");
            Fail("the fed-feed grid has not got the focus");
        }
        for (const char* view : {"FrmHojohyouZKT", "FrmGraph", "FrmClip"}) {
            auto* w = p.frm->findChild<QWidget*>(QString::fromLatin1(view));
            if (!w || !w->isVisible()) Fail("a view did not open");
            counter.Watch(w);
        }
        counter.Watch(p.frm.get());
    }
    // The digits a user types on the amount cell: the first opens the editor. Each key is
    // handled and painted, as when typed.
    void Type() {
        amount = kAmounts[n++ % 2];
        for (const char* c = amount; *c; ++c) QTest::keyClick(static_cast<QWidget*>(nullptr), *c);
    }
    // Enter commits: the main window recalculates and shows, then the event loop paints.
    [[gnu::noinline]] void Commit() {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (p.state.KyuyoTable[kSlot].Value[Amount] != std::strtof(amount, nullptr)) Fail("the edit was not stored");
        if (QApplication::focusWidget() != grid) Fail("the editor did not close");
    }
    void TypeAndCommit() {
        Type();
        Commit();
    }
    Program& p;
    Grid* grid = nullptr;
    PaintCounter counter;
    int n = 0;
    const char* amount = nullptr;
};

// As many labels as the edit rewrites cells: the result grids, the fed-feed grids' names
// and amounts, the auxiliary table and the graph's eight bars, in windows of their own.
struct EditOnBareWidgets {
    explicit EditOnBareWidgets(Program& p) {
        AppState s = p.state;
        for (int k = 0; k < 2; ++k) {
            s.KyuyoTable[kSlot].Value[Amount] = std::strtof(kAmounts[k], nullptr);
            CalcRation(s);
            for (int r = 1; r <= kNutrients; ++r)
                for (int c = 1; c <= 4; ++c) texts[k] << QStr(ResultCellText(s, r, c));
            for (int r = 0; r < 7; ++r) texts[k] << QStr(Result2CellText(s, r));
            for (int n = 1; n <= kSlots; ++n) texts[k] << QStr(KyuyoNameText(s, n)) << QStr(KyuyoAmountText(s, n));
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 3; ++c) texts[k] << QStr(HojoCellText(s, r, c));
            for (int i = 1; i <= kNutrients; ++i) texts[k] << QString::number(s.ResultTable[i][3], 'f', 1);
        }
        const int counts[3] = {32 + 7 + 40, 12, 8};
        for (int w = 0; w < 3; ++w) {
            windows[w] = std::make_unique<QMainWindow>();
            auto* client = new QWidget;
            windows[w]->setCentralWidget(client);
            windows[w]->setFont(ToolkitFont(kGothic, 9));
            for (int i = 0; i < counts[w]; ++i) {
                auto* l = new QLabel(client);
                l->setGeometry(i / 20 * 100, i % 20 * 17, 98, 16);
                labels.push_back(l);
            }
            windows[w]->resize(labels.size() > 80 ? 420 : 320, 360);
            windows[w]->show();
            counter.Watch(windows[w].get());
        }
        clip = std::make_unique<QMainWindow>();
        clip->resize(560, 400);
        clip->show();
        QCoreApplication::processEvents();
    }
    [[gnu::noinline]] void operator()() {
        const QStringList& t = texts[n++ % 2];
        for (int i = 0; i < labels.size(); ++i) labels[i]->setText(t[i]);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<QMainWindow> windows[3], clip;
    QList<QLabel*> labels;
    QStringList texts[2];
    PaintCounter counter;
    int n = 0;
};

// --- 300-line windows -----------------------------------------------------------------

QDialog* BareList(QWidget* parent, const QStringList& lines, QSize size) {
    auto* d = new QDialog(parent);
    d->setFont(ToolkitFont(kGothic, 9));
    auto* list = new QListWidget(d);
    list->setUniformItemSizes(true); // as the program's lists: the floor is the cheapest list
    list->addItems(lines);
    d->resize(size);
    list->setGeometry(d->rect());
    d->show();
    return d;
}

QStringList FeedLines() {
    QStringList lines;
    for (int code = 1; code <= kFoods; ++code)
        lines << QStringLiteral("%1 ").arg(code, 3, 10, QLatin1Char('0')) + QStr(FoodOfCode(bench::Library(), code).FoodName);
    return lines;
}

// --- The preview ----------------------------------------------------------------------

// The printout's text items drawn one under the other on a white page the size of the
// preview's, in its body font, and the page shown in a bare dialog.
class BarePage final : public QWidget {
public:
    BarePage(QWidget* parent, QSize size, const QStringList& items) : QWidget(parent), m_image(size, QImage::Format_RGB32) {
        QPainter p(&m_image);
        p.fillRect(m_image.rect(), Qt::white);
        p.setPen(Qt::black);
        p.setFont(ToolkitFont(kGothic, kPreviewBodySize * 0.6));
        const double step = p.fontMetrics().lineSpacing();
        for (int i = 0; i < items.size(); ++i) p.drawText(QPointF(8 + i % 3 * 120, 20 + i / 3 * step), items[i]);
        setGeometry(QRect(QPoint(6, 6), size));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    QImage m_image;
};

QStringList PrintedItems(AppState& s) {
    RecordingTarget page;
    PrintResult(s, page, kPreviewTitleSize, kPreviewBodySize);
    QStringList items;
    for (const auto& line : page.Lines())
        for (const auto& item : line.Items) items << item.Text;
    return items;
}

// --- Least cost from the library ------------------------------------------------------

// Twenty bounds typed into the dialog: the default twelve, upper ones on CP, DCP, DE and
// ME, NR's two, and the first two slots' maximums.
constexpr struct {
    const char* box;
    const char* text;
} kTypedBounds[] = {{"TxtUpper(2)", "250"}, {"TxtUpper(3)", "250"}, {"TxtUpper(5)", "250"},
                    {"TxtUpper(6)", "250"}, {"TxtFeedMax(1)", "8"},  {"TxtFeedMax(2)", "8"}};
// The candidate whose minimum the edit types, and the minimum.
constexpr int kMinimumCode = 7;

OptimizeBounds TypedBounds(const AppState& s) {
    OptimizeBounds b = DefaultOptimizeBounds();
    for (int i : {CP, DCP, DE, ME}) b.Upper[i] = 250;
    for (int n = 1; n <= kSlots; ++n)
        if (s.KyuyoTable[n].HasFeed()) b.FeedMin[n] = 0;
    b.FeedMax[1] = b.FeedMax[2] = 8;
    b.LimitNR = true;
    return b;
}

// Types a box's text as a user does: all selected, then the text (or Backspace for none).
void TypeInto(TextBox* box, const char* text) {
    box->setFocus();
    box->selectAll();
    if (!*text) QTest::keyClick(box, Qt::Key_Backspace);
    for (const char* c = text; *c; ++c) QTest::keyClick(box, *c);
}

struct LeastCostDialog {
    LeastCostDialog(Program& p, int fedSlots) : p(p) {
        const AppState ration = bench::LibraryRation(fedSlots);
        p.state.Cow = ration.Cow;
        p.state.KyuyoTable = ration.KyuyoTable;
        p.state.CostTable = ration.CostTable;
        p.state.FoodTable = ration.FoodTable;
        CalcRation(p.state);
        bounds = TypedBounds(p.state);
        withMinimum.Min[kMinimumCode] = 1;
        const OptimizeResult r = OptimizeFromLibrary(p.state, bounds, {});
        if (r.Status != OptimizeStatus::Optimal) Fail("the least-cost case has no proposal");
        picks = static_cast<int>(r.Picks.size());
        effortOut = r.EffortOut;
    }
    // A fresh dialog with the bounds typed and NR ticked, shown and painted.
    void Open() {
        d = std::make_unique<FrmOptimize>(p.state, *p.frm);
        d->show();
        for (const auto& b : kTypedBounds) TypeInto(Box(b.box), b.text);
        Check("ChkNR")->click();
        QCoreApplication::processEvents();
    }
    TextBox* Box(const char* name) const {
        auto* box = d->findChild<TextBox*>(QString::fromLatin1(name));
        if (!box) Fail("no such box in the least-cost dialog");
        return box;
    }
    QCheckBox* Check(const char* name) const {
        auto* c = d->findChild<QCheckBox*>(QString::fromLatin1(name));
        if (!c) Fail("no such check box in the least-cost dialog");
        return c;
    }
    // Does what changes the inputs, waits for the proposal, lets it be painted.
    void UntilPainted(const std::function<void()>& change) {
        QEventLoop loop;
        bool shown = false;
        QObject::connect(d.get(), &FrmOptimize::ProposalShown, &loop, [&] {
            shown = true;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        PaintCounter counter;
        change();
        counter.Watch(d.get()); // after the change: the candidate list may be new
        if (!shown) loop.exec();
        if (!shown) Fail("no proposal was shown");
        QCoreApplication::processEvents();
        if (counter.paints == 0) Fail("the proposal was not painted");
    }
    [[gnu::noinline]] void Tick() {
        UntilPainted([&] { Check("ChkLibrary")->click(); });
    }
    [[gnu::noinline]] void TypeMinimum() {
        const char* text = n++ % 2 ? "" : "1";
        UntilPainted([&] { TypeInto(Box("TxtLibMin(7)"), text); });
    }
    [[gnu::noinline]] void SolveAlone(bool minimum) {
        const OptimizeResult r = OptimizeFromLibrary(p.state, bounds, minimum ? withMinimum : LibraryOptions{});
        if (r.Status != OptimizeStatus::Optimal) Fail("the solve alone has no proposal");
    }
    Program& p;
    OptimizeBounds bounds;
    LibraryOptions withMinimum;
    std::unique_ptr<FrmOptimize> d;
    int picks = 0, n = 0;
    bool effortOut = false;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string only = argc > 2 ? argv[2] : ""; // one measurement alone, for a profiler
    auto wanted = [&](const char* name) { return only.empty() || only == name; };
    // Calls per round; fewer under a profiler.
    const char* callsSet = std::getenv("ZKT_BENCH_CALLS");
    auto calls = [&](int usual) { return callsSet ? std::max(1, std::atoi(callsSet)) : usual; };
    QApplication app(argc, argv);
    SetUpApplication(app);
    Program p;

    std::printf("platform %s, %d rounds, medians per call\n", qgetenv("QT_QPA_PLATFORM").constData(), rounds);
    bench::ReportHead();
    bool met = true;
    if (wanted("edit")) {
        EditOnBareWidgets bare(p); // first: the windows it shows would take the focus away
        EditOnMainWindow edit(p);
        const bench::Pair r = bench::Alternate(std::ref(bare), {[&] { edit.Commit(); }, [&] { edit.Type(); }}, rounds, calls(200));
        if (edit.counter.paints == 0 || bare.counter.paints == 0) Fail("the edit was not painted");
        met &= bench::Report("amount edit, Enter to painted", r, 0, 1000);
        const bench::Pair typed = bench::Alternate(std::ref(bare), [&] { edit.TypeAndCommit(); }, rounds, calls(200));
        bench::Report("  the same with its keys typed", typed, 0);
        for (const char* view : {"MnuHojo", "MnuGraph", "MnuClip"}) p.Action(view)->trigger();
        QCoreApplication::processEvents();
    }
    // A window of 300 lines against a bare list of the same lines in a bare dialog of the
    // window's size, each opened, painted and closed.
    auto listWindow = [&](const char* what, const QStringList& lines, const std::function<QDialog*()>& make) {
        const QSize size = std::unique_ptr<QDialog>(make())->size();
        const bench::Pair r = bench::Alternate([&] { OpenPaintClose([&] { return BareList(p.frm.get(), lines, size); }); },
                                               [&] {
                                                   OpenPaintClose([&] {
                                                       QDialog* d = make();
                                                       d->show();
                                                       return d;
                                                   });
                                               },
                                               rounds, calls(10));
        met &= bench::Report(what, r, 1.5);
    };
    p.state.KyuyoNo = kSlot;
    if (wanted("select"))
        listWindow("feed selection, 300 lines", FeedLines(), [&] { return new FrmFoodSelect(p.state, *p.frm); });
    if (wanted("picker")) listWindow("feed picker, 300 lines", FeedLines(), [&] { return new FrmKyuyo(p.state, p.frm.get()); });
    if (wanted("book")) {
        SekkeiTitles titles;
        if (ReadSekkeiTitles(p.state, titles) != FileStatus::Ok) Fail("cannot read the design titles");
        QStringList lines;
        for (int n = 1; n <= kDesigns; ++n) lines << QStringLiteral("%1 ").arg(n, 3, 10, QLatin1Char('0')) + QStr(titles[n]);
        int topIndex = 0;
        listWindow("design book, 300 lines", lines, [&] { return new FrmSekkei(p.state, *p.frm, topIndex); });
    }
    if (wanted("preview")) {
        const QStringList items = PrintedItems(p.state);
        QSize dialogSize, pageSize;
        {
            FrmPreview probe(p.state, PrintKind::Result, p.frm.get());
            dialogSize = probe.size();
            pageSize = probe.findChild<QWidget*>(QStringLiteral("PicPreview"))->size();
        }
        const bench::Pair r = bench::Alternate(
            [&] {
                OpenPaintClose([&] {
                    auto* d = new QDialog(p.frm.get());
                    d->resize(dialogSize);
                    new BarePage(d, pageSize, items);
                    d->show();
                    return d;
                });
            },
            [&] {
                OpenPaintClose([&] {
                    auto* d = new FrmPreview(p.state, PrintKind::Result, p.frm.get());
                    d->show();
                    return d;
                });
            },
            rounds, calls(10));
        met &= bench::Report(QStringLiteral("result preview, %1 text items").arg(items.size()).toStdString(), r, 2);
    }
    // Last: it puts its own ration and library into the state.
    if (wanted("leastcost")) {
        for (const int fedSlots : {2, 18}) {
            const std::string kind = fedSlots == 2 ? "linear" : "mixed-integer";
            LeastCostDialog lc(p, fedSlots);
            const bench::Pair tick = bench::Alternate([&] { lc.SolveAlone(false); },
                                                     bench::Timed([&] { lc.Tick(); }, [&] { lc.Open(); }), rounds, calls(3));
            met &= bench::Report("least-cost tick, " + kind, tick, 2);
            lc.Open();
            lc.Tick();
            int k = 0;
            const bench::Pair typed = bench::Alternate([&] { lc.SolveAlone(k++ % 2 == 0); }, [&] { lc.TypeMinimum(); }, rounds, calls(6));
            met &= bench::Report("least-cost minimum, " + kind, typed, 2);
            if (fedSlots == 2) met &= bench::Report("  solve alone, linear", {tick.floor, tick.floor}, 0, 50000);
            std::printf("  %s: %d library feeds picked%s\n", kind.c_str(), lc.picks, lc.effortOut ? ", search stopped" : "");
            lc.d.reset();
        }
    }
    return met ? 0 : 2;
}
