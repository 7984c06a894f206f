// SPDX-License-Identifier: MIT
// The print dialog, the preview and the PDF file, driven through the File menu.
#include "calc/CalcRation.h"
#include "print/FrmPreview.h"
#include "print/FrmPrint.h"
#include "print/PainterTarget.h"
#include "print/Printer.h"
#include "print/Printouts.h"
#include "print/RecordingTarget.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Program.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

using namespace zkt;
using namespace zkt::test;

namespace {

// The output of a poppler tool, or nullopt when it is not installed.
std::optional<QString> RunTool(const QString& tool, const QStringList& args) {
    // An empty string means the tool failed or ran past 20 seconds, while nullopt means it is
    // absent. Callers skip only on nullopt, so a failed run still reaches their content checks.
    if (QStandardPaths::findExecutable(tool).isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page's text with every run of blanks as one: the layout of pdftotext only roughly
// follows the columns.
std::optional<QString> PdfText(const QString& pdf) {
    auto text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Only spaces are merged and line breaks stay, so a text the tests look for has to stand on
    // one line of the PDF.
    if (text) *text = text->replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    return text;
}

// Commits the text in one input method event, as Japanese input does, so it reaches the box
// without any key press and tests what the box does with text that bypasses its key handling.
void TypeText(QWidget* box, const QString& text) {
    QInputMethodEvent im;
    im.setCommitString(text);
    QApplication::sendEvent(box, &im);
}

// Runs each test on a main window holding the worked example, with the printer check and the
// printer setup replaced by the fields below and the system printer writing to printer.pdf. Tests
// reach the dialogs through InPrintDialog and InPreview and then look at the state, the message
// boxes and the files.
class PrintTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Both setters hand back the handler they replace, which TearDown puts in again. The
        // lambda reads the field at each call, so a test can withdraw the printer after SetUp has
        // run.
        m_check = SetPrinterCheck([this] { return printerInstalled; });
        // Stands in for the setup dialog: it counts the call and turns the given printer to the
        // chosen orientation.
        m_setup = SetPrinterSetupHandler([this](QPrinter& p) { ++setups, p.setPageOrientation(setupOrientation); });
        // Without a print queue the system printer is Qt's PDF writer: it prints to a file here.
        SystemPrinter().setOutputFileName(File(QStringLiteral("printer.pdf")));
        // The system printer is shared by the tests, and one of them leaves it in landscape, so
        // the orientation is set here as well as in TearDown.
        SystemPrinter().setPageOrientation(QPageLayout::Portrait);
        Start();
        // Only three members are taken from the example. PrintHeader is left alone, as the tests
        // check what the dialog itself puts there.
        const AppState worked = WorkedExample();
        state.Cow = worked.Cow;
        state.KyuyoTable = worked.KyuyoTable;
        state.CostTable = worked.CostTable;
        frm->ShowCowStates();
        Recalculate();
    }
    // The installed lambdas capture this fixture, so they have to be replaced before it is
    // destroyed.
    void TearDown() override {
        SetPrinterCheck(std::move(m_check));
        SetPrinterSetupHandler(std::move(m_setup));
        SystemPrinter().setOutputFileName(QString());
        SystemPrinter().setPageOrientation(QPageLayout::Portrait);
        MainWindowTest::TearDown();
    }

    // Opens the print dialog from its menu item and acts on it; a dialog still open after
    // `act` is cancelled.
    void InPrintDialog(const std::function<void(FrmPrint*)>& act, const char* item = "MnuPrintResult") {
        // The callback has to be registered before the item is triggered, because the trigger runs
        // the modal dialog and the tests rely on it being closed when this returns.
        WhenModal([act](QWidget* w) {
            auto* d = qobject_cast<FrmPrint*>(w);
            ASSERT_NE(d, nullptr) << w->objectName().toStdString();
            act(d);
            // A test that closes the dialog itself, by printing or with the close box, is left
            // alone here.
            if (d->isVisible()) Child<QPushButton>(d, "CmdCancel")->click();
        });
        Action(item)->trigger();
    }
    // Through the print dialog's "P&review" to the preview, acted on while it is up.
    void InPreview(const std::function<void(FrmPreview*)>& act) {
        // Two modal windows are nested: the callback for the preview is registered from inside the
        // print dialog's own, just before the click that opens it. When the preview is gone the
        // print dialog is still up, and InPrintDialog cancels it.
        InPrintDialog([act](FrmPrint* d) {
            WhenModal([act](QWidget* w) {
                auto* p = qobject_cast<FrmPreview*>(w);
                ASSERT_NE(p, nullptr) << w->objectName().toStdString();
                act(p);
                if (p->isVisible()) Child<QPushButton>(p, "CmdQuit")->click();
            }, d);
            Child<QPushButton>(d, "CmdPreview")->click();
        });
    }
    // Tells only that the file exists, not which job wrote it, so a test that prints several times
    // removes the file in between.
    bool Printed() const { return QFileInfo::exists(File(QStringLiteral("printer.pdf"))); }

    bool printerInstalled = true;
    // Differs from the portrait of SetUp, so that a run of the setup handler shows in the page's
    // shape.
    QPageLayout::Orientation setupOrientation = QPageLayout::Landscape;
    int setups = 0;

private:
    PrinterCheck m_check;
    PrinterSetupHandler m_setup;
};

TEST_F(PrintTest, NoPrinterGivesTheMessageAndKeepsTheDialogOpen) {
    printerInstalled = false;
    // Printing and previewing both need a printer and must refuse in the same way. The message box
    // script is new in each round, so the count of one box holds for each button.
    for (const char* button : {"CmdOk", "CmdPreview"}) {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk, QStringLiteral("プリンタが組み込まれていません。"));
        InPrintDialog([&](FrmPrint* d) {
            Child<TextBox>(d, "TxtName")->SetText(QStringLiteral("山田"));
            Child<QPushButton>(d, button)->click();
            EXPECT_TRUE(d->isVisible()) << button;
            EXPECT_EQ(Child<TextBox>(d, "TxtName")->text(), QStringLiteral("山田"));
        });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].style, kMbOk);
        EXPECT_EQ(boxes.Boxes()[0].title, kAppTitle);
    }
    EXPECT_FALSE(Printed());
    EXPECT_TRUE(state.PrintHeader.Year.empty()); // nothing but the name was taken
}

