// SPDX-License-Identifier: MIT
// The design book: reading, writing and clearing designs of the design file from the
// main window's File menu, and what the main window shows afterwards.
#include "files/SekkeiFile.h"
#include "print/Printer.h"
#include "state/Text.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "ui/dialogs/FrmSekkei.h"
#include "ui/toolkit/Twips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <limits>

using namespace zkt;
using namespace zkt::test;

namespace {

// The caption while no design has been read or written. Tests compare with it to show that a
// refused or failed action did not touch the caption.
const QString kMain = QStringLiteral("和牛飼料計算");

// Text as an input method commits it: QTest cannot type Japanese.
void Commit(QLineEdit* box, const QString& text) {
    QInputMethodEvent e;
    // sendEvent delivers the event before it returns, so callers can check the box at once.
    e.setCommitString(text);
    QApplication::sendEvent(box, &e);
}

// The old text is deleted before the new one is committed. If the box refuses the commit it
// therefore ends up empty, which the tests on refused input rely on, and typing "" simply clears
// it.
void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    Commit(box, text);
}

// Common ground for tests that work the book through the real menu. Designs are put into or taken
// from the file directly, past the window, so that what the window did can be checked
// independently of what it shows.
class SekkeiTest : public MainWindowTest {
protected:
    // A main window over a new design file.
    void StartWithBook(const std::function<void(Settings&)>& edit = {}) {
        Start(edit);
        // A test that passes its own settings names a design file that must not exist yet, so none
        // is made for it here.
        if (!edit) {
            ASSERT_EQ(MakeSekkeiFile(state.CurrentSekkeiFile), FileStatus::Ok);
        }
    }
    std::string Path() const { return state.CurrentSekkeiFile; }

    // A design in the file, with a feed in slot 1 so that a read is seen.
    void PutDesign(int n, const std::string& title, const CowStates& cow = {540, 2, 4.5, 1, 0}) {
        // The price per kg is deliberately not set: a read has to derive it from the package, 600
        // yen / 20 kg = 30.
        SekkeiDesign d;
        d.Title = title;
        d.Cow = cow;
        d.Kyuyo[1].Name = "稲わら";
        d.Kyuyo[1].Value[DM] = 88;
        d.Kyuyo[1].Value[TDN] = 40;
        d.Kyuyo[1].Value[Amount] = 3;
        d.Cost[1] = {20, 600};
        ASSERT_EQ(WriteSekkei(Path(), n, d), FileStatus::Ok);
    }
    SekkeiDesign DesignInFile(int n) const {
        SekkeiDesign d;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(ReadSekkei(Path(), n, d), FileStatus::Ok);
        return d;
    }

    // Opens the book from the menu, acts on it, and closes it with Cancel if still open.
    void InBook(const std::function<void(FrmSekkei*)>& act) {
        // Assertions inside the callback prove nothing if it never runs. This flag turns a book
        // that did not open into a failure.
        bool reached = false;
        // The callback must be registered before the menu action is triggered, because trigger
        // does not return until the modal book has closed.
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<FrmSekkei*>(w);
            ASSERT_NE(d, nullptr) << w->objectName().toStdString();
            reached = true;
            act(d);
            // A read has already closed the book. In the other cases it must be closed here, or
            // the modal loop would go on and the test would hang.
            if (d->isVisible()) Button(d, "CmdCancel")->click();
        });
        Action("MnuSekkei")->trigger();
        EXPECT_TRUE(reached);
    }
    static TextBox* Number(FrmSekkei* d) { return Child<TextBox>(d, "TxtNumber"); }
    static TextBox* Name(FrmSekkei* d) { return Child<TextBox>(d, "TxtName"); }
    static QListWidget* List(FrmSekkei* d) { return Child<QListWidget>(d, "LstSekkei"); }
    static QPushButton* Button(FrmSekkei* d, const char* name) { return Child<QPushButton>(d, name); }
    // Designs count from 1 and list rows from 0.
    static QString Line(FrmSekkei* d, int n) { return List(d)->item(n - 1)->text(); }
    // Sets only the number. A title has to be typed before this call, since the button is pressed
    // at once.
    static void Ask(FrmSekkei* d, int n, const char* button) {
        Type(Number(d), QString::number(n));
        Button(d, button)->click();
    }
};

TEST_F(SekkeiTest, OpensWithThePathInItsCaptionAndTheThreeHundredLines) {
    StartWithBook();
    PutDesign(5, "給与A");
    InBook([&](FrmSekkei* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("給与設計書  - ") + QStr(Path()));
        ASSERT_EQ(List(d)->count(), 300);
        // A free design shows its three-digit number and a blank with nothing after it.
        EXPECT_EQ(Line(d, 1), QStringLiteral("001 "));
        EXPECT_EQ(Line(d, 5), QStringLiteral("005 給与A"));
        EXPECT_EQ(Line(d, 300), QStringLiteral("300 "));
        EXPECT_TRUE(List(d)->selectedItems().isEmpty());
        EXPECT_TRUE(Number(d)->text().isEmpty());
        EXPECT_TRUE(Name(d)->text().isEmpty());
        // 550 twips below and 300 to the right of the main window's corner.
        EXPECT_EQ(d->frameGeometry().topLeft() - frm->frameGeometry().topLeft(), QPoint(PxX(300), PxY(550)));
    });
}

