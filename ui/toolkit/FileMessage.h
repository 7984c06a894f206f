// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "files/FoodFile.h"

#include <QString>

#include <string>

namespace zkt {

// Every message of the windows about a file that could not be read, written or made: which
// file, what failed and, where the status says more, why. The windows call these and never
// word a file failure themselves.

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

// The library could not be written over its feed file; a write-protected file is named so.
void ReportFoodFileNotSaved(FileStatus status, const std::string& path);
// The settings file in `dir` could not be written.
void ReportSettingsNotSaved(const std::string& dir);
// The settings file at `path` could not be read: the program starts from the defaults and
// leaves the file as it is.
void ReportSettingsNotRead(const std::string& path);
// An installed program's settings could not be copied to the user's data directory.
void ReportSettingsNotSeeded(const std::string& dataDir);
// A file the user asked for could not be made: what it was, which, and what is used instead.
void ReportNotCreated(const QString& what, const std::string& path, const QString& instead);
// One of the first run's files could not be made.
void ReportNotCreated(const std::string& path);
// A clip file could not be read or written (the clip window says no more than that).
enum class FileAccess { Read, Write };
void ReportClipFileFailed(FileAccess access);
// The design file could not be read or written.
void ReportSekkeiFileFailed();
// A printout could not be saved as a PDF file; `title` is the file dialog's.
void ReportPdfNotSaved(const QString& path, const QString& title);

} // namespace zkt
