// SPDX-License-Identifier: MIT
#pragma once

#include "state/ClipTable.h"
#include "ui/main/MenuCommands.h"

#include <QPointer>

#include <functional>

class QAction;
class QWidget;

namespace zkt {

class FrmClip;
class FrmGraph;
class FrmHojohyouZKT;

// The View menu's windows beside the main window: each item's tick says whether its window
// is open (the clip window: shown), and the window clears the tick itself when it closes.
class ViewCommands final : public MenuCommands {
    Q_DISABLE_COPY_MOVE(ViewCommands)
public:
    struct Items {
        QAction* MnuHojo;
        QAction* MnuGraph;
        QAction* MnuClip;
    };
    // `addView` hands each new window to the main window, which closes it before the
    // settings are written.
    ViewCommands(AppState& state, MainRoutines& main, const Items& items, std::function<void(QWidget*)> addView);

private:
    void MnuHojoClick(bool checked);
    void MnuGraphClick(bool checked);
    void MnuClipClick(bool checked);
    template <class View>
    View* OpenOrClose(QPointer<View>& view, QAction* item, bool checked);

    Items m_items;
    std::function<void(QWidget*)> m_addView;
    QPointer<FrmHojohyouZKT> m_hojo;
    QPointer<FrmGraph> m_graph;
    QPointer<FrmClip> m_clipWindow;
    ClipState m_clip; // the clip's slots outlive its window, for the whole run
};

} // namespace zkt
