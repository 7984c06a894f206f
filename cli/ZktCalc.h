// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zkt {

// The command-line evaluator: arguments without the program name. Output goes to `out`
// only when the whole command succeeded, and is flushed; messages go to `err`. Returns the
// exit status: 0 success, 1 a file that cannot be read or is not of its kind, or output
// that `out` did not take whole, 2 a usage error.
int RunZktCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The message for output that could not be written; `error` an errno value, 0 when unknown.
std::string OutputErrorMessage(int error);

} // namespace zkt
