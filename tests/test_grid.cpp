// SPDX-License-Identifier: MIT
// The grid's scrolling, selection and events, what assistive tools read of them, and the
// editor in place over its cells.
#include "tests/support/GuiTest.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

using namespace zkt;
using namespace zkt::test;

namespace {

// A header row and 19 rows, of which 10 fit: the shape of the price and clip grids.
struct ScrollingGrid {
    // Arguments are rows, columns, fixed rows and fixed columns, so row 0 and column 0 are fixed
    // and the scrolling rows are 1 to 19.
    Grid g{20, 3, 1, 1};
    ScrollingGrid() {
        for (int r = 0; r < 20; ++r) g.SetRowHeight(r, 240);
        for (int c = 0; c < 3; ++c) g.SetColWidth(c, 900);
        g.SetVerticalScrollBar(true);
        // Fifteen twips make a pixel here, and a grid line is one pixel wide. The width is three
        // columns of 60 pixels, four lines and the scroll bar; the height is eleven rows of 16
        // pixels and twelve lines, 188 in all. The header and ten rows then fit exactly, and the
        // top row numbers expected below depend on that.
        g.SetSizeTwips(2700 + 4 * 15 + VScrollBarWidth() * 15, 11 * 240 + 12 * 15);
        for (int r = 0; r < 20; ++r) g.SetTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
        g.show();
        g.setFocus();
    }
};

QAccessibleInterface* CellOf(Grid& g, int row, int col) {
    // Rows and columns are counted as the grid counts them, fixed ones included, so row 0 is the
    // header. Qt's accessibility code keeps the interfaces, so the caller must not delete what it
    // gets.
    return QAccessible::queryAccessibleInterface(&g)->tableInterface()->cellAt(row, col);
}

// Draws the whole grid into an image of its own size, so that the widget coordinates of CellRect
// are also image coordinates, and samples the middle of the cell. The cell must be empty and in
// view: a text could put a letter under the sampled point.
QColor Pixel(Grid& g, int row, int col) {
    QImage img(g.size(), QImage::Format_RGB32);
    g.render(&img);
    return img.pixelColor(g.CellRect(row, col).center());
}

} // namespace

TEST(GridScroll, FirstVisibleRowStaysWhereTheRowsFillTheGrid) {
    ScrollingGrid s;
    Grid& g = s.g;
    ASSERT_TRUE(g.VerticalScrollBarShown());
    EXPECT_EQ(g.TopRow(), 1);
    EXPECT_EQ(g.MaxTopRow(), 10) << "rows 10 to 19 fill the ten places";
    // A top row past the limit is pulled back to it: with 20 rows and ten places the last useful
    // top row is 20 - 10 = 10.
    g.SetTopRow(15);
    EXPECT_EQ(g.TopRow(), 10);
    g.SetTopRow(0);
    EXPECT_EQ(g.TopRow(), 1) << "the fixed row never scrolls";

    // The scroll bar and the wheel move the rows; the header stays.
    auto* bar = Child<QScrollBar>(&g, "VScroll");
    // The bar counts from zero and leaves out the fixed row, so its value is the top row less one:
    // top rows 1 to 10 are values 0 to 9, and value 4 below gives row 5.
    EXPECT_EQ(bar->maximum(), 9);
    bar->setValue(4);
    EXPECT_EQ(g.TopRow(), 5);
    // One pixel of outer line, then 16 pixels of header and the line under it. With row 5 on top,
    // the ten places hold rows 5 to 14, so row 4 is hidden and row 14 is the last one shown.
    EXPECT_EQ(g.CellRect(5, 1).top(), 1 + 17) << "the first visible row right under the header";
    EXPECT_EQ(g.CellRect(0, 1).top(), 1);
    EXPECT_FALSE(g.CellVisible(4, 1));
    EXPECT_TRUE(g.CellVisible(14, 1));
    int row = -1, col = -1;
    ASSERT_TRUE(g.CellAt(g.CellRect(7, 2).center(), row, col));
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 2);
    // An angle of -120 is one notch of the wheel downwards. It moves the grid three rows, from top
    // row 5 to 8, and the bar has to follow to 7.
    QWheelEvent down(QPointF(10, 40), g.mapToGlobal(QPointF(10, 40)), {}, QPoint(0, -120), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&g, &down);
    EXPECT_EQ(g.TopRow(), 8);
    EXPECT_EQ(bar->value(), 7);

    // The cells end at the scroll bar, and the last column reaches it.
    EXPECT_LT(g.Inside().right(), bar->geometry().left());
    EXPECT_EQ(g.CellRect(8, 2).right(), g.Inside().right());
}

