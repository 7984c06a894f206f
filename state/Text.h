// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zkt {

// The text without its trailing characters of code 32 or below (blanks, control characters).
// Multi-byte characters never end in such a byte, so working on UTF-8 bytes is exact.
std::string RTrimCtl(std::string_view text);

// Blanks removed at both ends (the test for a free library position or design).
std::string TrimBlanks(std::string_view text);

// A directory and a file name with one separator between them.
std::string JoinPath(std::string_view dir, std::string_view name);

} // namespace zkt
