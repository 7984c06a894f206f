// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "files/FoodFile.h"

#include <QString>

#include <string>

namespace zkt {

// Why a feed file could not be read, as one line for the user: where a field was refused
// (line, feed, field and its text), or what kept the file from being read at all. Empty
// when there is nothing more to say than that it could not be read.
QString FoodFileFaultText(FileStatus status, const FoodFileFault& fault);

// Tells the user that a feed file could not be taken into use, naming it and what was
// wrong with it, and what the program does instead (`instead`, the message's last line).
void ReportFoodFileNotRead(FileStatus status, const std::string& path, const QString& instead,
                           const FoodFileFault& fault);
// The same for a caller that kept no fault: the file is looked at again to find it.
void ReportFoodFileNotRead(FileStatus status, const std::string& path, const QString& instead);

// "・このファイルは UTF-8 で書かれているため、…": a text file read in another encoding than the
// format's.
QString EncodingText(TextEncoding e);

// What reading a feed file left out or changed, one line for each kind, each naming the
// feeds' lines; empty when the file was read whole.
QStringList FoodFileLossLines(const FoodFileLoss& loss);

// Tells the user, once after reading, what the library does not hold of the file it was
// read from, and that the file is kept beside itself before it is first replaced. Shows
// nothing when the file was read whole.
void ReportFoodFileLoss(const std::string& path, const FoodFileLoss& loss);

} // namespace zkt
