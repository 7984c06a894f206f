// SPDX-License-Identifier: MIT
#include "ui/main/ViewCommands.h"

#include "ui/views/FrmClip.h"
#include "ui/views/FrmGraph.h"
#include "ui/views/FrmHojohyouZKT.h"

#include <QAction>

namespace zkt {

ViewCommands::ViewCommands(AppState& state, MainRoutines& main, const Items& items,
                           std::function<void(QWidget*)> addView)
    : MenuCommands(state, main), m_items(items), m_addView(std::move(addView)) {
    // triggered, not toggled: only the user's choice opens or closes a window, while a
    // window that closes by itself merely takes the tick away.
    connect(items.MnuHojo, &QAction::triggered, this, &ViewCommands::MnuHojoClick);
    connect(items.MnuGraph, &QAction::triggered, this, &ViewCommands::MnuGraphClick);
    connect(items.MnuClip, &QAction::triggered, this, &ViewCommands::MnuClipClick);
}

// The tick opens the window, once; its removal closes it. Returns the window just opened.
template <class View>
View* ViewCommands::OpenOrClose(QPointer<View>& view, QAction* item, bool checked) {
    if (!checked) {
        if (view) view->close();
        return nullptr;
    }
    if (view) return nullptr;
    view = new View(m_state, m_main);
    connect(view, &ViewWindow::Closed, this, [item] { item->setChecked(false); });
    m_addView(view);
    view->show();
    return view;
}

void ViewCommands::MnuHojoClick(bool checked) { OpenOrClose(m_hojo, m_items.MnuHojo, checked); }

void ViewCommands::MnuGraphClick(bool checked) {
    if (FrmGraph* graph = OpenOrClose(m_graph, m_items.MnuGraph, checked)) graph->Redraw();
}

void ViewCommands::MnuClipClick(bool checked) {
    if (!checked) {
        if (m_clipWindow) m_clipWindow->hide();
        return;
    }
    if (!m_clipWindow) {
        m_clipWindow = new FrmClip(m_state, m_main, m_clip);
        // Hidden from inside or closed: either way the tick goes.
        connect(m_clipWindow, &FrmClip::Hidden, this, [this] { m_items.MnuClip->setChecked(false); });
        connect(m_clipWindow, &ViewWindow::Closed, this, [this] { m_items.MnuClip->setChecked(false); });
        m_addView(m_clipWindow);
    }
    m_clipWindow->show();
}

} // namespace zkt