TEST_F(PrintTest, NameOfferedAgainAfterCancelAndCloseBoxDateAlwaysToday) {
    InPrintDialog([](FrmPrint* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("結果印刷"));
        auto* name = Child<TextBox>(d, "TxtName");
        EXPECT_EQ(name->text(), QString());
        name->setFocus();
        TypeText(name, QStringLiteral("山田 太郎"));
        // This year is typed and then cancelled. The second dialog must show today's year again,
        // although it does keep the name.
        Child<TextBox>(d, "TxtYear")->SetText(QStringLiteral("1999"));
        Child<QPushButton>(d, "CmdCancel")->click();
    });
    EXPECT_EQ(state.PrintHeader.Name, "山田 太郎");
    InPrintDialog([](FrmPrint* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("成分印刷"));
        EXPECT_EQ(Child<TextBox>(d, "TxtName")->text(), QStringLiteral("山田 太郎"));
        const QString today = Today();
        // The slices fit a ten-character date with the year first and one separator between the
        // parts: characters 0 to 3, 5 to 6, and the last two.
        EXPECT_EQ(Child<TextBox>(d, "TxtYear")->text(), today.left(4));
        EXPECT_EQ(Child<TextBox>(d, "TxtMonth")->text(), today.mid(5, 2));
        EXPECT_EQ(Child<TextBox>(d, "TxtDay")->text(), today.right(2));
        Child<TextBox>(d, "TxtName")->SetText(QStringLiteral("佐藤"));
        d->close(); // the close box
        // The dialog is already hidden, so InPrintDialog does not press Cancel and the name must
        // have been stored by closing alone.
        EXPECT_FALSE(d->isVisible());
    }, "MnuPrintSeibun");
    EXPECT_EQ(state.PrintHeader.Name, "佐藤");
    EXPECT_FALSE(Printed());
}

