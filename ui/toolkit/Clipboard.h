// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace zkt {

// Plain text on the system clipboard; line ends exactly as given.
void ClipboardClear();
void ClipboardSetText(const QString& text);
QString ClipboardText();

} // namespace zkt
