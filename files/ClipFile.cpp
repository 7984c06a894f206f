// SPDX-License-Identifier: MIT
#include "files/ClipFile.h"

#include "files/CsvFields.h"
#include "files/SafeFile.h"
#include "state/Cp932.h"
#include "state/Numbers.h"

namespace zkt {
namespace {

// Never set writes nothing, a text goes between double quotes, a number is bare.
bool AppendItem(std::string& out, const ClipCell& cell) {
    // The variant's type decides the form; a cell holding neither a string nor a float adds
    // nothing and still succeeds, so its place in the file is kept.
    if (const auto* text = std::get_if<std::string>(&cell)) {
        const auto bytes = EncodeCp932(*text);
        if (!bytes) return false;
        AppendQuoted(out, *bytes);
    } else if (const auto* number = std::get_if<float>(&cell)) {
        out += PlainFileSingle(*number);
    }
    return true;
}

// The cell of item k (0..419) in file order: the table line by line (view, then slot,
// then row), then the feed cells column by column.
ClipCell& CellOfItem(ClipState& clip, int k) {
    // This order must match the loops of FormatClipFile, or a saved clip comes back with its cells
    // swapped. Slots, views and feed rows count from 1, table rows and feed columns from 0: k =
    // kClipRows * kClipSlots is row 0, slot 1, view 2.
    constexpr int tableItems = kClipRows * kClipSlots * kClipViews;
    if (k < tableItems) {
        const int line = k / kClipRows;
        return clip.Table[k % kClipRows][line % kClipSlots + 1][line / kClipSlots + 1];
    }
    const int j = k - tableItems;
    return clip.Feeds[j % kClipFeedRows + 1][j / kClipFeedRows];
}

} // namespace

FileStatus FormatClipFile(const ClipState& clip, std::string& bytes) {
    bytes.clear();
    bool ok = true;
    for (int v = 1; v <= kClipViews; ++v)
        for (int n = 1; n <= kClipSlots; ++n) {
            for (int row = 0; row < kClipRows; ++row) {
                if (row > 0) bytes += ',';
                // AppendItem stands left of && so that it runs even after a failure, while ok
                // stays false once any item has failed.
                ok = AppendItem(bytes, clip.Table[row][n][v]) && ok;
            }
            bytes += "\r\n";
        }
    for (int c = 0; c <= kClipSlots; ++c)
        for (int r = 1; r <= kClipFeedRows; ++r) {
            // An unset cell leaves an empty line, which still counts as one item on reading.
            ok = AppendItem(bytes, clip.Feeds[r][c]) && ok;
            bytes += "\r\n";
        }
    if (!ok) {
        bytes.clear();
        return FileStatus::Unencodable;
    }
    return FileStatus::Ok;
}

FileStatus ParseClipFile(std::string_view bytes, ClipState& clip) { return ParseClipFileText(bytes, clip, nullptr); }

FileStatus ParseClipFileText(std::string_view file, ClipState& clip, ClipFileText* text) {
    const DecodedText decoded = DecodeTextFile(file);
    if (decoded.Text.find('\0') != std::string::npos) return FileStatus::BadFormat;
    ClipFileText found;
    found.Encoding = decoded.Encoding;
    CsvFieldReader in(decoded.Text);
    FileStatus st = FileStatus::Ok;
    for (int k = 0; k < kClipFileItems; ++k) {
        // Asked before Next, which returns an empty field at the end and would make a cut file
        // look like blank cells. Anything after the last item is ignored.
        if (in.AtEnd()) {
            st = FileStatus::BadFormat;
            break;
        }
        bool altered = false;
        // Blank lines are not skipped here, since each stands for an empty cell and skipping one
        // would shift all later items. Numbers come back as strings, so the next save puts them in
        // quotes.
        CellOfItem(clip, k) = TextPiece(decoded.Encoding, in.Next(), altered);
        found.AlteredItems += altered ? 1 : 0;
    }
    // Also filled for a file that ends early, counting only the items read so far.
    if (text) *text = found;
    return st;
}

FileStatus WriteClipFile(const std::string& path, const ClipState& clip) {
    std::string bytes;
    if (const FileStatus st = FormatClipFile(clip, bytes); st != FileStatus::Ok) return st;
    return ReplaceFile(path, bytes);
}

FileStatus ReadClipFile(const std::string& path, ClipState& clip, ClipFileText* text) {
    std::string bytes;
    if (const FileStatus st = ReadWholeFile(path, bytes, kMaxClipFileBytes); st != FileStatus::Ok) return st;
    return ParseClipFileText(bytes, clip, text);
}

FileStatus WriteClipFile(const std::string& path, const ClipState& clip, std::set<std::string>& keepFirst) {
    std::string bytes, backup;
    if (const FileStatus st = FormatClipFile(clip, bytes); st != FileStatus::Ok) return st;
    // The backup result is dropped; callers learn only the status.
    return ReplaceFileKeepingFirst(keepFirst, path, bytes, backup);
}

} // namespace zkt
