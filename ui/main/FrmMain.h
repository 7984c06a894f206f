// SPDX-License-Identifier: MIT
#pragma once

#include "files/FoodFile.h"
#include "state/AppState.h"
#include "state/CowInput.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/StateNotifier.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;

namespace zkt {

class Grid;
class KyuyoPanel;
class Label;
class LineControl;
class TextBox;

// The main window: the cow-state line, the four grids and the menus. Its controls are its
// own, each named as it is known (TxtBW, grdKyuyo(1), MnuQuite); other windows ask for
// what they need through the routines of MainRoutines. The fed-feed grids are run by
// KyuyoPanel, and the menus' commands by the controllers of MenuCommands.h.
class FrmMain final : public QMainWindow, public MainRoutines {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmMain)
public:
    FrmMain(AppState& state, const QString& programDir, QWidget* parent = nullptr);
    ~FrmMain() override;

    // Run once by the start-up: places and shows the window, takes the working copies of
    // the settings, loads the library, computes and shows the empty ration.
    void Load();

    QWidget* Window() override { return this; }
    StateNotifier& Notifier() override { return m_notifier; }
    void SetCaption(const QString& caption) override;

    // What the window shows of the state; each follows the notifier's signal of that part.
    void ShowCowStates();
    void ShowResult();
    void ShowKyuyo();

    // The exit request of the close box and the Quit item: saves the library unless the
    // settings say not to, asks when something is unsaved, and ends through EndProgram.
    void ExitRequest();
    // Closes the views, stores the window position, writes the settings file, ends.
    void EndProgram();
    bool Ended() const { return m_ended; }

    bool SaveFoodFile() override;
    void BringToFront() override;

    // When the settings file could not be read, it is left as it is at exit.
    void SetWriteSettingsAtExit(bool write) { m_writeSettings = write; }
    // Where the settings file is written, when it is not the program directory.
    void SetDataDirectory(const QString& dir) { m_dataDir = dir; }

    // Modeless views that close (and store their positions) before the settings are written.
    void AddView(QWidget* view) { m_views.emplace_back(view); }

    KyuyoPanel& Kyuyo() { return *m_kyuyo; }
    const QString& HelpFile() const { return m_helpFile; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void LoadFoodFile();
    struct FoodFileInUse {
        FileStatus status = FileStatus::Ok; // of reading the file in use now
        FoodFileFault fault;
        FoodFileLoss loss;    // what a file that reads holds that the library does not
        bool notRead = false; // it holds what the library does not
        bool regular = false; // it is a file that can be kept
    };
    enum class FoodSave { Saved, Declined, Failed, ReadOnly };
    FoodSave TrySaveFoodFile();
    FoodFileInUse CheckFoodFileInUse() const;
    bool MayReplaceFoodFile(const FoodFileInUse& in);
    void PlaceAtStoredPosition();
    void CreateCowLine(QWidget* client);
    void CreateGrids(QWidget* client);
    void CreateMenus();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {});
    void LayOutGrids();
    void FitClientToControls();

    // The cow-state line.
    void ConnectCowLine();
    TextBox* CowBox(CowField field) const;
    void CommitOnEnter(CowField field);
    void CommitOnLeaving(CowField field);
    bool StoreCowField(CowField field);
    void CommitFocusedCowField();
    void CommitNin();
    void ShowRange(int label);

    AppState& m_state;
    StateNotifier m_notifier{m_state};
    QString m_programDir;
    QString m_dataDir; // the settings file's directory
    QString m_helpFile;
    QWidget* m_client = nullptr;
    std::vector<QPointer<QWidget>> m_views;
    bool m_writeSettings = true;
    std::string m_missingAtStart; // the feed file the settings named, when it was not there
    bool m_ended = false;
    QPoint m_placedAt;            // where the stored position put the window
    bool m_keepStoredPosition = false;

    // Cow-state line.
    std::array<Label*, 5> LblStates{};
    std::array<Label*, 3> Lbl{};
    TextBox* TxtBW = nullptr;
    TextBox* TxtSanreki = nullptr;
    TextBox* TxtMilk = nullptr;
    QCheckBox* ChkNin = nullptr;
    TextBox* TxtDG = nullptr;
    std::array<LineControl*, 2> LineSikiri{};

    // Grids: the results, and the fed feeds with their editor.
    Grid* GrdResult = nullptr;
    Grid* GrdResult2 = nullptr;
    KyuyoPanel* m_kyuyo = nullptr;

    // Menus.
    QMenu* MnuFile = nullptr;
    QAction* MnuSekkei = nullptr;
    QAction* MnuTMR = nullptr;
    QAction* MnuBar0 = nullptr;
    QAction* MnuWriteFood = nullptr;
    QMenu* MnuNew = nullptr;
    QAction* MnuNewFoodFile = nullptr;
    QAction* MnuNewSekkeiFile = nullptr;
    QMenu* MnuChange = nullptr;
    QAction* MnuChangeFoodFile = nullptr;
    QAction* MnuChangeSekkeiFile = nullptr;
    QMenu* MnuPrint = nullptr;
    QAction* MnuPrintResult = nullptr;
    QAction* MnuPrintSeibun = nullptr;
    QAction* MnuBar1 = nullptr;
    QAction* MnuQuite = nullptr;
    QMenu* m_edit = nullptr;
    QAction* MnuCowStates = nullptr;
    QAction* MnuFoodGive = nullptr;
    QAction* MnuCost = nullptr;
    QAction* MnuOptimize = nullptr;
    QMenu* mnuView = nullptr;
    QAction* MnuHojo = nullptr;
    QAction* MnuGraph = nullptr;
    QAction* MnuClip = nullptr;
    QAction* MnuNR = nullptr;
    QMenu* MnuOption = nullptr;
    QAction* MnuIni = nullptr;
    QMenu* MnuHelp_ = nullptr;
    QAction* MnuHelp = nullptr;
    QAction* MnuAbout = nullptr;
};

} // namespace zkt
