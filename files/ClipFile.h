// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "state/ClipTable.h"

#include <string>
#include <string_view>

namespace zkt {

inline constexpr int kClipFileItems = kClipRows * kClipSlots * kClipViews + kClipFeedRows * (kClipSlots + 1); // 420

// Writes the clip file (204 lines, CP932, CR LF); the old file stays whole when this fails.
// A text that code page 932 cannot hold fails with Unencodable before anything is written.
FileStatus WriteClipFile(const std::string& path, const ClipState& clip);

// Reads the 420 items of a clip file into the table and the feed cells, each as text;
// the view is not changed. A file that cannot be read changes nothing. A file that ends
// before its 420th item gives BadFormat, and the cells read before its end keep what was
// read (the caller then offers to clear the clip).
FileStatus ReadClipFile(const std::string& path, ClipState& clip);

// The same without the file.
FileStatus FormatClipFile(const ClipState& clip, std::string& bytes);
FileStatus ParseClipFile(std::string_view bytes, ClipState& clip);

} // namespace zkt
