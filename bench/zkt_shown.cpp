// SPDX-License-Identifier: MIT
// The program itself, ending once its main window has been painted: what zkt_startup times.
#include "ui/main/Main.h"

int main(int argc, char** argv) { return zkt::RunZkt(argc, argv, {.quitWhenShown = true}); }
