// SPDX-License-Identifier: MIT
// The main window's File menu commands, home-mix registration and the way to the feed
// selection dialog.
#include "files/FoodFile.h"
#include "files/SekkeiFile.h"
#include "state/FoodTable.h"
#include "tests/WorkedExample.h"
#include "tests/support/MainWindowTest.h"
#include "ui/dialogs/FrmFoodSelect.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace zkt;
using namespace zkt::test;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Each value is its own index, except DM, which is set after the loop so that it is not
// overwritten.
FoodRecord Feed(const std::string& name, float dm) {
    FoodRecord f;
    f.FoodName = name;
    for (int k = 1; k <= kFoodValues; ++k) f.FoodValue[k] = static_cast<float>(k);
    f.FoodValue[DM] = dm;
    return f;
}

const char* const kFoodFilter = "飼料成分ファイル(ZKF)|*.zkf|全てのファイル|*.*|";
const char* const kSekkeiFilter = "設計ファイル(ZKP)|*.zkp|全てのファイル|*.*|";
// The lines of this question are parted by \n, while the other messages in these tests use \r. The
// texts are compared as they stand, so the difference matters.
const char* const kUnsaved = "飼料成分の変更を記憶してません.\n処理を続けますか？";

// Each test starts with two feeds that are in memory but not yet saved. A command is triggered
// through its menu action, with its message boxes, file dialogs or modal windows scripted
// beforehand, and is then judged by the state, the files on disk and the texts in the grids.
class FileMenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Start();
        // The library is filled after Start(), so these feeds exist only in memory and the feed
        // file does not hold them yet.
        state.FoodTable[1] = Feed("乾草", 86);
        state.FoodTable[2] = Feed("配合飼料", 88);
        // With this flag set, the commands that replace the library ask about unsaved changes
        // first. A test that wants no question clears it.
        state.FoodChanged = true;
        // A file of two other feeds to switch to.
        FoodTable other;
        other[1] = Feed("ビートパルプ", 90);
        other[2] = Feed("稲わら", 85);
        ASSERT_EQ(WriteFoodFile(StdStr(File(QStringLiteral("other.zkf"))), other), FileStatus::Ok);
    }

    // Every text of the main window's four grids, to see that a command leaves them alone.
    QStringList Shown() const {
        // The texts are gathered grid by grid and row by row, so two lists are equal only if the
        // number of cells and each text agree.
        QStringList texts;
        for (const char* name : {"GrdResult", "GrdResult2", "grdKyuyo(1)", "grdKyuyo(2)"}) {
            Grid* g = GridNamed(QString::fromLatin1(name));
            for (int r = 0; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c) texts << g->TextMatrix(r, c);
        }
        return texts;
    }
    // Only the ration and its costs are taken from the example. The library, the file names and
    // the change flags stay those of the fixture.
    void ShowWorkedExample() {
        const AppState example = WorkedExample();
        state.KyuyoTable = example.KyuyoTable;
        state.CostTable = example.CostTable;
        Recalculate();
    }
};

void ExpectOptions(const FileDialogOptions& o, const char* title, const char* filter, const char* ext,
                   const QString& fileName, int flags) {
    EXPECT_EQ(o.DialogTitle, U(title));
    EXPECT_EQ(o.Filter, U(filter));
    EXPECT_EQ(o.DefaultExt, U(ext));
    EXPECT_EQ(o.FileName, fileName);
    EXPECT_EQ(o.Flags, flags);
}

} // namespace

TEST_F(FileMenuTest, WriteFoodAsksFirst) {
    // Copied before the command runs, so the checks look at the file that was in use then.
    const std::string file = state.CurrentFoodFile;
    {
        ScriptedMsgBox boxes;
        // Cancel comes first: the file must still read as empty and the flag stay set, so the OK
        // pass below starts from the same state.
        boxes.Answer(kIdCancel, U("飼料成分ファイルを更新します。"));
        Action("MnuWriteFood")->trigger();
        EXPECT_EQ(boxes.Boxes()[0].title, U("成分ファイル更新"));
        EXPECT_EQ(boxes.Boxes()[0].style, kMbOkCancel);
    }
    EXPECT_EQ(Get(file), "");
    EXPECT_TRUE(state.FoodChanged);
    {
        ScriptedMsgBox boxes;
        boxes.Answer(kIdOk);
        Action("MnuWriteFood")->trigger();
    }
    FoodTable read;
    // Reading the file back shows that the feeds reached the disk; the cleared flag alone would
    // not prove it.
    ASSERT_EQ(ReadFoodFile(file, read), FileStatus::Ok);
    EXPECT_EQ(read[2].FoodName, "配合飼料");
    EXPECT_FALSE(state.FoodChanged);
}