TEST_F(SekkeiTest, ReadingADesignSetsTheCaptionAndClosesTheBook) {
    // The caption writes the number unpadded after a single blank, unlike the three digits of the
    // list. Two lengths are tried to show that the blank is fixed and not padding.
    const struct {
        int n;
        const char* caption;
    } cases[] = {{5, "和牛飼料計算     ( 5) 給与A"}, {123, "和牛飼料計算     ( 123) 給与A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        StartWithBook();
        // The blanks at the end of the title must not reach the caption.
        PutDesign(c.n, "給与A    ");
        // Set beforehand, so that false afterwards proves the read cleared it.
        state.SekkeiChanged = true;
        InBook([&](FrmSekkei* d) {
            Ask(d, c.n, "CmdRead");
            EXPECT_FALSE(d->isVisible()) << "a read closes the book";
        });
        EXPECT_EQ(frm->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(state.SekkeiChanged);
        EXPECT_EQ(state.Cow.BW, 540);
        EXPECT_EQ(state.Cow.Nin, 1);
        EXPECT_EQ(state.CostTable[1].PackSize, 20);
        EXPECT_EQ(state.KyuyoTable[1].Value[Price], 30) << "600 yen for 20 kg";
        // The main window shows what was read: the cow, the ration and its results.
        EXPECT_EQ(Box("TxtBW")->text(), QStringLiteral("540"));
        EXPECT_EQ(Kyuyo(1)->TextMatrix(0, 1).trimmed(), QStringLiteral("稲わら")) << "names are read with their blanks";
        // 3 kg at 88% dry matter is 2.64 kg, which shows that the results were recalculated and
        // not just the inputs redrawn.
        EXPECT_EQ(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 2), QStringLiteral("2.64kg"));
        // The window must be gone before the next round starts another one on the same state.
        frm.reset();
    }
}

TEST_F(SekkeiTest, ReadingAFreeDesignGivesItsCowAndAnEmptyRation) {
    StartWithBook();
    // The ration is filled first; otherwise an empty ration after the read would prove nothing.
    AppState w = WorkedExample();
    state.KyuyoTable = w.KyuyoTable;
    state.CostTable = w.CostTable;
    InBook([&](FrmSekkei* d) { Ask(d, 8, "CmdRead"); });
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("和牛飼料計算     ( 8) "));
    EXPECT_EQ(state.Cow.BW, 600);
    EXPECT_EQ(state.Cow.San, 3);
    EXPECT_EQ(state.Cow.DG, 0) << "the design's 3.0 is no gain of a third-parity cow";
    for (int i = 1; i <= kSlots; ++i) {
        EXPECT_TRUE(TrimBlanks(state.KyuyoTable[i].Name).empty()) << i;
        EXPECT_EQ(state.KyuyoTable[i].Value[Amount], 0) << i;
        EXPECT_EQ(state.CostTable[i].PackPrice, 0) << i;
    }
    EXPECT_TRUE(Kyuyo(1)->TextMatrix(0, 1).isEmpty());
}

TEST_F(SekkeiTest, WritingIntoAFreeDesignAsksNothing) {
    StartWithBook();
    PutFeed(state, 2, "乾草", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    state.SekkeiChanged = true;
    // No message box is scripted, so a question about overwriting would fail the test.
    InBook([&](FrmSekkei* d) {
        Type(Name(d), QStringLiteral("夏の給与"));
        Ask(d, 42, "CmdWright");
        EXPECT_TRUE(d->isVisible()) << "a write leaves the book open";
        // The line changes while the book is still open, without the list being reopened.
        EXPECT_EQ(Line(d, 42), QStringLiteral("042 夏の給与"));
        EXPECT_EQ(List(d)->currentRow(), 41);
        EXPECT_TRUE(List(d)->item(41)->isSelected());
        EXPECT_EQ(frm->windowTitle(), QStringLiteral("和牛飼料計算     ( 42) 夏の給与"));
    });
    EXPECT_FALSE(state.SekkeiChanged);
    const SekkeiDesign d = DesignInFile(42);
    // Titles and names come back from the file with padding, so they are trimmed before comparing.
    EXPECT_EQ(RTrimCtl(d.Title), "夏の給与");
    EXPECT_EQ(RTrimCtl(d.Kyuyo[2].Name), "乾草");
}

// The settings may name a design file that is not there yet, in a folder that is: the book
// makes it (300 free designs) when it opens, says so once, and a free design is then
// written without a question.
TEST_F(SekkeiTest, AMissingDesignFileIsMadeWhenTheBookOpens) {
    const QString path = File(QStringLiteral("新しい設計.zkp"));
    StartWithBook([&](Settings& s) { s.SekkeiFile = StdStr(path); });
    PutFeed(state, 2, "乾草", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    ScriptedMsgBox boxes;
    // Each scripted answer pairs the button to press with the exact text expected, and the answers
    // are used in the order in which the boxes appear.
    boxes.Answer(kIdOk, QStringLiteral("設計ファイルが見つからないため、空の設計ファイル (300 件) を作成しました。\r") + path);
    InBook([&](FrmSekkei* d) {
        ASSERT_EQ(List(d)->count(), 300);
        // The three lines cover the first design, the one written below and the last.
        for (int n : {1, 7, 300}) EXPECT_EQ(Line(d, n), QStringLiteral("%1 ").arg(n, 3, 10, QLatin1Char('0')));
        Type(Name(d), QStringLiteral("初めての給与"));
        Ask(d, 7, "CmdWright"); // no box: the design is free
        EXPECT_EQ(Line(d, 7), QStringLiteral("007 初めての給与"));
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].style, kMbInformation);
    EXPECT_EQ(std::filesystem::file_size(Path()), kSekkeiFileSize);
    EXPECT_EQ(RTrimCtl(DesignInFile(7).Title), "初めての給与");
    EXPECT_EQ(DesignInFile(8).Cow.BW, 600) << "the other designs are the empty design";
    // The second opening finds the file that the first one made. The count of one box was checked
    // before it, so here it is the lack of a scripted answer that would expose another box.
    InBook([&](FrmSekkei* d) { EXPECT_EQ(Line(d, 7), QStringLiteral("007 初めての給与")); }); // and no box again
}

TEST_F(SekkeiTest, WritingIntoATitledDesignAsksAndCancelLeavesTheFileAlone) {
    StartWithBook();
    PutDesign(7, "冬の給与");
    PutFeed(state, 1, "乾草", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    state.SekkeiChanged = true;
    // All the bytes of the file are kept, so that even a change to another design would be
    // noticed.
    const std::string before = Get(QStr(Path()));
    {
        // The block ends this script before the one for the OK round is set up, so each round has
        // its own answers and its own list of boxes.
        ScriptedMsgBox boxes;
        boxes.Answer(kIdCancel, QStringLiteral("更新してもいいですか？"));
        InBook([&](FrmSekkei* d) {
            Type(Name(d), QStringLiteral("春の給与"));
            Ask(d, 7, "CmdWright");
            EXPECT_EQ(Line(d, 7), QStringLiteral("007 冬の給与"));
        });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].style, kMbOkCancel | kMbQuestion);
        EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("注意"));
    }
    EXPECT_EQ(Get(QStr(Path())), before);
    EXPECT_EQ(frm->windowTitle(), kMain);
    // After Cancel the ration is still unsaved, so the flag has to stay set.
    EXPECT_TRUE(state.SekkeiChanged);

    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("更新してもいいですか？"));
    InBook([&](FrmSekkei* d) {
        Type(Name(d), QStringLiteral("春の給与"));
        Ask(d, 7, "CmdWright");
        EXPECT_EQ(Line(d, 7), QStringLiteral("007 春の給与"));
    });
    EXPECT_EQ(RTrimCtl(DesignInFile(7).Title), "春の給与");
    EXPECT_FALSE(state.SekkeiChanged);
}