TEST_F(PrintTest, DateBoxesTakeDigitsOnlyAndTheNameUpTo20) {
    // Each case shows one of two rules. "20a2.4" loses the letter and the dot and leaves "2024",
    // while "123456" is cut at four digits and "123" in the day box at two.
    InPrintDialog([](FrmPrint* d) {
        const struct {
            const char* box;
            const char* typed;
            const char* kept;
        } cases[] = {{"TxtYear", "20a2.4", "2024"}, {"TxtYear", "123456", "1234"}, {"TxtMonth", "0-5x", "05"},
                     {"TxtDay", "3 1", "31"},       {"TxtDay", "123", "12"}};
        for (const auto& c : cases) {
            auto* box = Child<TextBox>(d, c.box);
            box->setFocus();
            // The box is emptied first, because digits left in it would count towards its length
            // and keep the new ones out.
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.kept)) << c.box << " " << c.typed;
        }
        auto* day = Child<TextBox>(d, "TxtDay");
        // The last case left "12" in the day box, so one Backspace must leave "1": the digit
        // filter may not swallow editing keys.
        QTest::keyClick(day, Qt::Key_Backspace);
        EXPECT_EQ(day->text(), QStringLiteral("1"));
        auto* year = Child<TextBox>(d, "TxtYear");
        // The year box still holds "1234" from the second case, and committing full-width digits
        // must not change it.
        TypeText(year, QStringLiteral("２０"));
        EXPECT_EQ(year->text(), QStringLiteral("1234"));

        auto* name = Child<TextBox>(d, "TxtName");
        name->setFocus();
        // These are 23 characters, committed one at a time. The first 20 are kept and the last
        // three refused.
        for (const QChar c : QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬ")) TypeText(name, c);
        EXPECT_EQ(name->text(), QStringLiteral("あいうえおかきくけこさしすせそたちつてと"));
    });
}

