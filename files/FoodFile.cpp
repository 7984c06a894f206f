// SPDX-License-Identifier: MIT
#include "files/FoodFile.h"

#include "files/CsvFields.h"
#include "files/SafeFile.h"
#include "files/TextEncoding.h"
#include "state/Cp932.h"
#include "state/Numbers.h"
#include "state/Nutrients.h"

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
    if (field == 0) return "飼料名";
    return field >= 1 && field <= kFoodValues ? kNutrientTable[field].Key : "";
}

namespace {

// A name as the library holds it; `altered` when a save cannot write it back as the file
// has it: a byte that is not code page 932 (it becomes "?"), or a double quote inside an
// unquoted name (written as an apostrophe).
std::string NameOfField(TextEncoding e, std::string_view raw, bool& altered) {
    std::string name = TextPiece(e, raw, altered);
    altered = altered || raw.find('"') != std::string_view::npos;
    return name;
}

} // namespace

int FeedsToWrite(const FoodTable& table) {
    int n = 0;
    for (int code = 1; code <= kFoods; ++code) n += table[code].ValueOrZero(DM) > 0 ? 1 : 0;
    return n;
}

FileStatus ParseFoodFile(std::string_view file, FoodTable& table, FoodFileFault* fault, FoodFileLoss* loss) {
    FoodFileFault found;
    FoodFileLoss lost;
    const DecodedText decoded = DecodeTextFile(file);
    const std::string_view bytes = decoded.Text;
    const TextEncoding encoding = lost.Encoding = decoded.Encoding;
    bool unused = false;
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
    const auto noteUnclosed = [&] {
        if (in.FieldUnclosed() && lost.UnclosedQuoteLine == 0) lost.UnclosedQuoteLine = in.FieldLine();
    };
    for (int code = 1;; ++code) {
        // Blank lines between feeds and at the end of the file are not feeds.
        in.SkipBlankLines();
        if (in.AtEnd()) break;
        ++lost.FeedsInFile;
        if (code > kFoods) {
            // Counted, so that the user learns what the library leaves out; never read.
            (void)in.Next();
            if (lost.BeyondLimit++ == 0) lost.BeyondFirstLine = in.FieldLine();
            for (int i = 1; i <= kFoodValues; ++i) (void)in.Next();
            continue;
        }
        FoodRecord& food = table[code];
        bool altered = false;
        food.FoodName = NameOfField(encoding, in.Next(/*keepTrailingBlanks=*/true), altered);
        const int line = in.FieldLine();
        noteUnclosed();
        if (altered) lost.AlteredNameLines.push_back(line);
        // A last feed cut short reads its missing values as empty fields, that is 0.
        for (int i = 1; i <= kFoodValues; ++i) {
            const std::string_view text = in.Next();
            noteUnclosed();
            const auto number = ParseFileNumber(text);
            const auto value = number ? SingleOf(*number) : std::nullopt;
            if (!value) {
                found.What = number ? FoodFileFault::Kind::NumberTooLarge : FoodFileFault::Kind::NotANumber;
                found.Line = in.FieldLine();
                found.Code = code;
                found.Field = i;
                found.Name = food.FoodName;
                found.Text = TextPiece(encoding, text, unused);
                return refuse(std::move(found));
            }
            food.FoodValue[i] = *value;
        }
        if (!(food.ValueOrZero(DM) > 0)) lost.NoDmLines.push_back(line);
    }
    if (loss) *loss = std::move(lost);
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

FileStatus ReadFoodFile(const std::string& path, FoodTable& table, FoodFileFault* fault, FoodFileLoss* loss) {
    std::string bytes;
    if (const FileStatus st = ReadWholeFile(path, bytes, kMaxFoodFileBytes); st != FileStatus::Ok) return st;
    auto read = std::make_unique<FoodTable>();
    if (const FileStatus st = ParseFoodFile(bytes, *read, fault, loss); st != FileStatus::Ok) return st;
    table = std::move(*read);
    return FileStatus::Ok;
}

FileStatus WriteFoodFile(const std::string& path, const FoodTable& table) {
    std::string bytes;
    if (const FileStatus st = FormatFoodFile(table, bytes); st != FileStatus::Ok) return st;
    return ReplaceFile(path, bytes);
}

FileStatus ReadFoodFile(AppState& s, FoodFileFault* fault, FoodFileLoss* loss) {
    const FileStatus st = ReadFoodFile(s.CurrentFoodFile, s.FoodTable, fault, loss);
    if (st == FileStatus::Ok) s.FoodChanged = false;
    return st;
}

FileStatus WriteFoodFile(AppState& s, std::string* keptAs) {
    if (keptAs) keptAs->clear();
    std::string bytes;
    if (const FileStatus st = FormatFoodFile(s.FoodTable, bytes); st != FileStatus::Ok) return st;
    std::string backup;
    const FileStatus st = ReplaceFileKeepingFirst(s.KeepOnReplace, s.CurrentFoodFile, bytes, backup);
    if (st != FileStatus::Ok) return st;
    if (keptAs) *keptAs = std::move(backup);
    s.FoodChanged = false;
    return st;
}

} // namespace zkt
