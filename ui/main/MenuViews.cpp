// SPDX-License-Identifier: MIT
// The View menu's windows beside the main window: each item's tick says whether its window
// is open (the clip window: shown), and the window clears the tick itself when it closes.
#include "ui/main/FrmMain.h"

#include "ui/views/FrmClip.h"
#include "ui/views/FrmGraph.h"
#include "ui/views/FrmHojohyouZKT.h"

#include <QAction>

namespace zkt {

void FrmMain::ConnectViewMenu() {
    // triggered, not toggled: only the user's choice opens or closes a window, while a
    // window that closes by itself merely takes the tick away.
    connect(MnuHojo, &QAction::triggered, this, &FrmMain::MnuHojoClick);
    connect(MnuGraph, &QAction::triggered, this, &FrmMain::MnuGraphClick);
    connect(MnuClip, &QAction::triggered, this, &FrmMain::MnuClipClick);
}

void FrmMain::BringToFront() {
    raise();
    activateWindow();
}

void FrmMain::MnuHojoClick(bool checked) {
    if (!checked) {
        if (m_hojo) m_hojo->close();
        return;
    }
    if (m_hojo) return;
    m_hojo = new FrmHojohyouZKT(m_state, *this);
    connect(m_hojo, &ViewWindow::Closed, this, [this] { MnuHojo->setChecked(false); });
    AddView(m_hojo);
    m_hojo->show();
}

void FrmMain::MnuGraphClick(bool checked) {
    if (!checked) {
        if (m_graph) m_graph->close();
        return;
    }
    if (m_graph) return;
    m_graph = new FrmGraph(m_state, *this);
    connect(m_graph, &ViewWindow::Closed, this, [this] { MnuGraph->setChecked(false); });
    AddView(m_graph);
    m_graph->show();
    m_graph->Redraw();
}

void FrmMain::MnuClipClick(bool checked) {
    if (!checked) {
        if (m_clipWindow) m_clipWindow->hide();
        return;
    }
    if (!m_clipWindow) {
        m_clipWindow = new FrmClip(m_state, m_clip, *this);
        // Hidden from inside or closed: either way the tick goes.
        connect(m_clipWindow, &FrmClip::Hidden, this, [this] { MnuClip->setChecked(false); });
        connect(m_clipWindow, &ViewWindow::Closed, this, [this] { MnuClip->setChecked(false); });
        AddView(m_clipWindow);
    }
    m_clipWindow->show();
}

} // namespace zkt
