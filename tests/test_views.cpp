// SPDX-License-Identifier: MIT
// The auxiliary table and the graph beside the main window, opened from the View menu.
#include "tests/support/ViewsTest.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <cmath>

using namespace zkt;
using namespace zkt::test;

namespace {

// Tests on this fixture read single pixels, so colours are compared exactly. A grab shows the
// widget as it is at that moment: an image taken before a recalculation keeps the old bars, and
// Graph() has to be called again after one.
class GraphTest : public ViewsTest {
protected:
    // The picture of the graph as it is on the screen, and its pixel at a point of its own
    // co-ordinates (x 0..800 from the left, y 0..200 from the bottom).
    QImage Graph() const { return Child(View("FrmGraph"), "PicGraph")->grab().toImage(); }
    // Scales to whatever size the widget has and turns y over, since image rows count from the
    // top. In a 400 by 100 image, (50, 2) becomes column 25, row 99. The clamp matters at the
    // edges: y = 0 works out to row 100, one past the last, and is brought back to 99.
    static QColor At(const QImage& img, double x, double y) {
        const int px = std::clamp(static_cast<int>(x * img.width() / 800), 0, img.width() - 1);
        const int py = std::clamp(static_cast<int>(img.height() - y * img.height() / 200), 0, img.height() - 1);
        return img.pixelColor(px, py);
    }
};

const QColor kBlue(0, 0, 255), kBackground(192, 255, 255);

} // namespace

TEST_F(ViewsTest, AuxiliaryTableOfTheWorkedExample) {
    StartWithWorkedExample();
    Action("MnuHojo")->trigger();
    QMainWindow* hojo = View("FrmHojohyouZKT");
    ASSERT_NE(hojo, nullptr);
    EXPECT_TRUE(hojo->isVisible());
    EXPECT_TRUE(Action("MnuHojo")->isChecked());
    EXPECT_EQ(hojo->windowTitle(), QStringLiteral("補助表"));
    EXPECT_EQ(hojo->windowType(), Qt::Dialog) << "a dialog of the main window, not a tool window";

    // Read as a screen reader reads it, cell by cell.
    const char* const expected[5][4] = {
        {"", "     基  礎", "     生  産", "     合  計"},
        {" N  R", "17.40( 9.2-12.8)", "4.76( 4.1- 5.7)", "9.50( 8.1-10.3)"},
        {"D M/BW", "1.03( 1.7- 2.1)", "0.35( 0.2- 0.6)", "1.38( 1.9- 2.5)"},
        {"TDN/BW", "0.55( 0.9- 1.3)", "0.29(    -    )", "0.84(    -    )"},
        {"DCP/ W", "2.50(    -    )", "12.50(12.8-13.8)", "5.00(    -    )"},
    };
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Child(hojo, "GrdHojo"));
    ASSERT_NE(a, nullptr);
    QAccessibleTableInterface* t = a->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("補助表"));
    ASSERT_EQ(t->rowCount(), 5);
    ASSERT_EQ(t->columnCount(), 4);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t->cellAt(r, c)->text(QAccessible::Name), QString::fromUtf8(expected[r][c])) << r << "," << c;
    auto* g = Child<Grid>(hojo, "GrdHojo");
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(g->ColAlignment(c), kAlignRight);
    // Every cell is in view: the grid is sized to its cells.
    EXPECT_TRUE(hojo->rect().contains(g->geometry()));
    // The last column must come within three pixels of the grid's right edge, so no empty strip is
    // left beside it.
    EXPECT_GE(g->CellRect(4, 3).right(), g->width() - 3);

    // After a recalculation the open table shows the new ratios.
    state.KyuyoTable[11].Value[Amount] = 0;
    // Emptying entry 11 brings the production N/R from 4.76 to 0.00, while its range in brackets
    // and the basal figure stay. The grid pointer from before is used again, so the open table has
    // to be updated in place.
    Recalculate();
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("0.00( 4.1- 5.7)"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("17.40( 9.2-12.8)"));
}

