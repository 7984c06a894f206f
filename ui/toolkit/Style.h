// SPDX-License-Identifier: MIT
#pragma once

class QApplication;
class QStyle;

namespace zkt {

// `base` (the platform's style when null), drawing the scroll bars in bands (see Style.cpp);
// it owns `base`.
QStyle* NewToolkitStyle(QStyle* base = nullptr);

// The application's style: NewToolkitStyle over the one in use.
void InstallToolkitStyle(QApplication& app);

} // namespace zkt
