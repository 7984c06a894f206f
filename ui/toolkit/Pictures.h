// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>

namespace zkt {

// The program's own small pictures, drawn at the size asked for.
QPixmap CowPicture(int size); // a black-and-white cow's face
QPixmap OkPicture(int size);  // a round green OK sign

} // namespace zkt
