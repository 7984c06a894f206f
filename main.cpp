// SPDX-License-Identifier: MIT
#include "ui/main/Main.h"

// Hands the command line to RunZkt; its result becomes the exit code.
int main(int argc, char** argv) { return zkt::RunZkt(argc, argv); }