// Being free depends on the title alone. The first write stores a design, yet without a title it
// counts as free and the second write goes through unasked.
TEST_F(SekkeiTest, ADesignWrittenWithoutTitleIsFreeAndOverwrittenWithoutAsking) {
    StartWithBook();
    InBook([&](FrmSekkei* d) {
        Ask(d, 3, "CmdWright");
        EXPECT_EQ(Line(d, 3), QStringLiteral("003 "));
        Ask(d, 3, "CmdWright"); // a box here would fail the test
    });
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("和牛飼料計算     ( 3) "));
}

TEST_F(SekkeiTest, ClearingAFreeDesignDoesNothing) {
    StartWithBook();
    // The whole file is compared: clearing a free design must not even rewrite it with the cow now
    // in the window, which a confirmed clear does.
    const std::string before = Get(QStr(Path()));
    InBook([&](FrmSekkei* d) {
        Ask(d, 9, "CmdDel");
        EXPECT_EQ(Line(d, 9), QStringLiteral("009 "));
    });
    EXPECT_EQ(Get(QStr(Path())), before);
}

TEST_F(SekkeiTest, ClearingATitledDesignAsksAndWritesTheCurrentCowAndNoFeeds) {
    StartWithBook();
    PutDesign(7, "冬の給与");
    const AppState w = WorkedExample();
    state.KyuyoTable = w.KyuyoTable;
    // A cow unlike the 540 kg one already in design 7, so that the record shows which of the two
    // was written.
    state.Cow = {455, 1, 5, 0, 0.5f};
    state.SekkeiChanged = true;
    const std::string before = Get(QStr(Path()));
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdCancel, QStringLiteral("削除してもいいですか？"));
        InBook([&](FrmSekkei* d) { Ask(d, 7, "CmdDel"); });
        EXPECT_EQ(boxes.Boxes().at(0).title, QStringLiteral("No.007"));
        EXPECT_EQ(boxes.Boxes().at(0).style, kMbOkCancel | kMbQuestion);
    }
    EXPECT_EQ(Get(QStr(Path())), before);

    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("削除してもいいですか？"));
    InBook([&](FrmSekkei* d) {
        Ask(d, 7, "CmdDel");
        // A line cleared in the open book is the bare number, whereas a free design listed from
        // the file has a blank after it, as in "009 ".
        EXPECT_EQ(Line(d, 7), QStringLiteral("007"));
    });
    const SekkeiDesign d = DesignInFile(7);
    // The cleared design can be overwritten again without a question.
    EXPECT_TRUE(IsFreeSekkei(d.Title));
    EXPECT_EQ(d.Cow.BW, 455);
    EXPECT_EQ(d.Cow.DG, 0.5f);
    for (int i = 1; i <= kSlots; ++i) EXPECT_FALSE(d.Kyuyo[i].HasFeed()) << i;
    // Only the file changed.
    EXPECT_TRUE(state.SekkeiChanged);
    // Clearing works on the file only. The ration in the window keeps its feeds and remains
    // unsaved.
    EXPECT_EQ(state.KyuyoTable[1].Name, "乾草");
    EXPECT_EQ(frm->windowTitle(), kMain);
}

