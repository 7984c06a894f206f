// SPDX-License-Identifier: MIT
#pragma once

#include "ui/views/ViewWindow.h"

namespace zkt {

struct AppState;
class Grid;

// The auxiliary table: the ratios of the basal, production and whole ration against fixed
// reference ranges, filled again after every calculation while it is open.
class FrmHojohyouZKT final : public ViewWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmHojohyouZKT)
public:
    FrmHojohyouZKT(AppState& state, MainRoutines& main);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LayOutHojo();
    void FillHojo();

    AppState& m_state;
    Grid* GrdHojo = nullptr;
};

} // namespace zkt
