// SPDX-License-Identifier: MIT
#pragma once

#include "calc/Optimize.h"

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QPushButton;
class QTimer;

namespace zkt {

class Grid;
class LibrarySearch;
class MainRoutines;
class TextBox;
struct AppState;

// The least-cost ration: bounds on each nutrient's sufficiency and on each fed feed's
// amount, typed into boxes over the cells of two grids; after every edit the cheapest
// amounts that meet them, the sufficiency they give and the cost per day, beside the
// current ones. "適用" writes the amounts into the ration and refreshes the main window;
// "キャンセル" changes nothing. "飼料リストから選ぶ" adds the priced library feeds as
// candidates, each with a tick and bounds; the window then grows to list them and, beside
// them, what the proposal's bounds and prices are worth. That search may take seconds, so
// it runs on a thread of its own: the window stays live, says it is calculating, and keeps
// "適用" off until the answer to the inputs now in it is shown; a newer edit stops an
// older search. `searchLimitMs` bounds the search for which library feeds fit.
class FrmOptimize final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmOptimize)
public:
    FrmOptimize(AppState& state, MainRoutines& main, int searchLimitMs = kSearchLimitMs);
    ~FrmOptimize() override;
    // Closed any way, a running search is stopped and waited for.
    void done(int result) override;

signals:
    // A proposal, or why there is none, is on the screen for the inputs now in the window.
    void ProposalShown();

private:
    void CreateNutrientGrid();
    void CreateFeedGrid();
    TextBox* BoundBox(Grid* grid, int row, int col, const QString& name, const QString& spoken);
    TextBox* NewBoundBox(QWidget* parent, const QString& name, const QString& spoken);
    void PlaceBoxes();
    OptimizeBounds Bounds() const;
    void Solve();
    void ShowCurrent();
    void Answered(unsigned question, OptimizeResult result);
    void ShowAnswer();
    void ClearStale();
    void ShowProposal(const AppState& after);
    void ShowMessage();
    void Apply();
    void CreateLibraryPanel();
    void Arrange();
    LibraryOptions Options() const;
    void ShowLibrary();
    void ShowWorth();
    void PlaceWorth();
    void FitRows();
    double LibraryPartHeight() const;
    bool FromLibrary() const;

    AppState& m_state;
    MainRoutines& m_main;
    std::vector<int> m_slots; // the fed slots, one per row of GrdFeed
    OptimizeResult m_result;  // the proposal shown
    int m_searchLimitMs;
    // Each change of the inputs is a new question; only the answer to the last is shown.
    unsigned m_question = 0;
    bool m_pending = false;
    QTimer* m_stale = nullptr;
    std::unique_ptr<LibrarySearch> m_search;

    Grid* GrdNutrient = nullptr;
    Grid* GrdFeed = nullptr;
    std::array<TextBox*, kNutrients + 1> TxtLower{}, TxtUpper{};
    std::array<TextBox*, kSlots + 1> TxtFeedMin{}, TxtFeedMax{};
    QCheckBox* ChkNR = nullptr;
    QCheckBox* ChkDMBW = nullptr;
    QPlainTextEdit* TxtMessage = nullptr;
    QPushButton* CmdApply = nullptr;
    QPushButton* CmdCancel = nullptr;

    // From the library: built when first asked for, shown only while ticked.
    struct Candidate {
        int Code = 0;
        QCheckBox* Use = nullptr;
        TextBox* Min = nullptr;
        TextBox* Max = nullptr;
        QLabel* Proposal = nullptr;
    };
    QCheckBox* ChkLibrary = nullptr;
    QLabel* LblLibrary = nullptr;
    QScrollArea* ScrLibrary = nullptr;
    std::vector<Candidate> m_candidates;
    Grid* GrdWorth = nullptr;
    double m_width = 0, m_below = 0;
    int m_libraryRows = 0, m_worthRows = 0; // lines shown at once: FitRows
};

} // namespace zkt