TEST_F(ViewsTest, MenuItemsOpenAndCloseTheirWindowsWhichKeepTheirPlace) {
    const struct {
        const char *item, *window;
        // Pointers to members let one loop body check both windows against their own pair of
        // stored co-ordinates.
        float Settings::*left;
        float Settings::*top;
    } views[] = {{"MnuHojo", "FrmHojohyouZKT", &Settings::Kl, &Settings::Kt},
                 {"MnuGraph", "FrmGraph", &Settings::Gl, &Settings::Gt}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.window);
        Start([&](Settings& s) {
            s.*v.left = 1007; // not a whole number of pixels: kept as it is while not moved
            s.*v.top = 3000;
        });
        QAction* item = Action(v.item);
        item->trigger();
        QMainWindow* w = View(v.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(PxX(1007), PxY(3000)));
        item->trigger(); // chosen again: closed
        Settle();
        EXPECT_EQ(View(v.window), nullptr);
        EXPECT_FALSE(item->isChecked());
        // The stored value must not be rebuilt from pixels when the window was not moved. At 15
        // twips a pixel, for example, 1007 lies between pixels 67 and 68 and would come back as
        // 1005 or 1020.
        EXPECT_EQ(state.Settings.*v.left, 1007);
        EXPECT_EQ(state.Settings.*v.top, 3000);

        item->trigger();
        w = View(v.window);
        ASSERT_NE(w, nullptr);
        w->move(200, 150);
        // The second way of closing bypasses the menu item, yet has to store the position and
        // clear the tick just as the item does.
        w->close(); // its close button
        Settle();
        EXPECT_FALSE(item->isChecked()) << "the tick follows the window";
        EXPECT_EQ(state.Settings.*v.left, TwX(200));
        EXPECT_EQ(state.Settings.*v.top, TwY(150));
        item->trigger();
        w = View(v.window);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(item->isChecked());
        EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(200, 150)) << "opens where it was closed";
        // The main window goes before the next pass calls Start() with settings for the other
        // view.
        frm.reset();
        Settle();
    }
}

TEST_F(ViewsTest, QuittingStoresThePositionsOfTheOpenViews) {
    Start();
    Action("MnuHojo")->trigger();
    Action("MnuGraph")->trigger();
    View("FrmHojohyouZKT")->move(30, 45);
    View("FrmGraph")->move(60, 90);
    // Both views are still open here, so quitting itself has to collect their positions. The four
    // co-ordinates differ, which would expose a swapped pair, and they are read back from disk
    // into a fresh Settings.
    Action("MnuQuite")->trigger();
    Settings onDisk;
    ASSERT_EQ(ReadSettings(StdStr(Dir()), onDisk), SettingsRead::Read);
    EXPECT_EQ(onDisk.Kl, TwX(30));
    EXPECT_EQ(onDisk.Kt, TwY(45));
    EXPECT_EQ(onDisk.Gl, TwX(60));
    EXPECT_EQ(onDisk.Gt, TwY(90));
}