TEST_F(SekkeiTest, ANumberOutsideTheBookGivesTheNumberMessage) {
    StartWithBook();
    PutDesign(1, "給与A");
    const std::string before = Get(QStr(Path()));
    // The clear button's message spells "No" where the other two have "NO", so each button carries
    // its own expected text.
    const struct {
        const char* button;
        const char* message;
    } buttons[] = {{"CmdRead", "設計書NOが不適切です。"}, {"CmdWright", "設計書NOが不適切です。"}, {"CmdDel", "設計書Noが不適切です。"}};
    ScriptedMsgBox boxes;
    InBook([&](FrmSekkei* d) {
        for (const auto& b : buttons) {
            // 0 and 301 lie just outside the book, "000" is zero with all three digits filled, and
            // the empty text is no number at all.
            for (const char* typed : {"0", "301", "000", ""}) {
                SCOPED_TRACE(std::string(b.button) + " \"" + typed + "\"");
                // Each press brings up one box, so an answer is added before every click.
                boxes.Answer(kIdOk, QString::fromUtf8(b.message));
                Type(Number(d), QString::fromLatin1(typed));
                Button(d, b.button)->click();
                EXPECT_EQ(boxes.Boxes().back().style, kMbExclamation);
                EXPECT_EQ(boxes.Boxes().back().title, QStringLiteral("注意 !"));
                EXPECT_EQ(d->focusWidget(), Number(d));
                // The text left in the box is selected, so the next number typed replaces it.
                EXPECT_EQ(Number(d)->selectedText(), QString::fromLatin1(typed));
                EXPECT_TRUE(d->isVisible());
            }
        }
    });
    EXPECT_EQ(Get(QStr(Path())), before);
    EXPECT_EQ(frm->windowTitle(), kMain);
}

TEST_F(SekkeiTest, AWriteIntoAFolderThatDoesNotExistReportsAndChangesNothing) {
    // Only the file may be created by the program, not its folder. With the folder absent, opening
    // the book and writing both fail.
    StartWithBook([this](Settings& s) { s.SekkeiFile = StdStr(File(QStringLiteral("none/Sekkei.zkp"))); });
    PutFeed(state, 1, "乾草", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    state.SekkeiChanged = true;
    const AppState before = state;
    ScriptedMsgBox boxes;
    // Three boxes in a fixed order: the failed listing, the question before the write and the
    // failed write.
    boxes.Answer(kIdOk, QStringLiteral("ファイルエラーです。")); // the titles cannot be read
    // Designs that could not be listed might hold titles: the write asks first.
    boxes.Answer(kIdOk, QStringLiteral("更新してもいいですか？"));
    boxes.Answer(kIdOk, QStringLiteral("ファイルエラーです。"));
    InBook([&](FrmSekkei* d) {
        EXPECT_EQ(Line(d, 4), QStringLiteral("004 "));
        Type(Name(d), QStringLiteral("給与A"));
        // OK is answered to the question, so the write is really tried. The line must still not
        // take the new title, since nothing was stored.
        Ask(d, 4, "CmdWright");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Line(d, 4), QStringLiteral("004 "));
    });
    // Box 1 is the question and has another style; only the two error boxes are compared.
    for (const zkt::test::Box& b : {boxes.Boxes()[0], boxes.Boxes()[2]}) {
        EXPECT_EQ(b.title, QStringLiteral("Plv Win"));
        EXPECT_EQ(b.style, kMbOk);
    }
    // The failed write must not have made the folder along the way.
    EXPECT_FALSE(std::filesystem::exists(StdStr(File(QStringLiteral("none")))));
    EXPECT_EQ(frm->windowTitle(), kMain);
    EXPECT_TRUE(state.SekkeiChanged);
    EXPECT_EQ(state.KyuyoTable[1].Name, before.KyuyoTable[1].Name);
}

// The file goes away while the book is open: the read reports it and leaves the cow and the
// ration as they were; a clear reports it and the design stays listed.
TEST_F(SekkeiTest, AFailedReadOrClearReportsAndLeavesEverythingAsItWas) {
    StartWithBook();
    PutDesign(4, "給与A");
    const AppState w = WorkedExample();
    state.KyuyoTable = w.KyuyoTable;
    state.CostTable = w.CostTable;
    state.Cow = w.Cow;
    state.SekkeiChanged = true;
    ScriptedMsgBox boxes;
    // The first answer belongs to the read. The clear then takes two: its question and, after OK,
    // its error.
    boxes.Answer(kIdOk, QStringLiteral("ファイルエラーです。"));
    boxes.Answer(kIdOk, QStringLiteral("削除してもいいですか？"));
    boxes.Answer(kIdOk, QStringLiteral("ファイルエラーです。"));
    InBook([&](FrmSekkei* d) {
        // Removed only after the book has listed the titles, so design 4 still looks occupied and
        // the clear has to ask.
        std::filesystem::remove(Path());
        Ask(d, 4, "CmdRead");
        EXPECT_TRUE(d->isVisible()) << "a failed read leaves the book open";
        // A directory under the file's name makes the clear fail for certain. With the name merely
        // free, a write could create a new file and succeed.
        std::filesystem::create_directory(Path());
        Ask(d, 4, "CmdDel");
        EXPECT_EQ(Line(d, 4), QStringLiteral("004 給与A"));
    });
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Plv Win"));
    EXPECT_EQ(boxes.Boxes()[2].title, QStringLiteral("Plv Win"));
    EXPECT_EQ(state.Cow.BW, 500);
    EXPECT_EQ(state.KyuyoTable[1].Name, "乾草");
    EXPECT_EQ(state.KyuyoTable[11].Value[Amount], 2);
    EXPECT_TRUE(state.SekkeiChanged);
    EXPECT_EQ(frm->windowTitle(), kMain);
}

