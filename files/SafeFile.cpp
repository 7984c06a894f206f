// SPDX-License-Identifier: MIT
#include "files/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

namespace zkt {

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

// The kernel's own file systems: their files say they are regular, but one may block a
// reader for ever (/proc/kmsg), never end, or change the system when written.
bool IsPseudoFileSystem(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BINFMTFS_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
        return true;
    default:
        return false;
    }
}

bool OnPseudoFileSystem(int fd) {
    struct statfs fs{};
    return ::fstatfs(fd, &fs) != 0 || IsPseudoFileSystem(fs);
}

bool OnPseudoFileSystem(const std::string& path) {
    struct statfs fs{};
    return ::statfs(path.c_str(), &fs) == 0 && IsPseudoFileSystem(fs);
}

// Opens without waiting: O_NONBLOCK makes a FIFO without a writer (or reader) return at
// once, and the file type is checked before anything is read.
FileStatus OpenRegular(const std::string& path, int flags, FileStatus notRegular, Fd& fd, std::size_t& size) {
    // A FIFO or device is not even opened: opening a FIFO would wake a writer waiting on it.
    // Nor is a file of /proc: opening some of them already does something.
    struct stat before{};
    if (::stat(path.c_str(), &before) == 0 && (!S_ISREG(before.st_mode) || OnPseudoFileSystem(path)))
        return notRegular;
    fd.Reset(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return errno == ENOENT ? FileStatus::NotFound : notRegular;
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || OnPseudoFileSystem(fd.get())) {
        fd.Reset(-1);
        return notRegular;
    }
    size = static_cast<std::size_t>(st.st_size);
    return FileStatus::Ok;
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : ".";
}

} // namespace

FileStatus CheckRegularFile(const std::string& path) {
    struct stat st{};
    if (path.empty()) return FileStatus::NotFound;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileStatus::NotFound : FileStatus::OpenFailed;
    return S_ISREG(st.st_mode) && !OnPseudoFileSystem(path) ? FileStatus::Ok : FileStatus::OpenFailed;
}

bool DirectoryWritable(const std::string& dir) {
    struct stat st{};
    // access() also sees a read-only file system and ACLs; for root it allows all the rest.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    if (::geteuid() != 0) return true;
    const mode_t write = st.st_uid == ::geteuid() ? S_IWUSR : st.st_gid == ::getegid() ? S_IWGRP : S_IWOTH;
    return (st.st_mode & write) != 0;
}

bool CanReplaceFile(const std::string& path) {
    if (path.empty() || !DirectoryWritable(FolderOf(path))) return false;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && !WriteProtected(path, st);
}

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

// Removes the temporary files of a save of `target` that `stale` picks; how many went.
int RemoveTemporaries(const std::string& target, const std::function<bool(const struct stat&)>& stale) {
    const std::filesystem::path p(target);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    const std::string base = p.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const int dfd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st{};
        if (IsTempFileOf(base, e->d_name) && ::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && stale(st) && ::unlinkat(dfd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Removes the temporary files that a save of `target` killed half-way left beside it; a
// save that is under way elsewhere at this moment then fails and says so, losing nothing.
void RemoveLeftovers(const std::string& target) {
    (void)RemoveTemporaries(target, [](const struct stat&) { return true; });
}

// When this process began, as near as the core can tell: when its static data was set up.
const struct timespec kProcessStart = [] {
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

// Makes the rename itself durable, not only the data.
void SyncFolderOf(const std::string& target) {
    const std::filesystem::path p(target);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());
}

} // namespace

int RemoveStaleTemporaries(const std::string& target) {
    if (target.empty()) return 0;
    return RemoveTemporaries(Target(target), [](const struct stat& st) {
        const struct timespec& m = st.st_mtim;
        return m.tv_sec < kProcessStart.tv_sec || (m.tv_sec == kProcessStart.tv_sec && m.tv_nsec < kProcessStart.tv_nsec);
    });
}

namespace {

// Writes a new file through `write` to a temporary file beside `target`, flushed to disk,
// with `mode`; its name in `tmp`. False (and nothing left behind) when any step fails.
bool WriteTemporary(const std::string& target, mode_t mode, const std::function<bool(int)>& write, std::string& tmp) {
    tmp = target + std::string(kTempInfix) + "XXXXXX";
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    const bool ok = ::fchmod(fd.get(), mode) == 0 && write(fd.get()) && ::fsync(fd.get()) == 0;
    if (!fd.Close() || !ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

FileStatus ReplaceWith(const std::string& path, const std::function<bool(int)>& write) {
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
    std::string tmp;
    if (!WriteTemporary(target, mode, write, tmp)) return FileStatus::WriteFailed;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return FileStatus::WriteFailed;
    }
    SyncFolderOf(target);
    return FileStatus::Ok;
}

// Copies what is left of `from` into `to`.
bool CopyAll(int from, int to) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!WriteAll(to, std::string_view(buf, static_cast<std::size_t>(n)))) return false;
    }
}

// Gives `tmp` the name `name` unless a file of that name exists: EEXIST then.
int RenameNoReplace(const std::string& tmp, const std::string& name) {
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a last look just before.
    struct stat st{};
    if (::lstat(name.c_str(), &st) == 0) return EEXIST;
    return ::rename(tmp.c_str(), name.c_str()) == 0 ? 0 : errno;
}

} // namespace

