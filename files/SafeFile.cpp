// SPDX-License-Identifier: MIT
#include "files/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zkt {

const char* FileStatusText(FileStatus s) {
    switch (s) {
    case FileStatus::Ok: return "ok";
    case FileStatus::NotFound: return "file not found";
    case FileStatus::OpenFailed: return "cannot open file";
    case FileStatus::ReadFailed: return "cannot read file";
    case FileStatus::WriteFailed: return "cannot write file";
    case FileStatus::Unencodable: return "text not representable in code page 932";
    case FileStatus::BadFormat: return "not a file of the expected form";
    case FileStatus::OutOfRange: return "number out of range";
    }
    return "unknown";
}

bool FileExists(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

FileStatus ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileStatus::NotFound : FileStatus::OpenFailed;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FileStatus::OpenFailed;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return FileStatus::ReadFailed;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return FileStatus::Ok;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The file a path finally names, so that replacing a symbolic link replaces its target.
std::string Target(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto canonical = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return canonical.string();
    }
    return path;
}

} // namespace

FileStatus ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = Target(path);
    std::string tmp = target + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return FileStatus::WriteFailed;
    // Keep the mode of the file being replaced; a new file gets the usual 0666 less umask.
    struct stat st{};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return FileStatus::WriteFailed;
    }
    return FileStatus::Ok;
}

} // namespace zkt