TEST_F(SekkeiTest, ADesignWrittenAndReadBackGivesTheSameCowAndRation) {
    StartWithBook();
    const AppState w = WorkedExample();
    state.KyuyoTable = w.KyuyoTable;
    state.CostTable = w.CostTable;
    state.Cow = {520, 1, 6.5, 1, 0.4f};
    // In code page 932 the second byte of both 表 and ソ is 5C, the ASCII backslash. Code that
    // handles the text byte by byte as ASCII would damage this name.
    state.KyuyoTable[1].Name = "表ソ乾草";
    state.CostTable[1] = {20, 1000}; // 50 yen per kg
    state.CostTable[11] = {4, 1};    // 0.25: the tie goes to 0.2
    // Both prices are zeroed so that the values checked after the read can only come from the
    // packages: 1000 / 20 = 50, and 1 / 4 = 0.25 rounded to 0.2.
    state.KyuyoTable[1].Value[Price] = 0;
    state.KyuyoTable[11].Value[Price] = 0;
    const AppState written = state;
    InBook([&](FrmSekkei* d) {
        Type(Name(d), QStringLiteral("往復"));
        // The last design is used, which also tries the far end of the file.
        Ask(d, 300, "CmdWright");
    });
    // Everything is wiped between writing and reading, so a value that the read skips cannot pass
    // as a leftover.
    state.KyuyoTable = {};
    state.CostTable = {};
    state.Cow = {600, 3, 0, 0, 0};
    InBook([&](FrmSekkei* d) { Ask(d, 300, "CmdRead"); });

    EXPECT_EQ(state.Cow.BW, 520);
    EXPECT_EQ(state.Cow.San, 1);
    EXPECT_EQ(state.Cow.Milk, 6.5);
    EXPECT_EQ(state.Cow.Nin, 1);
    EXPECT_EQ(state.Cow.DG, 0.4f);
    for (int i = 1; i <= kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RTrimCtl(state.KyuyoTable[i].Name), written.KyuyoTable[i].Name);
        // Stops at NDF because the price is not expected back as it was: it is worked out from the
        // package and checked after the loop.
        for (int v = DM; v <= NDF; ++v) EXPECT_EQ(state.KyuyoTable[i].Value[v], written.KyuyoTable[i].Value[v]) << v;
        EXPECT_EQ(state.KyuyoTable[i].Value[Amount], written.KyuyoTable[i].Value[Amount]);
        EXPECT_EQ(state.CostTable[i].PackSize, written.CostTable[i].PackSize);
        EXPECT_EQ(state.CostTable[i].PackPrice, written.CostTable[i].PackPrice);
    }
    EXPECT_EQ(state.KyuyoTable[1].Value[Price], 50);
    EXPECT_EQ(state.KyuyoTable[11].Value[Price], 0.2f);
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("和牛飼料計算     ( 300) 往復"));
}

TEST_F(SekkeiTest, ReleasingTheMouseOnALineCopiesWhatTheModifierSays) {
    StartWithBook();
    PutDesign(12, "乾草中心");
    // No modifier copies both texts, Shift the number alone and Ctrl the title alone. Shift with
    // Ctrl, or Alt, copies neither.
    const struct {
        Qt::KeyboardModifiers held;
        const char *number, *title;
    } cases[] = {{Qt::NoModifier, "012", "乾草中心"},
                 {Qt::ShiftModifier, "012", "前"},
                 {Qt::ControlModifier, "999", "乾草中心"},
                 {Qt::ShiftModifier | Qt::ControlModifier, "999", "前"},
                 {Qt::AltModifier, "999", "前"}};
    InBook([&](FrmSekkei* d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.held));
            // Both boxes get marker texts before each click, so an untouched box can be told from
            // one filled with the same value in the round before.
            Number(d)->SetText(QStringLiteral("999"));
            Name(d)->SetText(QStringLiteral("前"));
            // Row 11 is design 12. The click goes to the viewport, as that is the widget inside
            // the list that receives the mouse.
            const QRect line = List(d)->visualItemRect(List(d)->item(11));
            QTest::mouseClick(List(d)->viewport(), Qt::LeftButton, c.held, line.center());
            EXPECT_EQ(Number(d)->text(), QString::fromUtf8(c.number));
            EXPECT_EQ(Name(d)->text(), QString::fromUtf8(c.title));
        }
        // Enter on the list copies both.
        Number(d)->SetText(QString());
        Name(d)->SetText(QString());
        List(d)->setFocus();
        List(d)->setCurrentRow(11);
        // Number and title were emptied just before and the row was set by code, so whatever
        // appears in the boxes was put there by the key.
        QTest::keyClick(List(d), Qt::Key_Return);
        EXPECT_EQ(Number(d)->text(), QStringLiteral("012"));
        EXPECT_EQ(Name(d)->text(), QStringLiteral("乾草中心"));
    });
}

