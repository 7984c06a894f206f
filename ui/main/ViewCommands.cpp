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

void ViewCommands::MnuHojoClick(bool checked) {
    if (!checked) {
        if (m_hojo) m_hojo->close();
        return;
    }
    if (m_hojo) return;
    m_hojo = new FrmHojohyouZKT(m_state, m_main);
    connect(m_hojo, &ViewWindow::Closed, this, [this] { m_items.MnuHojo->setChecked(false); });
    m_addView(m_hojo);
    m_hojo->show();
}

void ViewCommands::MnuGraphClick(bool checked) {
    if (!checked) {
        if (m_graph) m_graph->close();
        return;
    }
    if (m_graph) return;
    m_graph = new FrmGraph(m_state, m_main);
    connect(m_graph, &ViewWindow::Closed, this, [this] { m_items.MnuGraph->setChecked(false); });
    m_addView(m_graph);
    m_graph->show();
    m_graph->Redraw();
}

void ViewCommands::MnuClipClick(bool checked) {
    if (!checked) {
        if (m_clipWindow) m_clipWindow->hide();
        return;
    }
    if (!m_clipWindow) {
        m_clipWindow = new FrmClip(m_state, m_clip, m_main);
        // Hidden from inside or closed: either way the tick goes.
        connect(m_clipWindow, &FrmClip::Hidden, this, [this] { m_items.MnuClip->setChecked(false); });
        connect(m_clipWindow, &ViewWindow::Closed, this, [this] { m_items.MnuClip->setChecked(false); });
        m_addView(m_clipWindow);
    }
    m_clipWindow->show();
}

} // namespace zkt