// No to the question, or a cancelled file dialog, leaves everything as it was.
TEST_F(FileMenuTest, FeedFileCommandsStopOnNoOrCancel) {
    const FoodTable before = state.FoodTable;
    const std::string file = state.CurrentFoodFile;
    // Both commands would replace the library, so they ask the same question and must stop in the
    // same two places.
    for (const char* item : {"MnuNewFoodFile", "MnuChangeFoodFile"}) {
        SCOPED_TRACE(item);
        {
            ScriptedMsgBox boxes;
            ScriptedFileDialog files; // asked nothing
            boxes.Answer(kIdNo, U(kUnsaved));
            Action(item)->trigger();
            EXPECT_EQ(boxes.Boxes()[0].title, U("確認"));
            EXPECT_EQ(boxes.Boxes()[0].style, kMbYesNo | kMbQuestion);
            // After No, the command must end before it asks for a file.
            EXPECT_TRUE(files.Requests().empty());
        }
        {
            ScriptedMsgBox boxes;
            ScriptedFileDialog files;
            boxes.Answer(kIdYes);
            files.Cancel();
            Action(item)->trigger();
        }
        EXPECT_EQ(state.FoodTable, before);
        EXPECT_EQ(state.CurrentFoodFile, file);
        // The flag has to survive for the next item too, which would otherwise not ask its
        // question.
        EXPECT_TRUE(state.FoodChanged);
    }
}

TEST_F(FileMenuTest, NewFeedFileIsEmptyAndLeavesTheMainWindowAlone) {
    ShowWorkedExample();
    const QStringList shown = Shown();
    // Taken after the example has been calculated, so ResultTable holds real results to compare
    // with.
    const AppState before = state;
    const QString path = File(QStringLiteral("新規.ZKF"));
    // The old content also makes the size check below mean something: a file of 0 bytes shows that
    // the feed in it was removed.
    Put(path, "\"古い\",1,2,3,4,5,6,7,8,9,10,11,12\r\n"); // replaced after the overwrite question
    ScriptedMsgBox boxes;
    ScriptedFileDialog files;
    boxes.Answer(kIdYes, U(kUnsaved));
    files.Choose(path);
    Action("MnuNewFoodFile")->trigger();

    ASSERT_EQ(files.Requests().size(), 1u);
    ExpectOptions(files.Requests()[0], "新規飼料成分ファイル作成", kFoodFilter, "ZKF", U("新規.ZKF"), 2054);
    EXPECT_EQ(std::filesystem::file_size(StdStr(path)), 0u);
    // An empty feed file stands for a library in which each code is free, so no feed of the old
    // one may remain.
    for (int code = 1; code <= kFoods; ++code) ASSERT_TRUE(IsFreeCode(state.FoodTable, code)) << code;
    EXPECT_EQ(state.CurrentFoodFile, StdStr(path));
    EXPECT_FALSE(state.FoodChanged);
    EXPECT_EQ(state.Settings.FoodFile, before.Settings.FoodFile) << "the next start uses the settings' file";
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(state.ResultTable, before.ResultTable);
    EXPECT_EQ(state.SekkeiChanged, before.SekkeiChanged);
}

TEST_F(FileMenuTest, ChangeFeedFileReadsTheChosenFile) {
    state.FoodChanged = false; // no question then
    const QString path = File(QStringLiteral("other.zkf"));
    const QStringList shown = Shown();
    ScriptedFileDialog files;
    files.Choose(path);
    Action("MnuChangeFoodFile")->trigger();
    ASSERT_EQ(files.Requests().size(), 1u);
    // The dialog offers the feed file from the settings as its file name.
    ExpectOptions(files.Requests()[0], "飼料成分ファイル読込", kFoodFilter, "ZKF", QStr(state.Settings.FoodFile), 6150);
    EXPECT_EQ(state.FoodTable[1].FoodName, "ビートパルプ");
    EXPECT_EQ(state.FoodTable[2].FoodName, "稲わら");
    EXPECT_TRUE(IsFreeCode(state.FoodTable, 3));
    EXPECT_EQ(state.CurrentFoodFile, StdStr(path));
    // The change lasts for this run only: the file in use moves to the chosen path and the
    // settings keep theirs.
    EXPECT_NE(state.Settings.FoodFile, StdStr(path));
    EXPECT_EQ(Shown(), shown);
}