TEST_F(SekkeiTest, DoubleClickingALineReadsThatDesign) {
    StartWithBook();
    PutDesign(12, "乾草中心");
    InBook([&](FrmSekkei* d) {
        const QRect line = List(d)->visualItemRect(List(d)->item(11));
        // A double click begins with an ordinary click, which on its own fills the boxes and must
        // leave the book open for the second one.
        QTest::mouseClick(List(d)->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(List(d)->viewport(), Qt::LeftButton, {}, line.center());
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("和牛飼料計算     ( 12) 乾草中心"));
    EXPECT_EQ(state.Cow.BW, 540);
}

TEST_F(SekkeiTest, ShiftAndCtrlUnderlineTheLabelOfTheBoxAClickFills) {
    StartWithBook();
    InBook([&](FrmSekkei* d) {
        // Lbl(0) answers to Shift and Lbl(1) to Ctrl, in step with the text that a click with that
        // key copies.
        auto underlined = [d](int i) { return Child<QLabel>(d, QStringLiteral("Lbl(%1)").arg(i))->font().underline(); };
        QListWidget* list = List(d);
        list->setFocus();
        QTest::keyPress(list, Qt::Key_Shift, Qt::ShiftModifier);
        EXPECT_TRUE(underlined(0));
        EXPECT_FALSE(underlined(1));
        QTest::keyPress(list, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_TRUE(underlined(0));
        EXPECT_TRUE(underlined(1));
        // Ctrl is released while Shift is still held, and Shift's underline goes too.
        QTest::keyRelease(list, Qt::Key_Control, Qt::ShiftModifier);
        EXPECT_FALSE(underlined(0)) << "any key released takes both underlines away";
        EXPECT_FALSE(underlined(1));
        QTest::keyPress(Number(d), Qt::Key_Control, Qt::ControlModifier);
        EXPECT_TRUE(underlined(1)) << "in the boxes too";
        QTest::keyRelease(Number(d), Qt::Key_Control, Qt::NoModifier);
        EXPECT_FALSE(underlined(1));
    });
}

TEST_F(SekkeiTest, TheListIsScrolledWhereItWasWhenReopened) {
    StartWithBook();
    InBook([&](FrmSekkei* d) {
        EXPECT_EQ(List(d)->verticalScrollBar()->value(), 0);
        // The list scrolls by rows, so 120 puts row 120, design 121, at the top.
        List(d)->verticalScrollBar()->setValue(120);
        QTest::keyClick(Number(d), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible()) << "Escape closes the book";
    });
    InBook([&](FrmSekkei* d) {
        // The row at the top left corner is looked up, which tests what the user sees and not just
        // the scroll bar's number.
        EXPECT_EQ(List(d)->indexAt(QPoint(1, 1)).row(), 120);
        List(d)->verticalScrollBar()->setValue(37);
        // The position has to be kept on this way out too, not only after Escape.
        d->close(); // the close box
    });
    InBook([&](FrmSekkei* d) { EXPECT_EQ(List(d)->indexAt(QPoint(1, 1)).row(), 37); });
    // A fresh run starts at the top.
    frm.reset();
    // The new main window has no position to restore, so the place is remembered within a run and
    // not in the settings.
    StartWithBook();
    InBook([&](FrmSekkei* d) { EXPECT_EQ(List(d)->verticalScrollBar()->value(), 0); });
}

TEST_F(SekkeiTest, ClosingWithoutAReadStillShowsTheMainWindowAfresh) {
    StartWithBook();
    // Changed behind the main window's back: only the refresh after the book shows it.
    state.Cow.BW = 450;
    PutFeed(state, 3, "乾草", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 6);
    // Does nothing in the book; InBook then leaves it with Cancel.
    InBook([](FrmSekkei*) {});
    EXPECT_EQ(Box("TxtBW")->text(), QStringLiteral("450"));
    EXPECT_EQ(Kyuyo(1)->TextMatrix(2, 1), QStringLiteral("乾草"));
    // 6 kg at 86% dry matter is 5.16 kg: the refresh recalculates as well as redraws.
    EXPECT_EQ(GridNamed(QStringLiteral("GrdResult"))->TextMatrix(1, 2), QStringLiteral("5.16kg"));
    EXPECT_EQ(frm->windowTitle(), kMain);
}

TEST_F(SekkeiTest, TheTitleBoxHoldsThirtyTwoBytesOfCodePage932) {
    StartWithBook();
    InBook([&](FrmSekkei* d) {
        TextBox* name = Name(d);
        // 17 x 2 = 34 bytes exceed the 32. The commit is dropped as a whole and not shortened to
        // the 16 characters that would fit.
        Type(name, QString(17, QChar(0x7D66))); // 給, two bytes each
        EXPECT_TRUE(name->text().isEmpty()) << "34 bytes are refused whole";
        // 16 x 2 = 32 bytes fill the box exactly, so even one more single-byte letter is refused.
        Type(name, QString(16, QChar(0x7D66)));
        Commit(name, QStringLiteral("A"));
        EXPECT_EQ(name->text(), QString(16, QChar(0x7D66)));
        // Code page 932 has no emoji. The two characters before it would be valid, but they are
        // refused along with it.
        Type(name, QStringLiteral("給与") + QString::fromUtf8("\xF0\x9F\x90\x84")); // a cow emoji
        EXPECT_TRUE(name->text().isEmpty());
        // Committed in one piece, "12a" is refused whole. Typed key by key below, only the x is
        // dropped, and after 1, 2 and 3 the box is full, so 4 and 5 are ignored.
        Type(Number(d), QStringLiteral("12a"));
        EXPECT_EQ(Number(d)->text(), QString());
        QTest::keyClicks(Number(d), QStringLiteral("1x2345"));
        EXPECT_EQ(Number(d)->text(), QStringLiteral("123"));
    });
}

TEST_F(SekkeiTest, ScreenReadersReadTheLinesAndTheBoxesByTheirLabels) {
    StartWithBook();
    PutDesign(5, "給与A");
    InBook([&](FrmSekkei* d) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List(d));
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->text(QAccessible::Name).isEmpty());
        // At least 300, because a list may expose further children to a screen reader besides its
        // lines.
        ASSERT_GE(list->childCount(), 300);
        QStringList lines;
        for (int i = 0; i < list->childCount(); ++i) lines << list->child(i)->text(QAccessible::Name);
        EXPECT_TRUE(lines.contains(QStringLiteral("005 給与A")));
        // The boxes have no name of their own on screen, so a reader has to be given the text of
        // the label beside each.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Number(d))->text(QAccessible::Name), QStringLiteral("No."));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Name(d))->text(QAccessible::Name), QStringLiteral("見出し"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Button(d, "CmdWright"))->text(QAccessible::Name),
                  QStringLiteral("書込(W)"));
    });
}

} // namespace