TEST_F(PrintTest, EnterInTheNamePrintsTheHeadedPage) {
    InPrintDialog([](FrmPrint* d) {
        auto* name = Child<TextBox>(d, "TxtName");
        name->setFocus();
        TypeText(name, QStringLiteral("山田"));
        // A fixed day gives the printed page a text to search for that does not depend on the date
        // of the run.
        Child<TextBox>(d, "TxtDay")->SetText(QStringLiteral("07"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        // The outcome is 1 after a print, whereas saving a PDF also closes the dialog but leaves
        // it 0.
        EXPECT_EQ(d->PrintOutcome(), 1);
    });
    EXPECT_EQ(state.PrintHeader.Name, "山田");
    EXPECT_EQ(state.PrintHeader.Day, "07");
    ASSERT_TRUE(Printed());
    // The state and the existence of the file are checked before this, so they count even where
    // the text tool is absent and the rest is skipped.
    const auto text = PdfText(File(QStringLiteral("printer.pdf")));
    if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_TRUE(text->contains(QStringLiteral("和牛飼料計算"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("07日"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("山田 様"))) << text->toStdString();
}

// Enter anywhere is "&Print", also on another button (Return and the keypad's Enter);
// Space still presses the focused button, so Cancel stays one key away.
TEST_F(PrintTest, EnterOnAnyButtonPrintsSpacePressesIt) {
    for (const char* button : {"CmdCancel", "CmdPreview", "CmdPdf", "CmdOk"})
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Eight rounds print to the same path. Without the removal, a round that printed
            // nothing would pass on the file of the round before.
            QFile::remove(File(QStringLiteral("printer.pdf")));
            InPrintDialog([&](FrmPrint* d) {
                auto* b = Child<QPushButton>(d, button);
                b->setFocus();
                QTest::keyClick(b, key);
                EXPECT_FALSE(d->isVisible()) << button;
                EXPECT_EQ(d->Result(), FrmPrint::Outcome::Print) << button;
            });
            EXPECT_TRUE(Printed()) << button;
        }
    // The last round left a file, which would make the final check for no printout fail.
    QFile::remove(File(QStringLiteral("printer.pdf")));
    InPrintDialog([](FrmPrint* d) {
        auto* cancel = Child<QPushButton>(d, "CmdCancel");
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Space);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->Result(), FrmPrint::Outcome::Closed);
    });
    EXPECT_FALSE(Printed());
}

TEST_F(PrintTest, PreviewZoomsAndCycles) {
    InPreview([](FrmPreview* p) {
        auto* label = Child<QLabel>(p, "LblZoom");
        auto* in = Child<QPushButton>(p, "CmdZoom(0)");
        auto* out = Child<QPushButton>(p, "CmdZoom(1)");
        auto* page = Child<QWidget>(p, "PicPreview");
        // The first row clicks nothing and checks the state on opening. The repeated "100%" and
        // "60%" rows come when their button is disabled at the end of the range, so the click is
        // skipped and nothing may change.
        const struct {
            QPushButton* click;
            const char* shown;
            bool inOn, outOn;
        } steps[] = {{nullptr, "60%", true, false}, {in, "75%", true, true}, {in, "100%", false, true},
                     {in, "100%", false, true},     {out, "75%", true, true}, {out, "60%", true, false},
                     {out, "60%", true, false}};
        const int width60 = page->width();
        for (const auto& s : steps) {
            if (s.click && s.click->isEnabled()) s.click->click();
            EXPECT_EQ(label->text(), QString::fromLatin1(s.shown));
            EXPECT_EQ(in->isEnabled(), s.inOn) << s.shown;
            EXPECT_EQ(out->isEnabled(), s.outOn) << s.shown;
        }
        // The steps ended at 60%, so a click on the page goes up to 75% and 100% and then wraps to
        // 60%, unlike the buttons, which stop at the ends.
        const char* cycle[] = {"75%", "100%", "60%"};
        for (const char* shown : cycle) {
            QTest::mouseClick(page, Qt::LeftButton);
            EXPECT_EQ(Child<QLabel>(p, "LblZoom")->text(), QString::fromLatin1(shown));
        }
        EXPECT_EQ(page->width(), width60);
        EXPECT_EQ(p->PreviewZoom(), 0.6);
        // Two more clicks lead from 60% to 100%. A width of 431 pixels at 60% divided by 0.6 gives
        // 718, and the tolerance of 2 covers the rounding, since one pixel at 60% is about 1.7 at
        // full size.
        QTest::mouseClick(page, Qt::LeftButton);
        QTest::mouseClick(page, Qt::LeftButton);
        // 100 % of A4's printable width (10772 twips, 718 px) against 60 %.
        EXPECT_NEAR(page->width(), width60 / 0.6, 2);
    });
}

TEST_F(PrintTest, ScrollBarsAppearOnlyWhenThePageDoesNotFit) {
    InPreview([](FrmPreview* p) {
        auto* v = Child<QScrollBar>(p, "Vscrl");
        auto* h = Child<QScrollBar>(p, "Hscrl");
        auto* frame = Child<QWidget>(p, "PicFrame");
        auto* page = Child<QWidget>(p, "PicPreview");
        // At 60% an upright A4 page takes about 431 by 628 pixels, so it fits here with room to
        // spare, and the frame gets the full window width because no bar takes any.
        p->resize(1200, 1100);
        EXPECT_FALSE(v->isVisible());
        EXPECT_FALSE(h->isVisible());
        EXPECT_EQ(frame->width(), 1200);

        // Smaller than the page in both directions, so both bars are needed.
        p->resize(300, 300);
        ASSERT_TRUE(v->isVisible());
        ASSERT_TRUE(h->isVisible());
        // Maximum = page - frame + 250 twips, the large step a frame, the small one 5 %.
        EXPECT_NEAR(v->maximum(), TwY(page->height()) - TwY(frame->height()) + 250, 2 * TwipsPerPixelY());
        // The bars count in twips and the widgets in pixels, so the comparison allows one pixel of
        // conversion.
        EXPECT_NEAR(v->pageStep(), TwY(frame->height()), TwipsPerPixelY());
        EXPECT_NEAR(v->singleStep(), 0.05 * v->maximum(), 1);
        EXPECT_EQ(v->value(), 0);
        // With the bar at 0 the page starts 100 twips inside the frame, and its position is 100
        // minus the bar's value from there on.
        EXPECT_EQ(page->pos(), QPoint(PxX(100), PxY(100)));
        // At the maxima the page's far edges stand 150 twips inside the frame's.
        v->setValue(v->maximum());
        h->setValue(h->maximum());
        // The 150 follows from the maximum: the top stands at 100 - (page - frame + 250), so the
        // bottom, one page height further down, is at frame - 150.
        EXPECT_NEAR(frame->height() - (page->y() + page->height()), PxY(150), 1);
        EXPECT_NEAR(frame->width() - (page->x() + page->width()), PxX(150), 1);
        EXPECT_EQ(v->x(), frame->width());
        EXPECT_EQ(h->y(), frame->y() + frame->height());
        // The keys scroll the page as the bars do.
        v->setValue(0);
        QTest::keyClick(page, Qt::Key_PageDown);
        // One step down from 0 is not cut off by the maximum, because the page is more than twice
        // as high as the frame.
        EXPECT_EQ(v->value(), v->pageStep());
        EXPECT_EQ(page->y(), PxY(100 - v->value()));
    });
}

TEST_F(PrintTest, PrinterSetupToLandscapeRedrawsThePageWide) {
    InPreview([this](FrmPreview* p) {
        auto* page = Child<QWidget>(p, "PicPreview");
        // SetUp chose portrait, so the page has to be upright before the setup handler turns it.
        EXPECT_GT(page->height(), page->width());
        Child<QPushButton>(p, "CmdSettei")->click();
        EXPECT_EQ(setups, 1);
        EXPECT_GT(page->width(), page->height());
        // The page is redrawn: its grab is not the blank white of a page never drawn.
        const QImage image = page->grab().toImage();
        // Each comparison adds 1 for a pixel darker than middle grey. The limit of 200 only asks
        // that something is drawn, not what.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 200);
    });
}

TEST_F(PrintTest, PreviewReopensWhereItWasClosedAlwaysAt60) {
    QRect closedAt;
    InPreview([&](FrmPreview* p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Preview"));
        EXPECT_EQ(p->size(), frm->size()); // the first time over the main window
        // Leaves the preview at 75%, so the 60% seen on reopening shows that the zoom is not
        // carried over as the position is.
        Child<QPushButton>(p, "CmdZoom(0)")->click();
        p->move(40, 30);
        p->resize(520, 410);
        // Read back from the window rather than taken from the numbers above, so that both
        // openings are measured in the same way.
        closedAt = QRect(p->pos(), p->size());
        // Escape closes the preview, so InPreview has no need to press its quit button.
        QTest::keyClick(Child<QWidget>(p, "PicPreview"), Qt::Key_Escape);
        EXPECT_FALSE(p->isVisible());
    });
    InPreview([&](FrmPreview* p) {
        EXPECT_EQ(QRect(p->pos(), p->size()), closedAt);
        EXPECT_EQ(Child<QLabel>(p, "LblZoom")->text(), QStringLiteral("60%"));
    });
}

TEST_F(PrintTest, PrintFromThePreviewKeepsItOpen) {
    InPreview([this](FrmPreview* p) {
        Child<QPushButton>(p, "CmdPrint")->click();
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(Printed());
    });
}

TEST_F(PrintTest, APrinterThatRefusesTheJobIsReported) {
    // Overrides the path set in SetUp with one in a folder that does not exist, so the PDF file
    // cannot be created. The printer check still says yes, which leaves the job itself to fail.
    SystemPrinter().setOutputFileName(File(QStringLiteral("no such folder/printer.pdf")));
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("印刷できませんでした。\rプリンタの状態を確かめてください。"));
    InPrintDialog([](FrmPrint* d) { Child<QPushButton>(d, "CmdOk")->click(); });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].style, kMbExclamation);
}

