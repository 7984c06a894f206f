// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"

#include <string>
#include <string_view>

namespace zkt {

// True when a file (not a directory) of that path exists.
bool FileExists(const std::string& path);

// Reads a whole file.
FileStatus ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces a file with `bytes`: written to a temporary file beside it, flushed to disk and
// renamed over it only when complete, so a failure leaves the old file as it was.
FileStatus ReplaceFile(const std::string& path, std::string_view bytes);

} // namespace zkt