TEST_F(SekkeiTest, NoTextIsCutOffAndTheLongestLineFits) {
    StartWithBook();
    PutDesign(3, "給与A");
    // 16 characters of two bytes in code page 932, the longest title a design can hold.
    PutDesign(4, QString(16, QChar(0x7D66)).toStdString());
    InBook([&](FrmSekkei* d) {
        ExpectTextsFit(d);
        // A number and a title of 32 bytes, beside the scroll bar.
        QListWidget* list = List(d);
        // The 8 pixels leave room for the margins that the bare text width does not include.
        EXPECT_LE(list->fontMetrics().horizontalAdvance(Line(d, 4)) + 8, list->viewport()->width());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        Type(Number(d), QStringLiteral("4"));
        Type(Name(d), QString(16, QChar(0x7D66)));
        EXPECT_LE(Name(d)->fontMetrics().horizontalAdvance(Name(d)->text()) + 8, Name(d)->width());
        // Shift is held during the screenshot so that it also shows the underlined label.
        QTest::keyPress(list, Qt::Key_Shift, Qt::ShiftModifier);
        Screenshot(d, QStringLiteral("FrmSekkei"));
        QTest::keyRelease(list, Qt::Key_Shift);
    });
}

// A title with a line break, already in a file: one line in the list and the caption, its
// control characters shown as "?". The title box takes none, pasted or typed.
TEST_F(SekkeiTest, ControlCharactersInATitleKeepItOneLine) {
    StartWithBook();
    PutDesign(4, "L1\r\nL2");
    PutDesign(6, "\x1b[31m赤\x7f");
    InBook([&](FrmSekkei* d) {
        // The carriage return and the line feed are replaced one for one, hence two question
        // marks.
        EXPECT_EQ(Line(d, 4), QStringLiteral("004 L1??L2"));
        // Only the escape and delete characters are replaced. The "[31m" between them is printable
        // and stays.
        EXPECT_EQ(Line(d, 6), QStringLiteral("006 ?[31m赤?"));
        // A control character inside the pasted text has the whole paste refused. A line break at
        // its very end, as copied from a spreadsheet cell, is dropped and the rest is taken.
        const struct {
            QString pasted, taken;
        } pastes[] = {{QStringLiteral("L1\r\nL2"), QString()},
                      {QStringLiteral("給与\t冬"), QString()},
                      {QStringLiteral("A\u0001B"), QString()},
                      {QStringLiteral("給与B\r\n"), QStringLiteral("給与B")}};
        for (const auto& p : pastes) {
            // The box is emptied first, so a refused paste shows as an empty text.
            Name(d)->setFocus();
            Name(d)->selectAll();
            QTest::keyClick(Name(d), Qt::Key_Delete);
            QGuiApplication::clipboard()->setText(p.pasted);
            QTest::keyClick(Name(d), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(Name(d)->text(), p.taken) << p.pasted.toStdString();
        }
        Ask(d, 4, "CmdRead");
    });
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("和牛飼料計算     ( 4) L1??L2"));
}

// The state keeps the design last read or written, as the caption shows it, so that the
// PDF is named after it without the caption being read back; a failed read keeps the last.
TEST_F(SekkeiTest, TheDesignReadOrWrittenIsTheCurrentDesign) {
    StartWithBook();
    PutDesign(4, "L1\r\nL2");
    PutDesign(5, "給与A    ");
    // 0 means that no design is current, although the file already holds two; the PDF then has
    // just the name of the print.
    EXPECT_EQ(state.SekkeiNo, 0);
    EXPECT_EQ(PdfFileName(PrintKind::Result, state), QStringLiteral("計算結果.pdf"));
    // Builds the file name once from the state and once from the title cut out of the caption. The
    // two must agree for both kinds of print after each read or write.
    const auto sameAsCaption = [&] {
        for (PrintKind kind : {PrintKind::Result, PrintKind::Seibun})
            EXPECT_EQ(PdfFileName(kind, state), PdfFileName(kind, DesignTitleOfCaption(frm->windowTitle())));
    };
    InBook([&](FrmSekkei* d) { Ask(d, 5, "CmdRead"); });
    EXPECT_EQ(state.SekkeiNo, 5);
    EXPECT_EQ(state.SekkeiTitle, "給与A");
    EXPECT_EQ(PdfFileName(PrintKind::Seibun, state), QStringLiteral("給与A 成分.pdf"));
    sameAsCaption();
    InBook([&](FrmSekkei* d) { Ask(d, 4, "CmdRead"); });
    // The state holds the cleaned title shown in the caption, not the raw one with its line break,
    // which could not go into a file name.
    EXPECT_EQ(state.SekkeiTitle, "L1??L2");
    sameAsCaption();
    InBook([&](FrmSekkei* d) {
        // Typed with two blanks at the end, which must be trimmed from the state just as on a
        // read.
        Type(Name(d), QStringLiteral("夏の給与  "));
        Ask(d, 42, "CmdWright");
    });
    EXPECT_EQ(state.SekkeiNo, 42);
    EXPECT_EQ(state.SekkeiTitle, "夏の給与");
    sameAsCaption();
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("ファイルエラーです。"));
    InBook([&](FrmSekkei* d) {
        // Removed while the book is open, so that the read of design 5 fails and design 42 has to
        // stay current.
        std::filesystem::remove(Path());
        Ask(d, 5, "CmdRead");
    });
    EXPECT_EQ(state.SekkeiNo, 42);
    EXPECT_EQ(state.SekkeiTitle, "夏の給与");
}

