// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"

#include <string>

namespace zkt {

// Creates (or replaces) a design file of 300 empty designs. Written whole to a temporary
// file and renamed, so a failure leaves no half file.
FileStatus MakeSekkeiFile(const std::string& path);

} // namespace zkt
