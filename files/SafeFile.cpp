// SPDX-License-Identifier: MIT
#include "files/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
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
    case FileStatus::ReadOnly: return "file is write-protected";
    case FileStatus::TooLarge: return "file too large for its kind";
    case FileStatus::Unencodable: return "text not representable in code page 932";
    case FileStatus::BadFormat: return "not a file of the expected form";
    case FileStatus::OutOfRange: return "number out of range";
    }
    return "unknown";
}

Fd::~Fd() {
    if (m_fd >= 0) ::close(m_fd);
}

bool Fd::Close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
}

void Fd::Reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

bool FileExists(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

// Write-protected as the user sees it: no write permission for this user, or none for
// anybody, which an administrator's save respects as well (as it does a read-only file
// attribute elsewhere).
bool WriteProtected(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// Opens without waiting: O_NONBLOCK makes a FIFO without a writer (or reader) return at
// once, and the file type is checked before anything is read.
FileStatus OpenRegular(const std::string& path, int flags, FileStatus notRegular, Fd& fd, std::size_t& size) {
    fd.Reset(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return errno == ENOENT ? FileStatus::NotFound : notRegular;
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fd.Reset(-1);
        return notRegular;
    }
    size = static_cast<std::size_t>(st.st_size);
    return FileStatus::Ok;
}

} // namespace

FileStatus OpenForReading(const std::string& path, Fd& fd, std::size_t& size) {
    return OpenRegular(path, O_RDONLY, FileStatus::OpenFailed, fd, size);
}

FileStatus OpenForUpdate(const std::string& path, Fd& fd, std::size_t& size) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileStatus::NotFound : FileStatus::WriteFailed;
    if (!S_ISREG(st.st_mode)) return FileStatus::WriteFailed;
    if (WriteProtected(path, st)) return FileStatus::ReadOnly;
    return OpenRegular(path, O_RDWR, FileStatus::WriteFailed, fd, size);
}

FileStatus ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    Fd fd;
    std::size_t size = 0;
    if (const FileStatus st = OpenForReading(path, fd, size); st != FileStatus::Ok) return st;
    if (size > maxBytes) return FileStatus::TooLarge;
    bytes.reserve(size);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return FileStatus::ReadFailed;
        }
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            bytes.clear();
            return FileStatus::TooLarge;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    return FileStatus::Ok;
}

bool IsTempFileOf(std::string_view target, std::string_view name) {
    const std::size_t head = target.size() + kTempInfix.size();
    if (name.size() != head + 6 || name.substr(0, target.size()) != target ||
        name.substr(target.size(), kTempInfix.size()) != kTempInfix)
        return false;
    for (char c : name.substr(head))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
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

// Removes the temporary files that a save of `target` killed half-way left beside it; a
// save that is under way elsewhere at this moment then fails and says so, losing nothing.
void RemoveLeftovers(const std::string& target) {
    const std::filesystem::path p(target);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    const std::string base = p.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        struct stat st{};
        if (IsTempFileOf(base, e->d_name) && ::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            (void)::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(dir);
}

// Makes the rename itself durable, not only the data.
void SyncFolderOf(const std::string& target) {
    const std::filesystem::path p(target);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());
}

} // namespace

FileStatus ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = Target(path);
    // Keep the mode of the file being replaced; a new file gets the usual 0666 less umask.
    struct stat st{};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return FileStatus::WriteFailed;
        if (WriteProtected(target, st)) return FileStatus::ReadOnly;
        mode = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    } else {
        return FileStatus::WriteFailed;
    }
    RemoveLeftovers(target);
    std::string tmp = target + std::string(kTempInfix) + "XXXXXX";
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0) return FileStatus::WriteFailed;
    const bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    if (!fd.Close() || !ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return FileStatus::WriteFailed;
    }
    SyncFolderOf(target);
    return FileStatus::Ok;
}

} // namespace zkt
