// SPDX-License-Identifier: MIT
#include "cli/ZktCalc.h"

#include <cerrno>
#include <iostream>
#include <unistd.h>

// SIGPIPE keeps its default: when the reader of a pipe stops early (`| head`), the program
// ends silently on it, as cat and grep do, and the shell still sees no success. Where the
// caller ignores SIGPIPE, the write fails with EPIPE and is reported like any other.
int main(int argc, char** argv) {
    int status = zkt::RunZktCalc(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    // The output was flushed; closing is where a file system may still report that it did
    // not keep it. A standard output closed from the start with nothing to write is no error.
    if (status == 0 && ::close(STDOUT_FILENO) != 0 && errno != EBADF) {
        std::cerr << "zkt-calc: " << zkt::OutputErrorMessage(errno) << "\n";
        status = 1;
    }
    return status;
}
