// SPDX-License-Identifier: MIT
#pragma once

namespace zkt {

// What a reader or writer of the core reports; the window that called it picks the message.
enum class FileStatus {
    Ok,
    NotFound,    // no such file
    OpenFailed,  // exists but cannot be opened (permissions, a directory, a FIFO or device)
    ReadFailed,
    WriteFailed, // cannot create, write or replace (read-only folder, full disk, a directory)
    ReadOnly,    // the file is write-protected: it is not replaced or changed
    TooLarge,    // far larger than a file of its kind can be; not read
    Unencodable, // a text that code page 932 cannot hold
    LineBreak,   // a text holding CR, LF or NUL, which would end its line of a file of lines
    BadFormat,   // the file is not of the form its reader expects
    OutOfRange,  // a design number outside 1..300
};

} // namespace zkt
