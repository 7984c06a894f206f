// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace zkt {

// True when a file (not a directory) of that path exists.
bool FileExists(const std::string& path);

// Whether `path` names a file the readers may read: Ok for a regular file of an ordinary
// file system, NotFound, or OpenFailed for anything else (a folder, FIFO, device, socket,
// a symbolic link loop, or a file of the kernel's pseudo file systems such as /proc and
// /sys, which look regular but may block or never end). The file is neither opened nor
// read; whether the user may read it is left to the reader.
FileStatus CheckRegularFile(const std::string& path);

// Whether the user may create files in `dir`. Root's right to write anywhere is not
// counted: a folder without write permission is read-only for root as for anyone.
bool DirectoryWritable(const std::string& dir);

// Whether ReplaceFile could replace (or create) `path`: its folder is writable and the file,
// when there, is a regular file that is not write-protected.
bool CanReplaceFile(const std::string& path);

// Reads a whole regular file of at most `maxBytes` bytes. A FIFO, a device, a folder or a
// pseudo file is OpenFailed without waiting for a writer; a larger file is TooLarge before
// it is read.
FileStatus ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

// Replaces a file with `bytes`: written to a temporary file beside it, flushed to disk and
// renamed over it only when complete, so a failure leaves the old file as it was. A file
// the user may not write (no write permission, or a mode without any write bit, which
// even an administrator's save respects) is ReadOnly; something other than a regular file
// in its place is WriteFailed. A symbolic link is followed and its target replaced; the
// old file's mode is kept. Temporary files that a killed save of the same file left
// behind are removed first.
FileStatus ReplaceFile(const std::string& path, std::string_view bytes);

// Keeping a file as it was before the program first replaces it, when the program did not
// (or not wholly) take in what it holds: "<path>.bak", or when that name is taken
// "<path>.bak2", "<path>.bak3" and so on, so that no earlier backup is ever lost.
std::string BackupName(const std::string& path);
// Keeps a copy of the file as it is now under BackupName(path), which `backupPath`
// receives. NotFound when there is no file; the file itself is never changed.
FileStatus KeepBackup(const std::string& path, std::string& backupPath);
// ReplaceFile after KeepBackup; when the backup cannot be made the file is not replaced.
// A missing file is simply created (`backupPath` then stays empty).
FileStatus ReplaceFileKeepingOld(const std::string& path, std::string_view bytes, std::string& backupPath);
// ReplaceFile, but a path in `keepFirst` (a file read in another encoding, or not whole) is
// replaced by ReplaceFileKeepingOld, and leaves the set once it has been.
FileStatus ReplaceFileKeepingFirst(std::set<std::string>& keepFirst, const std::string& path, std::string_view bytes,
                                   std::string& backupPath);

// Copies a regular file to `to` (created or replaced as ReplaceFile does), streaming, with
// the source's mode.
FileStatus CopyFile(const std::string& from, const std::string& to);

// The temporary files of a save of `target`: "<target>.zkt-" and six letters or digits.
inline constexpr std::string_view kTempInfix = ".zkt-";
bool IsTempFileOf(std::string_view target, std::string_view name);

// Removes the temporary files of `target` (regular files of exactly that pattern) that are
// older than this process: saves killed half-way, which a file written in place (the design
// file) or seldom saved (a clip file) would otherwise keep for ever. Younger ones may
// belong to a save under way in another copy of the program, and stay. How many went.
int RemoveStaleTemporaries(const std::string& target);

// A file descriptor that is closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool Close(); // false when closing reports an error
    void Reset(int fd);

private:
    int m_fd = -1;
};

// Opens an existing regular file to read it or to change it in place. Never waits on a
// FIFO or device. Reading: NotFound, OpenFailed (not a regular file, no permission).
// Changing: NotFound, ReadOnly (as ReplaceFile judges it), WriteFailed. `size` is the
// file's size when it was opened.
FileStatus OpenForReading(const std::string& path, Fd& fd, std::size_t& size);
FileStatus OpenForUpdate(const std::string& path, Fd& fd, std::size_t& size);

} // namespace zkt