// A feed file that cannot be made or read is reported; the library and the file in use stay.
TEST_F(FileMenuTest, AFeedFileThatCannotBeTakenIsReported) {
    const FoodTable before = state.FoodTable;
    const std::string file = state.CurrentFoodFile;
    Put(File(QStringLiteral("design.zkf")), std::string(900, '\0')); // not a feed file
    // Three ways to fail: a file that cannot be created, one that exists but is not text, and one
    // that is missing. Only the second has a line saying what is wrong with the content.
    const struct {
        const char* item;
        QString path;
        const char* firstLine;
        const char* why; // the line that says what is wrong with the file, if any
    } cases[] = {
        {"MnuNewFoodFile", File(QStringLiteral("no such folder/新規.ZKF")), "飼料成分ファイルを作成できません。", nullptr},
        {"MnuChangeFoodFile", File(QStringLiteral("design.zkf")), "飼料成分ファイルを読み込めません。",
         "1 行目に文字でないバイト (NUL) があります。テキストのファイルではありません。"},
        {"MnuChangeFoodFile", File(QStringLiteral("gone.zkf")), "飼料成分ファイルが見つかりません。", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ScriptedMsgBox boxes;
        ScriptedFileDialog files;
        // The answers are laid down in the order of the command: Yes to the unsaved changes, then
        // the path, then OK to the report.
        boxes.Answer(kIdYes, U(kUnsaved));
        files.Choose(c.path);
        boxes.Answer(kIdOk);
        Action(c.item)->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        // The report has three lines, parted by \r: what failed, the path, and that the old feeds
        // stay in use. A reason, if there is one, comes before the last.
        QStringList lines = boxes.Boxes()[1].text.split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), c.why ? 4 : 3);
        EXPECT_EQ(lines[0], U(c.firstLine));
        EXPECT_EQ(lines[1], c.path);
        if (c.why) {
            // takeAt removes the reason as it is compared, so the closing line is at index 2 in
            // both kinds of report.
            EXPECT_EQ(lines.takeAt(2), U(c.why));
        }
        EXPECT_EQ(lines[2], U("今までの飼料成分をそのまま使います。"));
        EXPECT_EQ(state.FoodTable, before);
        EXPECT_EQ(state.CurrentFoodFile, file);
        // The refused file must not clear the flag. The next case also counts on it for its first
        // question.
        EXPECT_TRUE(state.FoodChanged);
    }
}

TEST_F(FileMenuTest, NewDesignFileHoldsThreeHundredFreeDesigns) {
    ShowWorkedExample();
    const KyuyoTable ration = state.KyuyoTable;
    // Run with the flag set and cleared: the command must neither ask about it nor change it.
    for (bool changed : {true, false}) {
        SCOPED_TRACE(changed);
        state.SekkeiChanged = changed;
        const QString path = File(changed ? QStringLiteral("a.zkp") : QStringLiteral("b.zkp"));
        ScriptedFileDialog files;
        files.Choose(path);
        Action("MnuNewSekkeiFile")->trigger(); // no question, whatever is unsaved
        ASSERT_EQ(files.Requests().size(), 1u);
        ExpectOptions(files.Requests()[0], "新規設計ファイル作成", kSekkeiFilter, "ZKP", U("新規.ZKP"), 2054);
        // 300 designs of 1890 bytes each: 300 x 1890 = 567000. A new file has its full length from
        // the start, even though each design in it is free.
        EXPECT_EQ(std::filesystem::file_size(StdStr(path)), 567000u);
        SekkeiTitles titles;
        ASSERT_EQ(ReadSekkeiTitles(StdStr(path), titles), FileStatus::Ok);
        for (int n = 1; n <= kDesigns; ++n) ASSERT_TRUE(IsFreeSekkei(titles[n])) << n;
        EXPECT_EQ(state.CurrentSekkeiFile, StdStr(path));
        EXPECT_EQ(state.SekkeiChanged, changed);
        // A new design file does not touch the ration being worked on. Slots 1 and 11 are checked
        // as samples.
        EXPECT_EQ(state.KyuyoTable[1].Name, ration[1].Name);
        EXPECT_EQ(state.KyuyoTable[11].Value[Amount], ration[11].Value[Amount]);
    }
    // As with the feed file, the settings keep the path they had.
    EXPECT_NE(state.Settings.SekkeiFile, state.CurrentSekkeiFile);
}

