// SPDX-License-Identifier: MIT
#include "FuzzCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace zkt::fuzz {

std::string WorkFolder() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        // Memory-backed where it can be written (a container's /dev/shm may not be), else
        // the temporary folder.
        const std::string name = "zkt-fuzz-" + std::to_string(::getpid());
        fs::path dir = fs::path("/dev/shm") / name;
        std::error_code error;
        if (!fs::create_directories(dir, error) || error) {
            dir = fs::temp_directory_path() / name;
            fs::create_directories(dir);
        }
        static const std::string remove = dir.string();
        std::atexit([] { std::filesystem::remove_all(remove); });
        return dir.string();
    }();
    return folder;
}

void PutFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

std::string GetFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace zkt::fuzz