TEST(GridScroll, KeysBringTheCurrentCellIntoView) {
    ScrollingGrid s;
    Grid& g = s.g;
    g.SetCell(1, 1);
    // Ten steps from row 1 end at row 11, one past the view of rows 1 to 10. The grid scrolls no
    // further than it must: top row 2 shows rows 2 to 11.
    for (int i = 0; i < 10; ++i) QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 11);
    EXPECT_EQ(g.TopRow(), 2) << "row 11 shows as the last row";
    EXPECT_TRUE(g.Inside().contains(g.CellRect(11, 1)));
    // A full page from row 11 would run past the end, so the current cell stops at row 19 and the
    // top row at its limit of 10.
    QTest::keyClick(&g, Qt::Key_PageDown);
    EXPECT_EQ(g.Row(), 19);
    EXPECT_EQ(g.TopRow(), 10);
    // Ten steps up from row 19 end at row 9, one above the top row 10, so the view moves by that
    // one row.
    for (int i = 0; i < 10; ++i) QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 9);
    EXPECT_EQ(g.TopRow(), 9);
    // Code that sets the current cell leaves the scrolling to the caller.
    g.SetCell(19, 1);
    EXPECT_EQ(g.TopRow(), 9);
}

TEST(GridScroll, AssistiveToolsFindTheCellsWhereTheyAreShown) {
    ScrollingGrid s;
    Grid& g = s.g;
    // Row 12 is out of view when it is made current. The top row set next brings rows 6 to 15 into
    // view, which leaves row 12 shown and row 3 scrolled away above.
    g.SetCell(12, 1);
    g.SetTopRow(6);
    QAccessibleInterface* shown = CellOf(g, 12, 1);
    QAccessibleInterface* gone = CellOf(g, 3, 1);
    // CellRect is in the grid's own coordinates while assistive tools expect screen coordinates,
    // hence the mapping of the corner; the size stays as it is.
    EXPECT_EQ(shown->rect(), QRect(g.mapToGlobal(g.CellRect(12, 1).topLeft()), g.CellRect(12, 1).size()));
    EXPECT_FALSE(shown->state().offscreen);
    EXPECT_TRUE(gone->state().offscreen);
    EXPECT_TRUE(gone->rect().isEmpty());
    EXPECT_EQ(gone->text(QAccessible::Name), QStringLiteral("r3")) << "its text is still there to read";
    const QPoint at = shown->rect().center();
    // This compares pointers, so the grid has to hand out the same interface object for a cell
    // whether it is asked by row and column or by a point on the screen.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&g)->childAt(at.x(), at.y()), shown);
    EXPECT_EQ(CellOf(g, 0, 1)->rect().top(), g.mapToGlobal(QPoint(0, 1)).y()) << "the header stays on top";
}

