// SPDX-License-Identifier: MIT
#pragma once

#include "files/ClipFile.h"

#include "state/ClipTable.h"
#include "ui/views/ViewWindow.h"

#include <QPointer>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;

namespace zkt {

struct AppState;
class Grid;
class ToolImage;

// The clip: up to eight rations stored side by side for comparison, copied to the
// clipboard, saved to and opened from a clip file. The slots live in `clip`, which outlives
// the window: hiding or closing it loses nothing.
class FrmClip final : public ViewWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmClip)
public:
    FrmClip(AppState& state, MainRoutines& main, ClipState& clip);

    // The operations of the buttons, keys, tool images and menus.
    void StoreSlot(int n);
    void ClearSlot(int n);
    void ShowClip();
    void CopyToClipboard();
    void ClearAll();
    void SaveClipFile();
    void OpenClipFile();
    void Hide();

    // ChkClip from ClipOption, after the settings have changed it.
    void ShowClipOption();

signals:
    // Hidden from inside the window; the main window clears its tick.
    void Hidden();

protected:
    bool PreviewKey(QObject* watched, QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateToolBar(QWidget* client);
    void CreateMenus();
    void CreateGrids(QWidget* client);
    void PlaceSlotButtons(QWidget* client);
    void ChangeView();
    void KeepLowerRowsFilled();
    void FitColumns();
    QSize LayOut();
    void ShowFileCaption(const QString& path);

    void ReportClipText(const QString& path, const ClipFileText& text);
    AppState& m_state;
    ClipState& m_clip;
    // The key last previewed, where it was last seen and when it was pressed. Qt hands a key
    // a control leaves alone to the control's parent, the same event; a new key may come in
    // a new event at the same address, but never first at a control above the one that last
    // saw the old key, and a real one never with the old key's time.
    struct SeenKey {
        const QKeyEvent* event = nullptr;
        QPointer<QWidget> at;
        quint64 timestamp = 0;
    };
    SeenKey m_keySeen;
    bool OnItsWayUp(QObject* watched, const QKeyEvent* e) const;
    std::array<double, kClipSlots + 1> m_colTwips{}; // the widths both grids' columns are laid out with

    QWidget* picMenu = nullptr;
    ToolImage* imgOpen = nullptr;
    ToolImage* imgSave = nullptr;
    ToolImage* imgClip = nullptr;
    ToolImage* imgClear = nullptr;
    ToolImage* imgClose = nullptr;
    QLabel* lblChip = nullptr;
    QComboBox* cboClip = nullptr;
    QCheckBox* ChkClip = nullptr;
    std::array<QPushButton*, 9> CmdClip{}; // 1..8
    QLabel* m_shiftClear = nullptr;
    Grid* GrdClip = nullptr;
    Grid* GrdClip2 = nullptr;

    QMenu* MnuFile = nullptr;
    QAction* MnuLoad = nullptr;
    QAction* MnuSave = nullptr;
    QAction* MnuClose = nullptr;
    QMenu* MnuEdit = nullptr;
    QAction* MnuClip = nullptr;
    QAction* MnuClear = nullptr;
};

} // namespace zkt
