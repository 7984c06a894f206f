// SPDX-License-Identifier: MIT
#include "FuzzCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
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

// With the system's calls rather than streams: a stream's buffers and locale cost more
// than the small files the targets write many times for each input.
void PutFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    FUZZ_CHECK(::close(fd) == 0);
}

std::string GetFile(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return bytes;
    char buf[8192];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

} // namespace zkt::fuzz
