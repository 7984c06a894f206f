// SPDX-License-Identifier: MIT
#include "files/FoodFile.h"

#include "files/CsvFields.h"
#include "files/SafeFile.h"
#include "state/Cp932.h"
#include "state/Numbers.h"

#include <memory>

namespace zkt {

namespace {

// The file without an end-of-file mark: editors of old kept a Ctrl-Z (0x1A) as the last
// byte, which would otherwise read as one more, nameless feed. Only a mark at the very end
// (line ends may follow it) is one; anywhere else it is part of the text.
std::string_view WithoutEofMark(std::string_view bytes) {
    std::size_t end = bytes.find_last_not_of("\r\n");
    if (end == std::string_view::npos || bytes[end] != '\x1A') return bytes;
    while (end > 0 && bytes[end - 1] == '\x1A') --end;
    return bytes.substr(0, end);
}

// The line (from 1) of a byte; CR LF, a lone CR and a lone LF each end a line.
int LineOfByte(std::string_view bytes, std::size_t at) {
    int line = 1;
    for (std::size_t i = 0; i < at; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    return line;
}

} // namespace

const char* FoodFieldName(int field) {
    static const char* const kNames[] = {"飼料名", "DM", "CP", "DCP", "TDN", "DE", "ME",
                                         "Ca", "P", "CF", "ADF", "NDF", "価格"};
    return field >= 0 && field <= kFoodValues ? kNames[field] : "";
}

FileStatus ParseFoodFile(std::string_view bytes, FoodTable& table, FoodFileFault* fault) {
    FoodFileFault found;
    const auto refuse = [&](FoodFileFault f) {
        if (fault) *fault = std::move(f);
        return FileStatus::BadFormat;
    };
    // Text never holds a NUL byte; a design file (or any binary file) picked by mistake
    // would otherwise read as one nameless feed and be replaced by an empty library at exit.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        found.What = FoodFileFault::Kind::NulByte;
        found.Line = LineOfByte(bytes, nul);
        return refuse(std::move(found));
    }
    for (FoodRecord& food : table) food = FoodRecord{};
    CsvFieldReader in(WithoutEofMark(bytes));
    for (int code = 1; code <= kFoods; ++code) {
        // Blank lines between feeds and at the end of the file are not feeds.
        in.SkipBlankLines();
        if (in.AtEnd()) break;
        FoodRecord& food = table[code];
        food.FoodName = DecodeCp932Lenient(in.Next(/*keepTrailingBlanks=*/true), "?");
        // A last feed cut short reads its missing values as empty fields, that is 0.
        for (int i = 1; i <= kFoodValues; ++i) {
            const std::string_view text = in.Next();
            const auto number = ParseFileNumber(text);
            const auto value = number ? SingleOf(*number) : std::nullopt;
            if (!value) {
                found.What = number ? FoodFileFault::Kind::NumberTooLarge : FoodFileFault::Kind::NotANumber;
                found.Line = in.FieldLine();
                found.Code = code;
                found.Field = i;
                found.Name = food.FoodName;
                found.Text = DecodeCp932Lenient(text, "?");
                return refuse(std::move(found));
            }
            food.FoodValue[i] = *value;
        }
    }
    return FileStatus::Ok;
}

FileStatus FormatFoodFile(const FoodTable& table, std::string& bytes) {
    bytes.clear();
    bytes.reserve(128 * kFoods);
    for (int code = 1; code <= kFoods; ++code) {
        const FoodRecord& food = table[code];
        if (!(food.ValueOrZero(DM) > 0)) continue;
        const auto name = EncodeCp932(food.FoodName);
        if (!name) {
            bytes.clear();
            return FileStatus::Unencodable;
        }
        AppendQuoted(bytes, *name);
        for (int i = 1; i <= kFoodValues; ++i) {
            bytes += ',';
            bytes += FileSingle(food.ValueOrZero(i));
        }
        bytes += "\r\n";
    }
    return FileStatus::Ok;
}

FileStatus ReadFoodFile(const std::string& path, FoodTable& table, FoodFileFault* fault) {
    std::string bytes;
    if (const FileStatus st = ReadWholeFile(path, bytes, kMaxFoodFileBytes); st != FileStatus::Ok) return st;
    auto read = std::make_unique<FoodTable>();
    if (const FileStatus st = ParseFoodFile(bytes, *read, fault); st != FileStatus::Ok) return st;
    table = std::move(*read);
    return FileStatus::Ok;
}

FileStatus WriteFoodFile(const std::string& path, const FoodTable& table) {
    std::string bytes;
    if (const FileStatus st = FormatFoodFile(table, bytes); st != FileStatus::Ok) return st;
    return ReplaceFile(path, bytes);
}

FileStatus ReadFoodFile(AppState& s, FoodFileFault* fault) {
    const FileStatus st = ReadFoodFile(s.CurrentFoodFile, s.FoodTable, fault);
    if (st == FileStatus::Ok) s.FoodChanged = false;
    return st;
}

FileStatus WriteFoodFile(AppState& s, std::string* keptAs) {
    if (keptAs) keptAs->clear();
    std::string bytes;
    if (const FileStatus st = FormatFoodFile(s.FoodTable, bytes); st != FileStatus::Ok) return st;
    const auto keep = s.KeepOnReplace.find(s.CurrentFoodFile);
    std::string backup;
    const FileStatus st = keep == s.KeepOnReplace.end() ? ReplaceFile(s.CurrentFoodFile, bytes)
                                                         : ReplaceFileKeepingOld(s.CurrentFoodFile, bytes, backup);
    if (st != FileStatus::Ok) return st;
    if (keep != s.KeepOnReplace.end()) s.KeepOnReplace.erase(keep);
    if (keptAs) *keptAs = std::move(backup);
    s.FoodChanged = false;
    return st;
}

} // namespace zkt