TEST_F(PrintTest, EveryControlIsNamedForScreenReaders) {
    const auto check = [](QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Widgets without a name and those with the qt_ prefix are internal parts of Qt's own
            // controls, not controls the dialogs name.
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
            if (w->objectName() == QLatin1String("PicFrame") || w->objectName() == QLatin1String("PicMenu")) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
        }
    };
    InPrintDialog([&](FrmPrint* d) {
        check(d);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Child(d, "CmdPdf"))->text(QAccessible::Name),
                  QStringLiteral("PDF保存(F)"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Child(d, "TxtName"))->text(QAccessible::Name),
                  QStringLiteral("畜主氏名"));
    });
    InPreview([&](FrmPreview* p) {
        check(p);
        // The label shows just "60%"; its accessible name also says what the percentage is of.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Child(p, "LblZoom"))->text(QAccessible::Name),
                  QStringLiteral("倍率 60%"));
        // The page reads as its text.
        const QString page = QAccessible::queryAccessibleInterface(Child(p, "PicPreview"))->text(QAccessible::Description);
        // The page is painted rather than built from labels, so its text is offered as the
        // accessible description, including the calculated cost line.
        EXPECT_TRUE(page.contains(QStringLiteral("和牛飼料計算")));
        EXPECT_TRUE(page.contains(QStringLiteral("１日 280.0 円")));
    });
}

