// SPDX-License-Identifier: MIT
#pragma once

class QKeyEvent;

namespace zkt {

// The character a key types, as the controls' character events report it: Enter 13,
// Escape 27, Backspace 8, a printable character its code; 0 for keys that type nothing
// and for Ctrl and Alt combinations, which belong to the menus.
int TypedChar(const QKeyEvent* e);

} // namespace zkt
