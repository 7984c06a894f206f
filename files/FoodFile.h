// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "state/AppState.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zkt {

// 300 feeds take some 60 KB at most; a file of many times that is no feed file.
inline constexpr std::size_t kMaxFoodFileBytes = 4 << 20;

// Reads the feed composition file into `table`. On any failure `table` is left as it was.
// A missing or unopenable file gives NotFound or OpenFailed, one beyond kMaxFoodFileBytes
// TooLarge; a numeric field that is not a number (or beyond single precision), or a NUL
// byte anywhere, gives BadFormat, so that a file of another kind is never taken for a
// library and later saved over. A Ctrl-Z mark at the end of the file is not a feed.
FileStatus ReadFoodFile(const std::string& path, FoodTable& table);

// Writes the library; the old file stays whole when this fails.
FileStatus WriteFoodFile(const std::string& path, const FoodTable& table);

// The same on the application state: the file `CurrentFoodFile` names; success clears
// `FoodChanged`.
FileStatus ReadFoodFile(AppState& s);
FileStatus WriteFoodFile(AppState& s);

// The two halves of the above without the file: the bytes of a feed file into a table of
// 300 positions (every position after the last feed read becomes free; after a failure the
// table holds what was read up to it), and a table into
// the bytes of its file (CP932, CR LF). A name that code page 932 cannot hold makes the
// formatter fail with Unencodable.
FileStatus ParseFoodFile(std::string_view bytes, FoodTable& table);
FileStatus FormatFoodFile(const FoodTable& table, std::string& bytes);

} // namespace zkt