TEST(GridSelection, ShiftKeysAndDragsStretchItAndHighlightShowsIt) {
    // No row or column is fixed, so cell (0, 0) can be selected too. The cells are left without
    // text because their colours are sampled further down.
    Grid g(5, 4, 0, 0);
    for (int c = 0; c < 4; ++c) g.SetColWidth(c, 600);
    g.SetSizeTwips(2500, 1400);
    g.show();
    g.setFocus();
    std::vector<int> changes;
    QObject::connect(&g, &Grid::SelectionChanged, [&](int i) { changes.push_back(i); });
    g.SetIndex(2);
    g.SetCell(1, 1);
    // Shift with an arrow moves the far end of the selection and leaves the current cell as its
    // anchor. From (1, 1), Down and Right take the end to (2, 2), a block of two by two, which is
    // the count of 4 that assistive tools read.
    QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&g, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ((std::vector<int>{g.SelStartRow(), g.SelEndRow(), g.SelStartCol(), g.SelEndCol()}),
              (std::vector<int>{1, 2, 1, 2}));
    // Three signals, each with the grid's index: one for SetCell and one for each shifted key.
    EXPECT_EQ(changes, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&g)->tableInterface()->selectedCellCount(), 4);
    EXPECT_TRUE(CellOf(g, 2, 2)->state().selected);
    EXPECT_FALSE(CellOf(g, 3, 3)->state().selected);

    const QPalette& pal = g.palette();
    // Highlight changes how the selection is painted, not what is selected. While it is on, the
    // current cell is coloured like the rest of the block; once it is off, a selected cell has the
    // plain background again.
    g.SetHighlight(true);
    EXPECT_EQ(Pixel(g, 2, 2), pal.color(QPalette::Highlight));
    EXPECT_EQ(Pixel(g, 1, 1), pal.color(QPalette::Highlight));
    EXPECT_EQ(Pixel(g, 3, 3), pal.color(QPalette::Base));
    g.SetHighlight(false);
    EXPECT_EQ(Pixel(g, 2, 2), pal.color(QPalette::Base));

    // A selection made upwards is reported from its top; a new current cell ends it.
    g.SetSelectionEnd(0, 0);
    EXPECT_EQ((std::vector<int>{g.SelStartRow(), g.SelEndRow(), g.SelStartCol(), g.SelEndCol()}),
              (std::vector<int>{0, 1, 0, 1}));
    g.SetCell(3, 3);
    EXPECT_EQ((std::vector<int>{g.SelStartRow(), g.SelEndRow(), g.SelStartCol(), g.SelEndCol()}),
              (std::vector<int>{3, 3, 3, 3}));

    // A drag from one cell to another.
    QTest::mousePress(&g, Qt::LeftButton, {}, g.CellRect(0, 0).center());
    // The move is built by hand so that it names no button as its cause but reports the left one
    // as held, which is how a drag differs from a plain move.
    QMouseEvent move(QEvent::MouseMove, g.CellRect(2, 3).center(), g.mapToGlobal(g.CellRect(2, 3).center()),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&g, &move);
    QTest::mouseRelease(&g, Qt::LeftButton, {}, g.CellRect(2, 3).center());
    EXPECT_EQ((std::vector<int>{g.Row(), g.Col(), g.SelEndRow(), g.SelEndCol()}), (std::vector<int>{0, 0, 2, 3}));
    // Draws the selection back to the current cell: its end row goes from 2 to 0, the row where
    // the drag began.
    g.ReduceSelection();
    EXPECT_EQ(g.SelEndRow(), 0);
}

namespace {

// A window that records the keys its grid lets through.
class Parent final : public QWidget {
public:
    std::vector<int> keys;

protected:
    // Qt offers a key event to the parent when the focused child ignores it, so a key noted here
    // is one that the child neither used nor took. The base class is not called, and the key ends
    // here.
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

} // namespace

TEST(GridEvents, KeyHooksSeeTheKeysAndMayTakeThem) {
    Parent window;
    auto* g = new Grid(5, 3, 0, 0, &window);
    g->SetIndex(2);
    g->SetSizeTwips(2000, 1400);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the test stops here if
    // the window system does not activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    g->setFocus();
    ASSERT_TRUE(g->hasFocus());

    std::vector<std::pair<int, int>> downs, ups, chars;
    bool blockDown = false, eatDigits = false;
    // Each noted with the index of the grid it came to.
    g->SetKeyDownHook([&](int key, Qt::KeyboardModifiers) {
        downs.emplace_back(g->Index(), key);
        return blockDown && key == Qt::Key_Down;
    });
    g->SetKeyUpHook([&](int key, Qt::KeyboardModifiers) {
        ups.emplace_back(g->Index(), key);
        return false;
    });
    g->SetKeyPressHook([&](int ch) {
        chars.emplace_back(g->Index(), ch);
        return eatDigits && ch >= '0' && ch <= '9';
    });

    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 1);
    blockDown = true;
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 1) << "a key taken does not move the cell";
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{2, Qt::Key_Down}, {2, Qt::Key_Down}}));
    // The release is reported for both clicks, also for the one whose press was taken.
    EXPECT_EQ(ups, downs);

    const struct {
        Qt::Key key;
        int code;
    } typed[] = {{Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Backspace, 8},
                 {Qt::Key_5, '5'},     {Qt::Key_Period, '.'}};
    // The list is emptied before each key, so the comparison also proves that a key yields exactly
    // one character. Both Enter keys give 13, and keys without a visible character give their
    // control codes.
    for (const auto& t : typed) {
        chars.clear();
        QTest::keyClick(g, t.key);
        EXPECT_EQ(chars, (std::vector<std::pair<int, int>>{{2, t.code}})) << t.key;
    }
    chars.clear();
    QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(chars.empty()) << "Ctrl combinations belong to the menus";

    // Keys nobody used go on to the window; a discarded character does not.
    window.keys.clear();
    eatDigits = true;
    QTest::keyClick(g, Qt::Key_7);
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_A}));
}

