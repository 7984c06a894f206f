// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

#include <functional>

class QKeyEvent;

namespace zkt {

// A window's handling of a key pressed or released (its key code and modifiers), and of the
// character a key types (as TypedChar gives it), before the control's own: true when the
// window has taken the key, which the control then leaves alone.
using KeyHook = std::function<bool(int key, Qt::KeyboardModifiers shift)>;
using CharHook = std::function<bool(int ch)>;

// The character a key types, as the controls' character events report it: Enter 13,
// Escape 27, Backspace 8, a printable character its code; 0 for keys that type nothing
// and for Ctrl and Alt combinations, which belong to the menus.
int TypedChar(const QKeyEvent* e);

} // namespace zkt