FileStatus ReplaceFile(const std::string& path, std::string_view bytes) {
    return ReplaceWith(path, [bytes](int fd) { return WriteAll(fd, bytes); });
}

FileStatus CopyFile(const std::string& from, const std::string& to) {
    Fd in;
    std::size_t size = 0;
    if (const FileStatus st = OpenForReading(from, in, size); st != FileStatus::Ok) return st;
    // The copy's write errors and the source's read errors look the same from here.
    return ReplaceWith(to, [&in](int fd) { return CopyAll(in.get(), fd); });
}

std::string BackupName(const std::string& path) {
    for (int k = 1; k <= 999; ++k) {
        std::string name = path + ".bak" + (k == 1 ? std::string() : std::to_string(k));
        struct stat st{};
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
    }
    return {};
}

// A copy, not a second link to the same file: the design file is changed in place, and an
// editor may change the feed file so, and a backup must not follow such changes.
FileStatus KeepBackup(const std::string& path, std::string& backupPath) {
    backupPath.clear();
    Fd in;
    std::size_t size = 0;
    if (const FileStatus st = OpenForReading(path, in, size); st != FileStatus::Ok) return st;
    struct stat src{};
    if (::fstat(in.get(), &src) != 0) return FileStatus::ReadFailed;
    std::string tmp;
    const std::string name = BackupName(path);
    if (name.empty()) return FileStatus::WriteFailed;
    RemoveLeftovers(name); // of a backup under this name that was killed half-way
    const bool copied = WriteTemporary(name, src.st_mode & 07777, [&](int fd) {
        if (!CopyAll(in.get(), fd)) return false;
        // The backup keeps the time the file was last changed, as it was.
        const struct timespec times[2] = {src.st_atim, src.st_mtim};
        return ::futimens(fd, times) == 0;
    }, tmp);
    if (!copied) return FileStatus::WriteFailed;
    // Another backup may take the name in the meantime; the next free one is used then.
    for (std::string candidate = name; !candidate.empty(); candidate = BackupName(path)) {
        const int err = RenameNoReplace(tmp, candidate);
        if (err == 0) {
            SyncFolderOf(candidate);
            backupPath = candidate;
            return FileStatus::Ok;
        }
        if (err != EEXIST) break;
    }
    ::unlink(tmp.c_str());
    return FileStatus::WriteFailed;
}

FileStatus ReplaceFileKeepingOld(const std::string& path, std::string_view bytes, std::string& backupPath) {
    backupPath.clear();
    const FileStatus kept = KeepBackup(path, backupPath);
    if (kept != FileStatus::Ok && kept != FileStatus::NotFound) return kept;
    const FileStatus st = ReplaceFile(path, bytes);
    if (st != FileStatus::Ok && !backupPath.empty()) {
        // The old file is still in its place; a second copy of it would only mislead.
        ::unlink(backupPath.c_str());
        backupPath.clear();
    }
    return st;
}

FileStatus ReplaceFileKeepingFirst(std::set<std::string>& keepFirst, const std::string& path, std::string_view bytes,
                                   std::string& backupPath) {
    backupPath.clear();
    const auto keep = keepFirst.find(path);
    if (keep == keepFirst.end()) return ReplaceFile(path, bytes);
    const FileStatus st = ReplaceFileKeepingOld(path, bytes, backupPath);
    if (st == FileStatus::Ok) keepFirst.erase(keep);
    return st;
}

} // namespace zkt
