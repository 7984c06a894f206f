// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/MainRoutines.h"

#include <QObject>
#include <QWidget>

namespace zkt {

struct AppState;

// What the main window's menu controllers share: each takes the items of one menu (or a
// part of one) as the window made them, connects them, and opens the dialogs and windows
// they ask for over the main window. A controller is the window's child, so its connections
// end with the window.
class MenuCommands : public QObject {
public:
    MenuCommands(AppState& state, MainRoutines& main) : QObject(main.Window()), m_state(state), m_main(main) {}

protected:
    AppState& m_state;
    MainRoutines& m_main;
};

} // namespace zkt