TEST_F(FileMenuTest, DesignFileCommandsChangeOnlyTheFileInUse) {
    const std::string first = state.CurrentSekkeiFile;
    {
        ScriptedFileDialog files;
        // One Cancel for each of the two commands triggered below.
        files.Cancel().Cancel();
        Action("MnuNewSekkeiFile")->trigger();
        Action("MnuChangeSekkeiFile")->trigger();
        EXPECT_EQ(state.CurrentSekkeiFile, first);
    }
    {
        // A file that cannot be made is reported, and the file in use stays.
        ScriptedFileDialog files;
        ScriptedMsgBox boxes;
        const QString path = File(QStringLiteral("no such folder/x.zkp"));
        files.Choose(path);
        // The whole text is compared: the failure, the path and the closing line, parted by \r.
        boxes.Answer(kIdOk, U("設計ファイルを作成できません。\r") + path + U("\r今までの設計ファイルをそのまま使います。"));
        Action("MnuNewSekkeiFile")->trigger();
        EXPECT_EQ(state.CurrentSekkeiFile, first);
    }
    // Changing takes the path as it is: the design book reads the file when it opens.
    const QString other = File(QStringLiteral("other.zkp"));
    // No design file was made under this name, so the command succeeds only because it does not
    // open the file.
    ScriptedFileDialog files;
    files.Choose(other);
    Action("MnuChangeSekkeiFile")->trigger();
    ASSERT_EQ(files.Requests().size(), 1u);
    // The name offered is the file in use before the change, which is why it is compared with
    // `first`.
    ExpectOptions(files.Requests()[0], "設計ファイル読込", kSekkeiFilter, "ZKP", QStr(first), 6150);
    EXPECT_EQ(state.CurrentSekkeiFile, StdStr(other));
    EXPECT_EQ(state.Settings.SekkeiFile, first);
    EXPECT_EQ(Action("MnuChangeSekkeiFile")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

// The mix of the worked example is offered at the first free code, unnamed.
TEST_F(FileMenuTest, HomeMixOpensTheEditorAtTheFirstFreeCode) {
    // Codes 1 to 12 and 14 are taken, so the free code is a gap at 13. A search for the place
    // after the last feed would give 15.
    for (int code = 1; code <= 12; ++code) state.FoodTable[code] = Feed("飼料" + std::to_string(code), 80);
    state.FoodTable[14] = Feed("飼料14", 80);
    ShowWorkedExample();
    state.MixValue = {}; // stale: the command must calculate before it reads the mix
    const KyuyoTable ration = state.KyuyoTable;
    const CostTable cost = state.CostTable;
    const QStringList shown = Shown();
    state.FoodChanged = false;
    // The handler is set before the command, because the editor holds the trigger() call until it
    // is closed. The mix is therefore checked and stored inside the handler.
    WhenModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("FrmFoodEdit"));
        EXPECT_EQ(Child<QLabel>(w, "LblCode")->text(), QStringLiteral("013"));
        EXPECT_EQ(Child<TextBox>(w, "TxtName")->text(), QString());
        // The texts in the order of the boxes, so box k is compared with entry k - 1. Values 6 to
        // 8 have two decimals and the others one.
        const char* expected[] = {"86.5", "7.8", "5.0", "52.5", "2.3", "1.85",
                                  "0.43", "0.33", "24.5", "29.5", "52.0", "35.0"};
        for (int k = 1; k <= kFoodValues; ++k)
            EXPECT_EQ(Child<TextBox>(w, QStringLiteral("TxtFoodValue(%1)").arg(k))->text(), QString::fromLatin1(expected[k - 1])) << k;
        // Without a name the mix cannot be stored.
        {
            // The box is scripted before the click that brings it up. The refusal leaves the
            // editor open, so the name can be typed in and the same button pressed again.
            ScriptedMsgBox boxes;
            boxes.Answer(kIdOk, U("飼料名またはＤＭが空欄です"));
            Child<QPushButton>(w, "CmdChange")->click();
        }
        QTest::keyClicks(Child<TextBox>(w, "TxtName"), QStringLiteral("TMR 1"));
        Child<QPushButton>(w, "CmdChange")->click();
    });
    Action("MnuTMR")->trigger();
    EXPECT_EQ(state.FoodTable[13].FoodName, "TMR 1");
    // The stored numbers match the first and last texts shown in the editor, 86.5 and 35.0.
    EXPECT_FLOAT_EQ(state.FoodTable[13].ValueOrZero(DM), 86.5f);
    EXPECT_FLOAT_EQ(state.FoodTable[13].ValueOrZero(Price), 35.0f);
    EXPECT_TRUE(state.FoodChanged);
    // Registering the mix only adds a feed to the library. The ration and the costs it was made
    // from must stay as they were.
    EXPECT_EQ(state.KyuyoTable[1].Name, ration[1].Name);
    EXPECT_EQ(state.KyuyoTable[1].Value, ration[1].Value);
    EXPECT_EQ(state.CostTable[11].PackPrice, cost[11].PackPrice);
    EXPECT_EQ(Shown(), shown) << "nothing is redrawn";
}

