// SPDX-License-Identifier: MIT
#include "ui/toolkit/StateNotifier.h"

#include "calc/CalcRation.h"

namespace zkt {

// Turns a change of state into signals: CowChanged and FeedsChanged only when flagged, then
// RationChanged every time. The state is held by reference and must outlive the notifier.
StateNotifier::StateNotifier(AppState& state, QObject* parent) : QObject(parent), m_state(state) {
    setObjectName(QStringLiteral("StateNotifier"));
}

void StateNotifier::Recalculate(StateChanges changed) {
    Announce(changed);
    // Must precede RationChanged, whose listeners expect new results.
    CalcRation(m_state);
    emit RationChanged();
}

void StateNotifier::Refresh(StateChanges changed) {
    Announce(changed);
    emit RationChanged();
}

void StateNotifier::Announce(StateChanges changed) {
    if (changed.cow) emit CowChanged();
    if (changed.feeds) emit FeedsChanged();
}

} // namespace zkt
