// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "files/TextEncoding.h"
#include "state/AppState.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zkt {

// 300 feeds take some 60 KB at most; a file of many times that is no feed file.
inline constexpr std::size_t kMaxFoodFileBytes = 4 << 20;

// Where and why a feed file was refused, so that the user can mend it: the line, the feed
// and the field (0 the name, 1..12 the values in their order) that could not be read, and
// that field's text as it stands in the file (decoded, undecodable bytes as "?").
struct FoodFileFault {
    enum class Kind {
        None,
        NotANumber,     // a value field that is not a number
        NumberTooLarge, // a number beyond single precision
        NulByte,        // a NUL byte: no text file holds one
    };
    Kind What = Kind::None;
    int Line = 0;  // from 1
    int Code = 0;  // the feed being read, 1..300
    int Field = 0; // 1..12 for a value; 0 when it lies before any field
    std::string Name; // that feed's name, when read
    std::string Text; // the field that was refused
};

// What reading a feed file left out or changed against the file, so that the user can be
// told before a save makes it final. Lines are those of the file, from 1, each the line on
// which a feed begins.
struct FoodFileLoss {
    int FeedsInFile = 0;       // every feed the file holds, those not read included
    int BeyondLimit = 0;       // feeds after the 300th: not read
    int BeyondFirstLine = 0;   // where the 301st begins
    std::vector<int> NoDmLines;        // read with a DM of 0 or below, which no save keeps
    std::vector<int> AlteredNameLines; // names that cannot be saved as the file has them
    int UnclosedQuoteLine = 0; // a double quote opened here is never closed
    TextEncoding Encoding = TextEncoding::Cp932; // a save writes code page 932 again
    bool Any() const {
        return BeyondLimit > 0 || !NoDmLines.empty() || !AlteredNameLines.empty() || UnclosedQuoteLine > 0 ||
               Encoding != TextEncoding::Cp932;
    }
};

// How many feeds a save of the library writes: those with a DM above 0.
int FeedsToWrite(const FoodTable& table);

// The short name of a value field (1..12) as the program shows it: "DM", "CP", ... "価格".
const char* FoodFieldName(int field);

// Reads the feed composition file into `table`. On any failure `table` is left as it was.
// A missing or unopenable file gives NotFound or OpenFailed, one beyond kMaxFoodFileBytes
// TooLarge; a numeric field that is not a number (or beyond single precision), or a NUL
// byte anywhere, gives BadFormat, so that a file of another kind is never taken for a
// library and later saved over. A Ctrl-Z mark at the end of the file is not a feed.
// `fault`, when given, says where a BadFormat file could not be read; `loss`, what a file
// that was read holds that the library does not (feeds after the 300th, feeds with a DM of
// 0 or below, names with bytes that are not code page 932, which become "?", and the
// encoding of a file that is not code page 932, decoded by DecodeTextFile's rule).
FileStatus ReadFoodFile(const std::string& path, FoodTable& table, FoodFileFault* fault = nullptr,
                        FoodFileLoss* loss = nullptr);

// Writes the library; the old file stays whole when this fails.
FileStatus WriteFoodFile(const std::string& path, const FoodTable& table);

// The same on the application state: the file `CurrentFoodFile` names; success clears
// `FoodChanged`. A file named in `KeepOnReplace` is kept as a backup (KeepBackup) before it
// is first replaced, and `keptAs`, when given, receives the backup's name (empty when none
// was made); the name leaves the set once the file has been replaced.
FileStatus ReadFoodFile(AppState& s, FoodFileFault* fault = nullptr, FoodFileLoss* loss = nullptr);
FileStatus WriteFoodFile(AppState& s, std::string* keptAs = nullptr);

// The two halves of the above without the file: the bytes of a feed file into a table of
// 300 positions (every position after the last feed read becomes free; after a failure the
// table holds what was read up to it), and a table into
// the bytes of its file (CP932, CR LF). A name that code page 932 cannot hold makes the
// formatter fail with Unencodable.
FileStatus ParseFoodFile(std::string_view bytes, FoodTable& table, FoodFileFault* fault = nullptr,
                         FoodFileLoss* loss = nullptr);
FileStatus FormatFoodFile(const FoodTable& table, std::string& bytes);

} // namespace zkt