TEST_F(FileMenuTest, HomeMixOfAnEmptyRationOffersDmZero) {
    WhenModal([](QWidget* w) {
        // The fixture's two feeds hold codes 1 and 2, so 003 is the first free one.
        EXPECT_EQ(Child<QLabel>(w, "LblCode")->text(), QStringLiteral("003"));
        // A ration without feeds still gives a number, 0.0, and the editor opens with it instead
        // of the command refusing.
        EXPECT_EQ(Child<TextBox>(w, "TxtFoodValue(1)")->text(), QStringLiteral("0.0"));
        Child<QPushButton>(w, "CmdCancel")->click();
    });
    const FoodTable before = state.FoodTable;
    Action("MnuTMR")->trigger();
    EXPECT_EQ(state.FoodTable, before);
}

TEST_F(FileMenuTest, HomeMixWithAFullLibraryOnlyTellsWhy) {
    // With each code taken there is no place to offer, so the command ends with the message.
    for (int code = 1; code <= kFoods; ++code) state.FoodTable[code] = Feed("飼料" + std::to_string(code), 80);
    const FoodTable before = state.FoodTable;
    ScriptedMsgBox boxes;
    boxes.Answer(kIdOk, U("登録できる場所がありません。\r飼料リストに空きを作れば登録できるようになります。"));
    Action("MnuTMR")->trigger(); // an editor opening here would fail the test
    EXPECT_EQ(boxes.Boxes()[0].style, kMbOk);
    EXPECT_EQ(boxes.Boxes()[0].title, kAppTitle);
    EXPECT_EQ(state.FoodTable, before);
}

// Ctrl+E from the main window: the feed chosen there appears in the fed-feed grid.
TEST_F(FileMenuTest, FeedSelectionFromTheEditMenuRedrawsTheMainWindow) {
    EXPECT_EQ(Action("MnuFoodGive")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    // The handler plays the whole visit: it types feed code 2 and slot 12, then presses CmdSelect.
    // That leaves the dialog open, so CmdCancel is needed to close it and let trigger() return.
    WhenModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("FrmFoodSelect"));
        QTest::keyClicks(Child<TextBox>(w, "TxtCode"), QStringLiteral("2"));
        QTest::keyClicks(Child<TextBox>(w, "TxtNumber"), QStringLiteral("12"));
        Child<QPushButton>(w, "CmdSelect")->click();
        Child<QPushButton>(w, "CmdCancel")->click();
    });
    Action("MnuFoodGive")->trigger();
    EXPECT_EQ(state.KyuyoTable[12].Name, "配合飼料");
    // Slot 12 is shown in row 1 of the second grid. Its text shows that the grid was redrawn, not
    // only the table changed.
    EXPECT_EQ(Kyuyo(2)->TextMatrix(1, 1), U("配合飼料"));
    // The list index counts from 0, so code 2 is kept as 1.
    EXPECT_EQ(state.FoodListIndex, 1);
}
