// SPDX-License-Identifier: MIT
#pragma once

namespace zkt {

// Lets screen readers and other assistive tools into our painted grids: each grid is a
// table whose children are its cells, with their texts, places on the screen and headers.
// Installed once, by the first grid made.
void InstallGridAccessibility();

} // namespace zkt