TEST(GridEvents, MouseDownAndDoubleClick) {
    // No fixed row but one fixed column, so column 0 serves below as the fixed cell to click on.
    Grid g(5, 3, 0, 1);
    g.SetIndex(1);
    for (int c = 0; c < 3; ++c) g.SetColWidth(c, 600);
    g.SetSizeTwips(2000, 1400);
    g.show();
    struct Down {
        int index;
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        QPoint at;
        int row, col; // the current cell the handler sees
    };
    std::vector<Down> downs;
    std::vector<int> dbl;
    // The current cell is read inside the handler, not after the click, so the record shows what
    // the grid had already done when it sent the signal.
    QObject::connect(&g, &Grid::MouseDown, [&](int i, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        downs.push_back({i, b, m, QPoint(x, y), g.Row(), g.Col()});
    });
    QObject::connect(&g, &Grid::DblClick, [&](int i) { dbl.push_back(i); });
    g.SetCell(1, 1);
    const QPoint at = g.CellRect(3, 2).center();
    QTest::mouseClick(&g, Qt::RightButton, Qt::ShiftModifier, at);
    // An assertion and not an expectation, since the lines below read the first element and must
    // not run on an empty list.
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].index, 1);
    EXPECT_EQ(downs[0].button, Qt::RightButton);
    EXPECT_EQ(downs[0].shift, Qt::ShiftModifier);
    EXPECT_EQ(downs[0].at, at);
    EXPECT_EQ(downs[0].row, 1) << "the right button leaves the current cell where it is";
    EXPECT_EQ(downs[0].col, 1);
    EXPECT_FALSE(g.IsSelected(3, 2));
    QTest::mouseClick(&g, Qt::LeftButton, {}, at);
    EXPECT_EQ(g.Row(), 3) << "the left button makes the pointed cell current";
    EXPECT_EQ(g.Col(), 2);
    // Column 0 is fixed, so this click at row 1 leaves row 3 current, as the click before it had
    // set.
    QTest::mouseClick(&g, Qt::LeftButton, {}, g.CellRect(1, 0).center());
    EXPECT_EQ(g.Row(), 3) << "a fixed cell is not made current";
    QTest::mouseDClick(&g, Qt::LeftButton, {}, g.CellRect(1, 1).center());
    EXPECT_EQ(dbl, (std::vector<int>{1}));
}

namespace {

// A grid that keeps the regions it was asked to paint.
class PaintedGrid final : public Grid {
public:
    using Grid::Grid;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* e) override {
        // Regions add up over several paint events and are in the grid's own coordinates, so they
        // can be compared with CellRect directly. The base class still does the painting.
        painted += e->region();
        Grid::paintEvent(e);
    }
};

} // namespace

// What a recalculation and an edit repaint: the cells that changed, never the whole grid,
// which costs more than the calculation itself.
TEST(GridPainting, RepaintsOnlyWhatChanged) {
    Parent window;
    auto* g = new PaintedGrid(5, 3, 1, 1, &window);
    // Three columns of 64 pixels and four lines. A cell cut off at the edge would be painted in
    // part, and its region would no longer equal its CellRect.
    g->SetSizeTwips(3 * 960 + 4 * 15, 1400); // every cell whole
    auto* other = new QLineEdit(&window);
    other->move(0, g->height() + 4);
    for (int r = 1; r < 5; ++r) g->SetTextMatrix(r, 1, QStringLiteral("%1").arg(r));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    g->SetCell(2, 2);
    // Lets the paints caused by showing the window and setting the cell happen now; otherwise they
    // would count towards the first change measured.
    QCoreApplication::processEvents();
    // The rectangles painted after a change, in order, so a failure shows them.
    auto paintedAfter = [&](const std::function<void()>& change) {
        // Repaints are queued, not done at once, so the record is emptied, the change is made and
        // the queue is run before the record is read. A change that asks for no repaint gives an
        // empty list.
        g->painted = QRegion();
        change();
        QCoreApplication::processEvents();
        return std::vector<QRect>(g->painted.begin(), g->painted.end());
    };
    using Rects = std::vector<QRect>;

    EXPECT_EQ(paintedAfter([&] { g->setFocus(); }), Rects{g->CellRect(2, 2)}) << "focus: the current cell";
    EXPECT_EQ(paintedAfter([&] { other->setFocus(); }), Rects{g->CellRect(2, 2)});
    EXPECT_EQ(paintedAfter([&] { g->SetColAlignment(1, kAlignLeft); }), Rects{}) << "an alignment it already has";
    EXPECT_EQ(paintedAfter([&] { g->SetTextMatrix(3, 1, QStringLiteral("3")); }), Rects{}) << "the text it holds";
    // Nothing was painted for the text the cell already held; a different one repaints that cell
    // and none of its neighbours.
    EXPECT_EQ(paintedAfter([&] { g->SetTextMatrix(3, 1, QStringLiteral("30")); }), Rects{g->CellRect(3, 1)});
    // A new alignment, by contrast, repaints the entire grid, not just the cells of its column.
    EXPECT_EQ(paintedAfter([&] { g->SetColAlignment(1, kAlignRight); }), Rects{g->rect()}) << "a new alignment";
}