// PDF file.

TEST_F(PrintTest, PdfButtonWritesTheJapanesePage) {
    printerInstalled = false; // works without any printer
    const QString pdf = File(QStringLiteral("結果.pdf"));
    ScriptedFileDialog files;
    files.Choose(pdf);
    InPrintDialog([](FrmPrint* d) {
        Child<TextBox>(d, "TxtName")->SetText(QStringLiteral("山田"));
        Child<QPushButton>(d, "CmdPdf")->click();
        EXPECT_FALSE(d->isVisible());
        // Saving closes the dialog as printing does, but the outcome stays 0 because nothing went
        // to the printer.
        EXPECT_EQ(d->PrintOutcome(), 0);
    });
    ASSERT_EQ(files.Requests().size(), 1u);
    const FileDialogOptions& o = files.Requests()[0];
    EXPECT_EQ(o.FileName, QStringLiteral("計算結果.pdf"));
    EXPECT_EQ(QtNameFilters(o.Filter).value(0), QStringLiteral("PDF (*.pdf *.PDF)"));
    EXPECT_EQ(o.DefaultExt, QStringLiteral("pdf"));
    EXPECT_TRUE(o.Flags & kOfnOverwritePrompt);
    EXPECT_FALSE(Printed());
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const auto info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    const auto text = PdfText(pdf);
    // With -singlefile the tool adds only ".png" to the given root, without a page number, so the
    // image is found as page.png below. Its standard output is not used.
    const auto image = RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                       QStringLiteral("-singlefile"), pdf, File(QStringLiteral("page"))});
    if (!info || !text || !image) GTEST_SKIP() << "pdfinfo, pdftotext or pdftoppm (poppler-utils) is not installed";
    // The line break in the pattern keeps a count such as 12 from passing as 1.
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages: +1\\n")))) << info->toStdString();
    EXPECT_TRUE(info->contains(QStringLiteral("(A4)"))) << info->toStdString();
    // The texts cover the heading, the name, the ration and the calculated figures. They are
    // written with single blanks because PdfText has merged the runs.
    for (const char* expected : {"和牛飼料計算", "山田 様", "体重 : 500 kg", "乾草", "配合飼料", "１日 280.0 円", "要求量",
                                 "充足率 105.5", "17.40 ( 9.2-12.8)"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected << "\n" << text->toStdString();
    // The page image: about 413 x 585 pixels at 50 dpi, with text on it.
    const QImage png(File(QStringLiteral("page.png")));
    ASSERT_FALSE(png.isNull());
    // A4 is 8.27 by 11.69 inches, which at 50 dpi gives 413 by 585 pixels.
    EXPECT_NEAR(png.width(), 413, 2);
    EXPECT_NEAR(png.height(), 585, 2);
    // The grey limit is 160 here, lighter than the 128 used for the preview, because thin strokes
    // blur to grey at 50 dpi.
    int dark = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) dark += qGray(png.pixel(x, y)) < 160;
    EXPECT_GT(dark, 1000);
}