// A design holding 3.4E38, -1E6 and NaN: reading it says which numbers were left out,
// and no box or cell shows a number with digits missing.
TEST_F(SekkeiTest, OutOfRangeNumbersAreNamedAndLeftOut) {
    StartWithBook();
    PutDesign(9, "壊れた設計");
    std::string bytes = Get(QStr(Path()));
    // A design takes 1890 bytes, a head of 90 and 20 slots of 90 each, so design 9 starts at 8 x
    // 1890 = 15120 and slot n begins n x 90 bytes into it.
    const std::size_t at = 1890 * 8;
    // Writes the bits of a float low byte first, as the file stores them, whatever the byte order
    // of the machine. The offset counts from the start of design 9.
    const auto put = [&](std::size_t offset, float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int b = 0; b < 4; ++b) bytes[at + offset + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    };
    put(34, 3.4e38f);                                     // BW
    put(42, -1e6f);                                       // Milk
    // Within a slot the numbers start at byte 34. Eleven floats, DM to NDF, take 44 bytes, which
    // puts the amount at 34 + 44 = 78.
    put(90 + 78, 3.4e38f);                                // slot 1 amount
    put(2 * 90, 0x41);                                    // slot 2: a name...
    put(2 * 90 + 34, std::numeric_limits<float>::quiet_NaN()); // ...whose DM is NaN
    // A DM of 50 is in range, so slot 3 remains a feed and only its package price is at fault.
    put(3 * 90 + 34, 50);                                 // slot 3: a feed with a package of -1E6 yen
    put(3 * 90 + 86, -1e6f);
    Put(QStr(Path()), bytes);
    // Values unlike those in the design: 480 and 5 in the boxes afterwards show that the current
    // cow's weight and milk were kept where the design's were left out.
    state.Cow = {480, 1, 5, 0, 0.5f};
    frm->ShowCowStates();

    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, QStringLiteral("設計書 No.009 には入力できる範囲を外れた数値があり、次の値は読み込んでいません。\r"
                                       "牛の状態: 体重 (150-700 kg)、乳量 (0-15 kg) … 今までの値のままです。\r"
                                       "飼料の成分 (0-110): 02 … 飼料を空にしました。\r"
                                       "給与量 (10000 kg 未満): 01 … 0 にしました。\r"
                                       "規格・価格 (1000000 未満): 03 … 0 にしました。"));
    // One box names everything that was left out, grouped by kind of value, and only then does the
    // read finish.
    InBook([&](FrmSekkei* d) { Ask(d, 9, "CmdRead"); });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("給与設計書"));
    EXPECT_EQ(Box("TxtBW")->text(), QStringLiteral("480"));
    EXPECT_EQ(Box("TxtMilk")->text(), QStringLiteral("5"));
    EXPECT_EQ(Box("TxtSanreki")->text(), QStringLiteral("2")) << "what was in range is read";
    EXPECT_EQ(state.KyuyoTable[1].Value[Amount], 0);
    EXPECT_FALSE(state.KyuyoTable[2].HasFeed());
    EXPECT_EQ(state.CostTable[3].PackPrice, 0);
    // Checks every cell of both ration grids and the results, since one huge number let through
    // would spread into the sums.
    for (Grid* g : {Kyuyo(1), Kyuyo(2), GridNamed(QStringLiteral("GrdResult"))})
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c) EXPECT_TRUE(g->TextFits(r, c)) << g->objectName().toStdString() << r << c;
}

// A design stores single precision: a cow typed as 7.3 kg comes back as 7.3, not as the
// float's 7.30000019073486, which the narrow box would show with its last digits cut.
TEST_F(SekkeiTest, ReadCowValuesShowAsTheyWereTyped) {
    StartWithBook();
    // Neither 512.7 nor 7.3 can be held exactly in single precision, so a plain widening back to
    // double would show extra digits.
    PutDesign(2, "小数", {512.7, 1, 7.3, 0, 0.7f});
    InBook([&](FrmSekkei* d) { Ask(d, 2, "CmdRead"); });
    EXPECT_EQ(Box("TxtBW")->text(), QStringLiteral("512.7"));
    EXPECT_EQ(Box("TxtMilk")->text(), QStringLiteral("7.3"));
    EXPECT_EQ(Box("TxtDG")->text(), QStringLiteral("0.7"));
    // Exact equality with the double 7.3: the value itself is restored to its short decimal form,
    // not just its text in the box.
    EXPECT_EQ(state.Cow.Milk, 7.3);
}
