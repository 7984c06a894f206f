// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zkt {

// True when a file (not a directory) of that path exists.
bool FileExists(const std::string& path);

// Reads a whole regular file of at most `maxBytes` bytes. A FIFO, a device or a folder is
// OpenFailed without waiting for a writer; a larger file is TooLarge before it is read.
FileStatus ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

// Replaces a file with `bytes`: written to a temporary file beside it, flushed to disk and
// renamed over it only when complete, so a failure leaves the old file as it was. A file
// the user may not write (no write permission, or a mode without any write bit, which
// even an administrator's save respects) is ReadOnly; something other than a regular file
// in its place is WriteFailed. A symbolic link is followed and its target replaced; the
// old file's mode is kept. Temporary files that a killed save of the same file left
// behind are removed first.
FileStatus ReplaceFile(const std::string& path, std::string_view bytes);

// The temporary files of a save of `target`: "<target>.zkt-" and six letters or digits.
inline constexpr std::string_view kTempInfix = ".zkt-";
bool IsTempFileOf(std::string_view target, std::string_view name);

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