// The texts are laid out once and kept; a new text or a new font is laid out afresh.
TEST(GridPainting, ShowsANewTextAndANewFont) {
    Grid g(2, 2, 0, 0);
    g.SetSizeTwips(2400, 600);
    g.SetColWidth(0, 1600);
    g.SetTextMatrix(0, 0, QStringLiteral("飼料"));
    auto picture = [&] {
        QImage img(g.size(), QImage::Format_RGB32);
        g.render(&img);
        // Cut down to the one cell, so that nothing drawn elsewhere can make two pictures differ.
        return img.copy(g.CellRect(0, 0));
    };
    const QImage first = picture();
    g.SetTextMatrix(0, 0, QStringLiteral("飼料名"));
    const QImage longer = picture();
    EXPECT_NE(first, longer);
    // Going back to the first text must give the first picture pixel for pixel. A layout left over
    // from the longer text would show here.
    g.SetTextMatrix(0, 0, QStringLiteral("飼料"));
    EXPECT_EQ(picture(), first) << "the same text shows the same";
    QFont big = g.font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    g.setFont(big);
    EXPECT_NE(picture(), first) << "a new font lays the text out again";
}

// The hooks that take the place of the by-reference key events: a key a hook takes neither
// moves the grid nor reaches the window, nor types a character in a text box.
TEST(KeyHooks, AKeyTakenIsNotActedOn) {
    Parent window;
    auto* g = new Grid(5, 3, 0, 0, &window);
    g->SetSizeTwips(2000, 1400);
    auto* box = new TextBox(&window);
    box->move(0, g->height() + 4);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    g->setFocus();

    std::vector<int> downs, ups, chars;
    // Of the keys clicked below this takes Right, so Down moves the grid to row 1 and the column
    // stays 0.
    g->SetKeyDownHook([&](int key, Qt::KeyboardModifiers) {
        downs.push_back(key);
        return key == Qt::Key_Right;
    });
    g->SetKeyUpHook([&](int key, Qt::KeyboardModifiers) {
        ups.push_back(key);
        return false;
    });
    g->SetKeyPressHook([&](int ch) {
        chars.push_back(ch);
        return ch >= '0' && ch <= '9';
    });
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Right);
    EXPECT_EQ(std::make_pair(g->Row(), g->Col()), std::make_pair(1, 0)) << "Right was taken";
    EXPECT_EQ(downs, (std::vector<int>{Qt::Key_Down, Qt::Key_Right}));
    EXPECT_EQ(ups, downs);
    QTest::keyClick(g, Qt::Key_7);
    QTest::keyClick(g, Qt::Key_A);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(chars, (std::vector<int>{'7', 'a', 13}));
    // The list has not been cleared, so it speaks for all five keys: Down was used by the grid,
    // Right and the digit were taken by hooks, and what is left came through.
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_A, Qt::Key_Return})) << "the digit was taken";

    std::vector<int> boxDowns, boxChars;
    // The two hooks of the box stop different letters. B is taken at the key-down stage and never
    // becomes a character; x gets that far and is taken by the press hook. Of "axbc" the press
    // hook sees a, x and c, and the box keeps "ac".
    box->SetKeyDownHook([&](int key, Qt::KeyboardModifiers) {
        boxDowns.push_back(key);
        return key == Qt::Key_B;
    });
    box->SetKeyPressHook([&](int ch) {
        boxChars.push_back(ch);
        return ch == 'x';
    });
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("axbc"));
    EXPECT_EQ(box->text(), QStringLiteral("ac"));
    EXPECT_EQ(boxChars, (std::vector<int>{'a', 'x', 'c'})) << "a key taken on its way down types nothing";
    EXPECT_EQ(boxDowns.size(), 4u);
}