TEST_F(GraphTest, Bars) {
    Start();
    Action("MnuGraph")->trigger();
    ASSERT_NE(View("FrmGraph"), nullptr);
    EXPECT_EQ(View("FrmGraph")->windowTitle(), QStringLiteral("充足率グラフ"));
    // DM 250 %, CP 0 %, DCP 100 %, TDN below 0, DE exactly 200 %, ME 50 %, Ca 150 %, P 199 %.
    const double sufficiency[9] = {0, 250, 0, 100, -10, 200, 50, 150, 199};
    // Column 3 is filled by hand and followed by a refresh instead of Recalculate(), which would
    // work the figures out anew. Index 0 is unused.
    for (int i = 1; i <= 8; ++i) state.ResultTable[i][3] = sufficiency[i];
    frm->Notifier().Refresh();
    const QImage img = Graph();
    ASSERT_FALSE(img.isNull());
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        // Eight bands of 100 units share the width, so the third has its middle at 250.
        const double mid = 50 + 100 * (i - 1), s = sufficiency[i];
        if (s <= 0) {
            // The test is for "not blue" because samples such as y = 50 and y = 150 can land on a
            // reference line instead of the background.
            for (double y = 2; y < 200; y += 4) EXPECT_NE(At(img, mid, y), kBlue) << "no bar at " << y;
            continue;
        }
        EXPECT_EQ(At(img, mid, 2), kBlue) << "from the bottom";
        EXPECT_EQ(At(img, mid, std::min(s, 200.0) - 3), kBlue) << "up to its value";
        // A bar of 199 would be sampled at 202, above the picture, and the clamp would turn that
        // into the top row. The tops of the tall bars are checked on row 0 below.
        if (s < 195) {
            EXPECT_EQ(At(img, mid, s + 3), kBackground) << "and no higher";
        }
        // The bar covers the middle half of the nutrient's band.
        EXPECT_EQ(At(img, mid - 20, 10), kBlue);
        EXPECT_EQ(At(img, mid + 20, 10), kBlue);
        // A bar reaches 25 units to either side of its middle. For the third, at 250, the points
        // 230 and 270 are inside it and 215 and 285 outside.
        EXPECT_NE(At(img, mid - 35, 10), kBlue);
        EXPECT_NE(At(img, mid + 35, 10), kBlue);
    }
    // Sixteenths of the width give band middles: 1/16 is x = 50 (DM), 9/16 is 450 (DE) and 15/16
    // is 750 (P).
    EXPECT_EQ(img.pixelColor(img.width() / 16, 0), kBlue) << "250 % reaches the top edge";
    EXPECT_EQ(img.pixelColor(img.width() * 9 / 16, 0), kBlue) << "so does 200 %";
    EXPECT_EQ(img.pixelColor(img.width() * 15 / 16, 0), kBackground) << "199 % does not";
    // The reference lines run across the whole width, bars aside.
    const int w = img.width(), h = img.height();
    // The two edges and x = 100, the border between the first two bands, are clear of the bars,
    // which would otherwise hide the lines.
    for (int x : {0, w * 2 / 16, w - 1}) {
        EXPECT_EQ(img.pixelColor(x, std::lround(h - 50.0 * h / 200)), QColor(17, 136, 136)) << x;
        EXPECT_EQ(img.pixelColor(x, std::lround(h - 150.0 * h / 200)), QColor(17, 136, 136)) << x;
        EXPECT_EQ(img.pixelColor(x, h / 2), QColor(17, 17, 17)) << x;
    }
    EXPECT_EQ(At(img, 10, 30), kBackground);

    // The same graph in words for a screen reader.
    const QString spoken = QAccessible::queryAccessibleInterface(Child(View("FrmGraph"), "PicGraph"))->text(QAccessible::Description);
    // The spoken values are not cut to the drawn range: 250 % and -10 % are read out as they are.
    EXPECT_EQ(spoken, QStringLiteral("D M 250.0%、C P 0.0%、DCP 100.0%、TDN -10.0%、D E 200.0%、M E 50.0%、Ca 150.0%、P 199.0%"));
    QStringList labels;
    for (QLabel* l : View("FrmGraph")->findChildren<QLabel*>()) labels << l->text();
    // The comparison includes the order in which findChildren meets the labels, so creating them
    // in another order fails here.
    EXPECT_EQ(labels, QStringList({"D M", "C P", "DCP", "TDN", "D E", "M E", "Ca", "P"}));
}

TEST_F(GraphTest, FollowsEachRecalculationWhileOpen) {
    StartWithWorkedExample();
    Action("MnuGraph")->trigger();
    // 104 is just under the bar's top and clear of the 100 % line.
    EXPECT_EQ(At(Graph(), 50, 104), kBlue) << "DM at 105.5 %, drawn on opening";
    state.KyuyoTable[1].Value[Amount] = 3;
    Recalculate();
    const QImage img = Graph();
    EXPECT_NE(At(img, 50, 104), kBlue);
    EXPECT_EQ(At(img, 50, 60), kBlue);
    EXPECT_NE(At(img, 50, 70), kBlue) << "DM now at about 65 %";
}

TEST_F(ViewsTest, EscapeBringsTheMainWindowToTheFront) {
    Start();
    for (QMainWindow* w : OpenEveryView()) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // The key goes to the widget with the focus, as a typed one would, or to the window itself
        // if nothing has it. Escape must therefore work from inside a child widget too.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        EXPECT_TRUE(w->isVisible()) << "the view stays open";
    }
}
