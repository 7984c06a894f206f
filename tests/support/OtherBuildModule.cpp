// SPDX-License-Identifier: MIT
// A print module of another build of the program: the loader must refuse it without calling
// anything but its entry (it would run against functions it was not built for).
#include "print/PrintModule.h"

#include <cstdlib>

namespace {

void Never(zkt::AppState&, zkt::PrintKind, QWidget*) { std::abort(); }

constexpr zkt::PrintModule kOtherBuild{"0.9z", sizeof(zkt::PrintModule), &Never};

} // namespace

extern "C" const zkt::PrintModule* zkt_print_module() { return &kOtherBuild; }
