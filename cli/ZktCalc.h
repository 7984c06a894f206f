// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zkt {

// The command-line evaluator: arguments without the program name. Output goes to `out`
// only when the whole command succeeded; messages go to `err`. Returns the exit status:
// 0 success, 1 a file that cannot be read or is not of its kind, 2 a usage error.
int RunZktCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace zkt