namespace {

// A scrolling grid of a header and 19 rows, ten of them shown, with an editor over its
// cells and a second control to leave it for. What the window's hooks were told is kept.
struct EditedGrid {
    // Must stay the first member: members are built in the order they are declared, and the
    // controls below take its address as their parent. As their parent it also deletes them.
    Parent window;
    Grid* g = new Grid(20, 4, 1, 1, &window);
    TextBox* box = new TextBox(&window);
    QLineEdit* other = new QLineEdit(&window);
    CellEditor* editor = new CellEditor(box);
    struct Stored {
        Grid* grid;
        int row, col;
        QString text;
        bool operator==(const Stored&) const = default;
    };
    std::vector<Stored> stored;
    // How each edit ended, and whether its text was stored.
    std::vector<std::pair<EditEnd, bool>> ended;
    std::vector<EditEnd> checked;
    // The check hook looks this up at each call, so a test can put in its own rule after the
    // fixture is built.
    std::function<bool(const QString&, EditEnd)> accept = [](const QString&, EditEnd) { return true; };

    EditedGrid() {
        for (int r = 0; r < 20; ++r) g->SetRowHeight(r, 240);
        for (int c = 0; c < 4; ++c) g->SetColWidth(c, 900);
        g->SetVerticalScrollBar(true);
        g->SetSizeTwips(3600 + 5 * 15 + VScrollBarWidth() * 15, 11 * 240 + 12 * 15);
        // Away from the window's corner on purpose of the geometry test: an editor placed by the
        // grid's coordinates instead of the window's would be 8 pixels off.
        g->move(8, 8);
        other->move(8, g->geometry().bottom() + 8);
        for (int r = 1; r < 20; ++r) g->SetTextMatrix(r, 2, QStringLiteral("%1.5").arg(r));
        editor->SetNumberEntry(6);
        editor->SetCheck([this](const QString& text, EditEnd how) {
            checked.push_back(how);
            return accept(text, how);
        });
        // The editor hands over the text and this hook writes it to the grid, so the new value
        // shows in the cell because of the call made here.
        editor->SetStore([this](Grid* grid, int row, int col, const QString& text) {
            stored.push_back({grid, row, col, text});
            grid->SetTextMatrix(row, col, text);
        });
        editor->SetEnded([this](EditEnd how, bool s) { ended.emplace_back(how, s); });
        window.resize(g->width() + 16, other->geometry().bottom() + 8);
        window.show();
        window.activateWindow();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // is noted and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        g->setFocus();
    }
    // Makes the cell current before the editor opens over it. Without a typed text the box starts
    // with the cell's own value; with one it starts with that instead, and an empty string counts
    // as typed and gives an empty box.
    void Open(int row, int col, std::optional<QString> typed = std::nullopt) {
        g->SetCell(row, col);
        editor->Open(g, row, col, g->TextMatrix(row, col), typed);
    }
    std::pair<int, int> Current() const { return {g->Row(), g->Col()}; }
};

} // namespace

TEST(CellEditor, OpensExactlyOverTheCellWithItsTextOrTheFirstKey) {
    EditedGrid e;
    e.g->SetTopRow(5);
    e.Open(7, 2);
    ASSERT_TRUE(e.box->isVisible());
    EXPECT_TRUE(e.box->hasFocus());
    const QRect cell = e.g->CellRect(7, 2);
    // The box is a child of the window, not of the grid, so the grid's position is added to the
    // cell's. Row 7 is the third row shown when row 5 is on top.
    EXPECT_EQ(e.box->geometry(), QRect(e.g->pos() + cell.topLeft(), cell.size())) << "inside the grid lines, scrolled";
    EXPECT_EQ(CellEditor::OverCell(e.g, 7, 2), e.box->geometry());
    EXPECT_EQ(e.box->font(), e.g->font());
    EXPECT_EQ(e.box->selectedText(), QStringLiteral("7.5")) << "typing replaces the value";
    EXPECT_FALSE(e.box->hasFrame());
    EXPECT_EQ(e.box->MaxLength(), 6);
    EXPECT_EQ((std::make_tuple(e.editor->EditedGrid(), e.editor->Row(), e.editor->Col())), std::make_tuple(e.g, 7, 2));
    QTest::keyClick(e.box, Qt::Key_Escape);

    e.Open(7, 2, QStringLiteral("4"));
    EXPECT_EQ(e.box->text(), QStringLiteral("4"));
    EXPECT_FALSE(e.box->hasSelectedText());
    EXPECT_EQ(e.box->cursorPosition(), 1) << "the next key goes after the first";
    QTest::keyClick(e.box, Qt::Key_2);
    EXPECT_EQ(e.box->text(), QStringLiteral("42"));
}

