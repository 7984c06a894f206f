// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "files/TextEncoding.h"
#include "state/AppState.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zkt {

inline constexpr std::string_view kSettingsName = "zkt_win.ini";
// Far more than 28 lines with three paths can take; a larger file is not read.
inline constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// The settings file of a program directory.
std::string SettingsPath(std::string_view programDir);

enum class SettingsRead {
    Read,       // the file was read into the settings
    Missing,    // no settings file: the first-run set-up follows
    Unreadable, // it exists but cannot be read (or is no regular file, or far too large);
                // it must not be overwritten by first-run values
};

// What reading the settings file found besides the values: how many lines held a known
// key, the file's encoding (decoded by DecodeTextFile's rule; a save writes code page 932),
// and the lines whose text a save cannot write back as it stands ("?" in their place).
struct SettingsText {
    int KeysFound = 0;
    TextEncoding Encoding = TextEncoding::Cp932;
    std::vector<int> AlteredLines;
};

// Reads the settings file of the program directory into `settings`. Keys the file lacks
// leave their values as they were. A file in which no known key is found is Unreadable,
// and changes nothing.
SettingsRead ReadSettings(std::string_view programDir, Settings& settings, SettingsText* text = nullptr);

// Parses the bytes of a settings file (CR LF, lone CR or lone LF line ends).
SettingsText ParseSettings(std::string_view bytes, Settings& settings);

// The whole file as WriteSettings writes it: CP932, CR LF. `status` becomes Unencodable
// when a text cannot be held in code page 932.
std::string FormatSettings(const Settings& settings, FileStatus& status);

// Creates or replaces the settings file; the old file stays whole when this fails. A text
// holding CR, LF or NUL is LineBreak, and nothing is written.
FileStatus WriteSettings(std::string_view programDir, const Settings& settings);
// The same through ReplaceFileKeepingFirst: a settings file named in `keepFirst` (read in
// another encoding than code page 932, or not whole) is kept beside itself first.
FileStatus WriteSettings(std::string_view programDir, const Settings& settings, std::set<std::string>& keepFirst);

// Where the settings file is read and where it is written. A program directory that its
// user may write holds both. Otherwise the user's data directory does; but while only the
// program directory holds a settings file (an installed program's, with its files), that
// one is read, and the data directory is seeded from it on first use (`Seed`). Nothing is
// created here.
struct SettingsPlace {
    std::string ReadDir;
    std::string WriteDir;
    bool Seed = false;
};
SettingsPlace LocateSettings(const std::string& programDir, const std::string& userDataDir);

// The first use of the data directory after the settings were read from a program directory
// that cannot be written: creates `dataDir`, copies into it each data file the settings name
// that the user could not change where it is (a file of that name already there is kept and
// used), makes the settings name the copies, and writes them there. A data file that is
// missing where it cannot be created is named in `dataDir` instead, without creating it.
FileStatus SeedDataDirectory(const std::string& dataDir, Settings& settings);

// The values of a first run, the two data files in the directory `prefix` (bare names
// when it is empty).
Settings FirstRunSettings(std::string_view prefix);

} // namespace zkt
