// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QDialog;
class QEvent;
class QWidget;

namespace zkt {

// What every window of the program does alike: its frame, its keys, where it opens, and its
// text boxes as it goes.
//
// One constructor convention for all of them: the state the window shows or edits first,
// then the main window's routines when it asks the main window for anything (it is then
// parented to the main window), then its own arguments, and the window it opens over last:
//   FrmX(AppState& state, MainRoutines& main, ...)   or   FrmX(AppState& state, ..., QWidget* parent)

// The desktop's border styles as this program's windows use them. None can be minimised;
// every one stays out of the task bar and over its parent.
enum class BorderStyle {
    FixedDialog,             // a fixed dialog with its close button only
    FixedDialogNoControlBox, // ... without even that: it ends through its buttons and keys
    FixedToolWindow,         // a tool window (thin caption) with its close button only
    SizableToolWindow,       // a tool window that can be sized and maximised
    Sizable,                 // a dialog that can be sized and maximised, with a system menu
};
Qt::WindowFlags WindowFlagsOf(BorderStyle style);
void SetBorderStyle(QWidget* window, BorderStyle style);

// Key preview: the window sees the keys of its controls before they do, through its own
// eventFilter. It covers the controls made so far, never the pop-up windows among them (a
// menu's keys are the menu's); with `itself`, also the keys that reach the window itself.
void SetKeyPreview(QWidget* window, bool itself = false);

// For a key preview: Escape pressed rejects the dialog, and the key is taken.
bool RejectOnEscape(QDialog* dialog, const QEvent* e);
// ... Enter or Escape pressed accepts it: the keys that close a box that only shows.
bool AcceptOnEnterOrEscape(QDialog* dialog, const QEvent* e);

// Places a window at an offset in twips from the main window's top-left corner (outer
// corner to outer corner). The main window is the top of the opener's chain of parents, so
// a window opened from a dialog lands where it would when opened from the main window.
void MoveFromMainWindow(QWidget* window, const QWidget* opener, double right, double down);
// ... from the opener's own corner.
void MoveFromOpener(QWidget* window, const QWidget* opener, double right, double down);
// Centres a window of the given outer size in twips over the main window.
void CentreOnMainWindow(QWidget* window, const QWidget* opener, double width, double height);

// Cuts every connection from the window's controls to the window, for its destructor. A
// text box that loses the focus, or a list whose selection goes, while the window is torn
// down would otherwise report it to a half-destroyed window.
void DetachControls(QWidget* window);

} // namespace zkt