// Every way out: what is checked and stored, where the current cell and the focus go.
TEST(CellEditor, EndsByCommitCancelMoveOrLostFocus) {
    const struct {
        const char* name;
        Qt::Key key;
        // Left leaves the cell only from the start of the text. The typed "3" puts the caret
        // behind it, so Left needs Home first while Right is already at the end.
        bool home; // the caret at the start of the text first
        EditEnd how;
        bool stored;
        std::pair<int, int> current;
    } cases[] = {
        {"Enter stores", Qt::Key_Return, false, EditEnd::Commit, true, {6, 2}},
        {"keypad Enter stores", Qt::Key_Enter, false, EditEnd::Commit, true, {6, 2}},
        {"Escape stores nothing", Qt::Key_Escape, false, EditEnd::Cancel, false, {6, 2}},
        {"Up stores and moves up", Qt::Key_Up, false, EditEnd::MoveUp, true, {5, 2}},
        {"Down stores and moves down", Qt::Key_Down, false, EditEnd::MoveDown, true, {7, 2}},
        {"Left at the start moves left", Qt::Key_Left, true, EditEnd::MoveLeft, true, {6, 1}},
        {"Right at the end moves right", Qt::Key_Right, false, EditEnd::MoveRight, true, {6, 3}},
    };
    for (const auto& c : cases) {
        // A fresh window for each case, so the lists hold the records of a single ending.
        EditedGrid e;
        e.Open(6, 2, QStringLiteral("3"));
        if (c.home) QTest::keyClick(e.box, Qt::Key_Home);
        QTest::keyClick(e.box, c.key);
        EXPECT_FALSE(e.box->isVisible()) << c.name;
        EXPECT_FALSE(e.editor->IsOpen()) << c.name;
        EXPECT_TRUE(e.g->hasFocus()) << c.name;
        EXPECT_EQ(e.Current(), c.current) << c.name;
        using Stores = std::vector<EditedGrid::Stored>;
        // The text goes to the cell that was edited, (6, 2), even when the ending moves the
        // current cell on to another.
        const Stores expected = c.stored ? Stores{{e.g, 6, 2, QStringLiteral("3")}} : Stores{};
        EXPECT_EQ(e.stored, expected) << c.name;
        EXPECT_EQ(e.checked, c.stored ? std::vector<EditEnd>{c.how} : std::vector<EditEnd>{}) << c.name << ": checked";
        EXPECT_EQ(e.ended, (std::vector<std::pair<EditEnd, bool>>{{c.how, c.stored}})) << c.name;
    }

    // The arrows inside the text move the caret; the focus going elsewhere stores.
    EditedGrid e;
    e.Open(6, 2);
    // The text is "6.5": the caret goes to 3, back to 2, to 0 and then to 1. No arrow is pressed
    // at the outer edge it points to, so the editor stays open.
    QTest::keyClick(e.box, Qt::Key_End);
    QTest::keyClick(e.box, Qt::Key_Left);
    QTest::keyClick(e.box, Qt::Key_Home);
    QTest::keyClick(e.box, Qt::Key_Right);
    EXPECT_TRUE(e.box->isVisible());
    QTest::mouseClick(e.other, Qt::LeftButton);
    // Makes sure of the focus whatever the click did. If the click has already moved it, this
    // changes nothing, and the edit still ends once.
    e.other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(e.box->isVisible());
    EXPECT_TRUE(e.other->hasFocus()) << "the focus stays where the user put it";
    EXPECT_EQ(e.stored, (std::vector<EditedGrid::Stored>{{e.g, 6, 2, QStringLiteral("6.5")}}));
    EXPECT_EQ(e.ended, (std::vector<std::pair<EditEnd, bool>>{{EditEnd::FocusLost, true}}));
}

// A move never lands on a fixed cell and scrolls the grid by a row at the edges of the view.
TEST(CellEditor, MovesStayOffTheFixedCellsAndInView) {
    EditedGrid e;
    // Cell (1, 1) is the first one that is not fixed, so both Up and Left have nowhere to go and
    // leave it current.
    e.Open(1, 1, QStringLiteral("1"));
    QTest::keyClick(e.box, Qt::Key_Up);
    EXPECT_EQ(e.Current(), std::make_pair(1, 1));
    e.Open(1, 1, QString());
    QTest::keyClick(e.box, Qt::Key_Left);
    EXPECT_EQ(e.Current(), std::make_pair(1, 1));
    // With row 1 on top, row 10 is the last one in view. The move down to row 11 therefore scrolls
    // to top row 2, and the move up from row 2 scrolls back to 1.
    e.Open(10, 3, QString());
    EXPECT_EQ(e.g->TopRow(), 1);
    QTest::keyClick(e.box, Qt::Key_Right);
    EXPECT_EQ(e.Current(), std::make_pair(10, 3)) << "the last column";
    e.Open(10, 3, QString());
    QTest::keyClick(e.box, Qt::Key_Down);
    EXPECT_EQ(e.Current(), std::make_pair(11, 3));
    EXPECT_EQ(e.g->TopRow(), 2) << "the row below the view scrolled in";
    e.Open(2, 3, QString());
    QTest::keyClick(e.box, Qt::Key_Up);
    EXPECT_EQ(e.g->TopRow(), 1);
    e.Open(19, 3, QString());
    QTest::keyClick(e.box, Qt::Key_Down);
    EXPECT_EQ(e.Current(), std::make_pair(19, 3)) << "the last row";
}

