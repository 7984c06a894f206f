// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

namespace zkt {

class StateNotifier;

// What the other windows may ask of the main window. They never reach its controls: each
// dialog gets the application state and this, and tells the notifier what it changed; the
// main window and the views listen to it.
class MainRoutines {
public:
    virtual ~MainRoutines() = default;

    // The main window itself: the parent of the dialogs and the corner they are placed from.
    virtual QWidget* Window() = 0;

    // Whoever changes the state says so here.
    virtual StateNotifier& Notifier() = 0;

    // Raises and activates the main window; the views' Escape key.
    virtual void BringToFront() = 0;
    // The main window's caption (the design book names the design last read or written).
    virtual void SetCaption(const QString& caption) = 0;

    // Saves the library to the current feed file; a failure is reported and returns false.
    virtual bool SaveFoodFile() = 0;
};

} // namespace zkt
