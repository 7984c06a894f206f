// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "state/AppState.h"

#include <string>

namespace zkt {

// Reads the feed composition file into `table`. On any failure `table` is left as it was.
FileStatus ReadFoodFile(const std::string& path, FoodTable& table);

// Writes the library; the old file stays whole when this fails.
FileStatus WriteFoodFile(const std::string& path, const FoodTable& table);

// The same on the application state: the file `CurrentFoodFile` names; success clears
// `FoodChanged`.
FileStatus ReadFoodFile(AppState& s);
FileStatus WriteFoodFile(AppState& s);

} // namespace zkt
