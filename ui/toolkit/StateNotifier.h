// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace zkt {

struct AppState;

// Besides the results, what changed and is to be shown again. Those who show it hear first,
// before the calculation, as their texts do not depend on it.
struct StateChanges {
    bool cow = false;   // the cow's state (a dialog or a design set it)
    bool feeds = false; // the fed feeds or their amounts
};

// The one place that says the application state has changed. Whoever changes the state
// calls it; the windows that show a part of the state listen, each with itself as the
// connection's context, so a window that closes drops its connections by itself.
class StateNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StateNotifier)
public:
    explicit StateNotifier(AppState& state, QObject* parent = nullptr);

    // Calculates the ration afresh from the state and tells every listener.
    void Recalculate(StateChanges changed = {});
    // Tells the listeners without calculating: the results were set some other way.
    void Refresh(StateChanges changed = {});
    // The settings changed (the settings dialog stored them).
    void SettingsStored() { emit SettingsChanged(); }

signals:
    void CowChanged();
    void FeedsChanged();
    // The results of the calculation are new.
    void RationChanged();
    void SettingsChanged();

private:
    void Announce(StateChanges changed);

    AppState& m_state;
};

} // namespace zkt