// A refused text keeps the editor open and selected for mending, unless the focus has gone;
// Escape is never checked.
TEST(CellEditor, ARefusedTextStaysUnlessTheFocusHasGone) {
    EditedGrid e;
    e.accept = [](const QString& text, EditEnd) { return text != QStringLiteral("0"); };
    e.Open(3, 2, QStringLiteral("0"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right}) {
        QTest::keyClick(e.box, key);
        EXPECT_TRUE(e.box->isVisible()) << key;
        EXPECT_TRUE(e.box->hasFocus()) << key;
        EXPECT_EQ(e.box->selectedText(), QStringLiteral("0")) << key;
        // The refusal has left the whole text selected. This drops the selection and puts the
        // caret at the end, the place from which the Right key leaves the cell.
        e.box->end(false);
    }
    EXPECT_EQ(e.checked, (std::vector<EditEnd>{EditEnd::Commit, EditEnd::MoveUp, EditEnd::MoveDown, EditEnd::MoveRight}));
    // End reports the refusal by returning false, and the edit goes on: nothing has been stored
    // and no ending announced. This call adds a check of its own, so the list is cleared before
    // the next step.
    EXPECT_FALSE(e.editor->End(EditEnd::Commit));
    EXPECT_TRUE(e.stored.empty());
    EXPECT_TRUE(e.ended.empty());

    e.checked.clear();
    e.other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(e.box->isVisible()) << "the editor cannot stay without the focus";
    EXPECT_EQ(e.checked, std::vector<EditEnd>{EditEnd::FocusLost});
    EXPECT_TRUE(e.stored.empty());
    EXPECT_EQ(e.ended, (std::vector<std::pair<EditEnd, bool>>{{EditEnd::FocusLost, false}}));

    e.checked.clear();
    e.Open(3, 2, QStringLiteral("0"));
    QTest::keyClick(e.box, Qt::Key_Escape);
    EXPECT_TRUE(e.checked.empty());
    EXPECT_TRUE(e.g->hasFocus());
}

// A number box takes digits and one point; a point typed over the selection that holds the
// only one replaces it. Ending an edit that is not open does nothing.
TEST(CellEditor, NumberEntryTakesDigitsAndOnePoint) {
    EditedGrid e;
    e.Open(2, 2, QString());
    // The letter, the second point and the minus sign are dropped one by one, and the digits after
    // them are still taken: 1, point, 2, 3.
    QTest::keyClicks(e.box, QStringLiteral("1a.2.-3"));
    EXPECT_EQ(e.box->text(), QStringLiteral("1.23"));
    QTest::keyClick(e.box, Qt::Key_Backspace);
    EXPECT_EQ(e.box->text(), QStringLiteral("1.2"));
    // Selects the point itself. The new point takes its place, so the text still has one and looks
    // unchanged.
    e.box->setSelection(1, 1);
    QTest::keyClick(e.box, Qt::Key_Period);
    EXPECT_EQ(e.box->text(), QStringLiteral("1.2"));
    // Selects "1." and puts a point in its place, which leaves ".2": a number may begin with its
    // point.
    e.box->setSelection(0, 2);
    QTest::keyClick(e.box, Qt::Key_Period);
    EXPECT_EQ(e.box->text(), QStringLiteral(".2"));
    QTest::keyClick(e.box, Qt::Key_End);
    // Two characters are there and four more fit, so 3, 4, 5 and 6 are taken and the 7 is dropped.
    QTest::keyClicks(e.box, QStringLiteral("34567"));
    EXPECT_EQ(e.box->text(), QStringLiteral(".23456")) << "six characters";
    QTest::keyClick(e.box, Qt::Key_Return);
    // Enter has closed the edit already. End then returns true, as there is nothing left to
    // refuse, and the count of one shows that the text is not stored twice.
    EXPECT_TRUE(e.editor->End(EditEnd::Commit));
    EXPECT_EQ(e.stored.size(), 1u);
    EXPECT_EQ(e.g->TextMatrix(2, 2), QStringLiteral(".23456"));
}