TEST_F(PrintTest, FailedPdfWriteIsReportedAndTheEarlierFileKept) {
    const QString pdf = File(QStringLiteral("out.pdf"));
    Put(pdf, "earlier");
    // Taken after the earlier file is in place, so the list after the failure must match it
    // exactly, with neither a lost nor an added name.
    const QStringList before = Names();
    ScriptedFileDialog files;
    files.Choose(pdf);
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("PDFファイルを保存できませんでした。\r") + pdf);
    InPrintDialog([](FrmPrint* d) {
        // The disk fills up after 2 KB.
        WithFileSizeLimit(2000, [d] {
            Child<QPushButton>(d, "CmdPdf")->click();
            return 0;
        });
        // The failure leaves the dialog up, so the user can choose another place or print instead.
        EXPECT_TRUE(d->isVisible());
    });
    // The old content survives only if the new PDF does not replace the file before it has been
    // written completely.
    EXPECT_EQ(Get(pdf), "earlier");
    EXPECT_EQ(Names(), before); // no temporary file left behind
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].style, kMbExclamation);
}

TEST_F(PrintTest, PdfCancelledChangesNothing) {
    ScriptedFileDialog files;
    files.Cancel();
    const QStringList before = Names();
    InPrintDialog([](FrmPrint* d) {
        Child<QPushButton>(d, "CmdPdf")->click();
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(Names(), before);
}

TEST(PdfFileName, FromTheDesignTitle) {
    // A caption carries the design's number in brackets and then its title. Without a title the
    // name is a fixed one for each kind; with one, the title is used and the second kind adds "
    // 成分". The slash and colon in "1/2 乾草:多め" become underscores, and a caption that ends after
    // the number counts as having no title.
    const struct {
        const char* caption;
        PrintKind kind;
        const char* name;
    } cases[] = {
        {"和牛飼料計算", PrintKind::Result, "計算結果.pdf"},
        {"和牛飼料計算", PrintKind::Seibun, "給与飼料成分.pdf"},
        {"和牛飼料計算     ( 5) 給与A", PrintKind::Result, "給与A.pdf"},
        {"和牛飼料計算     ( 123) 給与A", PrintKind::Seibun, "給与A 成分.pdf"},
        {"和牛飼料計算     ( 7) 1/2 乾草:多め", PrintKind::Result, "1_2 乾草_多め.pdf"},
        {"和牛飼料計算     ( 8) ", PrintKind::Result, "計算結果.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfFileName(c.kind, DesignTitleOfCaption(QString::fromUtf8(c.caption))).toStdString(), c.name)
            << c.caption;
}

} // namespace

// A printed text moves the position as far as its shaped text reaches, whether measured
// from its characters or, where they need shaping or another font, as a whole: every item
// of both printouts and a few texts that need shaping, in each font and size of the
// preview's page and of the printed page.
TEST(PainterTarget, AdvanceIsTheShapedTextsWidth) {
    AppState s = WorkedExample();
    CalcRation(s);
    RecordingTarget recorded;
    // Both printouts go into the same recording, which serves only as a source of realistic texts;
    // their positions are not used.
    PrintResult(s, recorded, kPreviewTitleSize, kPreviewBodySize);
    PrintSeibun(s, recorded, kPreviewTitleSize, kPreviewBodySize);
    QStringList texts;
    for (const auto& line : recorded.Lines())
        for (const auto& item : line.Items) texts << item.Text;
    // Guards against an empty recording, with which the comparisons below would cover little more
    // than the added texts.
    ASSERT_GT(texts.size(), 100);
    // These include half-width kana with voicing marks, combining accents, a character outside the
    // 16-bit range, Hangul, a tab, a zero-width space, the empty string and Latin pairs that a
    // font may kern.
    texts << QStringLiteral("ｶﾞﾞ半角") << QStringLiteral("e\u0301t\u0308e") << QStringLiteral("飼料😀名")
          << QStringLiteral("한국어") << QStringLiteral("a\tb") << QStringLiteral("\u200b零幅") << QString()
          << QStringLiteral("①髙～∑") << QStringLiteral("AV To Wa");
    const auto check = [&](QPaintDevice& device, PainterTarget& target, std::initializer_list<double> sizes) {
        for (const QString& family : {kGothic, kPGothic})
            for (double size : sizes)
                for (bool bold : {false, true}) {
                    target.SetFont(family, size, bold);
                    // The metrics are made for the same device as the target, since its resolution
                    // changes the widths. The comparison is exact, so even a small rounding
                    // difference fails.
                    const QFontMetricsF metrics(ToolkitFont(family, size, bold), &device);
                    for (const QString& text : texts)
                        EXPECT_EQ(target.Advance(text), metrics.horizontalAdvance(text))
                            << family.toStdString() << " " << size << (bold ? " bold " : " ") << text.toStdString();
                }
    };
    QImage page(600, 800, QImage::Format_RGB32);
    // 9000 by 12000 twips are 600 by 800 pixels at 15 twips each, so the page is not scaled to fit
    // the image.
    PainterTarget preview(page, QSizeF(9000, 12000));
    check(page, preview,
          {kPreviewTitleSize * 0.6, kPreviewBodySize * 0.6, kPreviewTitleSize * 0.75, kPreviewBodySize * 0.75,
           kPreviewTitleSize, kPreviewBodySize});
    // Declared before the writer, so that it is destroyed after it: the writer puts its output
    // into this buffer.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    // Set before the target starts on the writer, so that the fonts and the metrics both see 1200
    // dpi.
    writer.setResolution(1200);
    PainterTarget paper(writer);
    ASSERT_TRUE(paper.Active());
    check(writer, paper, {kPaperTitleSize, kPaperBodySize});
}

// A farmer and a designer of 20 full-width characters: the first line ends inside the
// printable width, on the preview's page at each zoom (its fonts hinted to whole pixels)
// and on paper, with its last text reaching close to the edge rather than cut short.
TEST(PainterTarget, LongNamesKeepTheFirstLineOnThePage) {
    AppState s = WorkedExample();
    CalcRation(s);
    // The name has 20 characters, the most that the dialog's name box accepts.
    s.PrintHeader = {"2024", "05", "01", "あいうえおかきくけこさしすせそたちつてと"};
    s.CurUserName = "一二三四五六七八九十壱弐参四五六七八九十";
    const struct {
        double dpi, zoom, title, body;
    } pages[] = {{96, 0.6, kPreviewTitleSize * 0.6, kPreviewBodySize * 0.6},
                 {96, 0.75, kPreviewTitleSize * 0.75, kPreviewBodySize * 0.75},
                 {96, 1, kPreviewTitleSize, kPreviewBodySize},
                 {600, 1, kPaperTitleSize, kPaperBodySize}};
    for (const auto& p : pages) {
        const double printable = 10772 * p.zoom; // A4 portrait less 10 mm margins, twips
        // The edge in whole pixels: at 60% and 96 dpi, 10772 * 0.6 * 96 / 1440 = 430.9, cut to
        // 430.
        const int edge = static_cast<int>(printable * p.dpi / 1440);
        // Twice the printable width, and high enough for the first line and the empty two.
        QImage image(2 * edge, static_cast<int>(p.body * 3 / 72 * p.dpi), QImage::Format_RGB32);
        // Qt images hold their resolution in dots per metre, 96 dpi being 3780. Font sizes in
        // points become pixels through it, so it has to be set before painting starts.
        image.setDotsPerMeterX(static_cast<int>(std::lround(p.dpi / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(p.dpi / 0.0254)));
        image.fill(Qt::white);
        {
            // The inner block ends the target, and with it the painting, before the pixels are
            // read.
            PainterTarget t(image, QSizeF(printable, 15705 * p.zoom));
            PrintResult(s, t, p.title, p.body);
        }
        // Ends as the rightmost dark column. Text past the edge is still found because the image
        // is twice as wide, and a blank image leaves -1, which fails the lower limit.
        int right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) right = std::max(right, x);
        EXPECT_LT(right, edge) << p.dpi << " dpi, zoom " << p.zoom;
        // With an edge of 430 the last dark column has to lie from 409 to 429, so a name that was
        // cut short fails as well as one that runs over.
        EXPECT_GT(right, 0.95 * edge) << p.dpi << " dpi, zoom " << p.zoom;
    }
}
