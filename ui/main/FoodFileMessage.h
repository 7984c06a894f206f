// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"

#include <QString>

#include <string>

namespace zkt {

// Tells the user that a feed file could not be taken into use, naming it, and what the
// program does instead (`instead`, the message's last line).
void ReportFoodFileNotRead(FileStatus status, const std::string& path, const QString& instead);

} // namespace zkt
