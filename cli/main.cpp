// SPDX-License-Identifier: MIT
#include "cli/ZktCalc.h"

#include <iostream>

int main(int argc, char** argv) {
    return zkt::RunZktCalc(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
