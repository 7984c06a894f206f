// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "files/TextEncoding.h"
#include "state/ClipTable.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace zkt {

inline constexpr int kClipFileItems = kClipRows * kClipSlots * kClipViews + kClipFeedRows * (kClipSlots + 1); // 420
// 420 short texts take a few KB; a file of many times that is no clip file.
inline constexpr std::size_t kMaxClipFileBytes = 1 << 20;

// Writes the clip file (204 lines, CP932, CR LF); the old file stays whole when this fails.
// A text that code page 932 cannot hold fails with Unencodable before anything is written.
FileStatus WriteClipFile(const std::string& path, const ClipState& clip);

// Reads the 420 items of a clip file into the table and the feed cells, each as text;
// the view is not changed. A file that cannot be read changes nothing. A file that ends
// before its 420th item gives BadFormat, and the cells read before its end keep what was
// read (the caller then offers to clear the clip). A file beyond kMaxClipFileBytes is
// TooLarge and changes nothing.
// `text`, when given, receives the file's encoding (decoded by DecodeTextFile's rule) and
// how many items a save cannot write back as they stand ("?" in their place). A NUL byte,
// which no text holds, gives BadFormat and changes nothing.
struct ClipFileText {
    TextEncoding Encoding = TextEncoding::Cp932;
    int AlteredItems = 0;
};
FileStatus ReadClipFile(const std::string& path, ClipState& clip, ClipFileText* text = nullptr);

// WriteClipFile through ReplaceFileKeepingFirst: a file named in `keepFirst` is kept
// beside itself before it is first replaced.
FileStatus WriteClipFile(const std::string& path, const ClipState& clip, std::set<std::string>& keepFirst);

// The same without the file.
FileStatus FormatClipFile(const ClipState& clip, std::string& bytes);
FileStatus ParseClipFile(std::string_view bytes, ClipState& clip);
FileStatus ParseClipFileText(std::string_view bytes, ClipState& clip, ClipFileText* text);

} // namespace zkt
