// SPDX-License-Identifier: MIT
#include "files/SekkeiFile.h"

#include "files/SafeFile.h"
#include "state/Cp932.h"
#include "state/Numbers.h"
#include "state/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace zkt {
namespace {

constexpr std::size_t kDesignBytes = kRecordsPerDesign * kSekkeiRecordSize;

std::size_t DesignOffset(int n) { return kDesignBytes * static_cast<std::size_t>(n - 1); }

// Number k (0..13) of a record, IEEE single precision little-endian whatever the host.
void PutFloat(char* record, int k, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    char* p = record + kSekkeiTextBytes + 4 * k;
    for (int b = 0; b < 4; ++b) p[b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
}

float GetRawFloat(const char* record, int k) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, record + kSekkeiTextBytes + 4 * k, 4); // one load: 294 numbers a design
    if constexpr (std::endian::native == std::endian::big)
        bits = bits >> 24 | (bits >> 8 & 0xFF00u) | (bits << 8 & 0xFF0000u) | bits << 24;
    return std::bit_cast<float>(bits);
}

// A number that is not finite can only come from a damaged file; it reads as 0 so that it
// never reaches the calculation (and is named as out of range).
float GetFloat(const char* record, int k) {
    const float value = GetRawFloat(record, k);
    return std::isfinite(value) ? value : 0.0f;
}

// NaN fails every comparison, so it is out of every range.
bool Within(float v, float low, float high) { return v >= low && v <= high; }
bool Under(float v, float limit) { return v >= 0 && v < limit; }

// The cow as stored, judged as its fields judge what is typed (a stored 0 is the text "0").
bool CowInRange(CowField f, float raw) {
    return std::isfinite(raw) && CowValueInRange(f, raw, raw == 0 ? "0" : "");
}

SekkeiOutOfRange FindOutOfRange(const char* in) {
    SekkeiOutOfRange out;
    const float san = GetRawFloat(in, 1);
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk, CowField::DG}) {
        const float raw = GetRawFloat(in, static_cast<int>(f));
        // A gain her parity does not take is dropped, not used; a parity refused leaves the
        // gain to the current parity, so it is judged too.
        if (f == CowField::DG && CowInRange(CowField::San, san) && !TakesDailyGain(san)) continue;
        if (!CowInRange(f, raw)) out.Cow.push_back(f);
    }
    const float nin = GetRawFloat(in, 4);
    out.Nin = !(Within(nin, -1, 2) && (Whole16(nin) == 0 || Whole16(nin) == 1));
    for (int i = 1; i <= kSlots; ++i) {
        const char* record = in + kSekkeiRecordSize * i;
        bool feed = true;
        for (int v = DM; v <= NDF; ++v) feed = feed && Within(GetRawFloat(record, v - 1), 0, kFoodValueMax);
        if (!feed) out.Feeds.push_back(i);
        if (!Under(GetRawFloat(record, 11), kAmountLimit)) out.Amounts.push_back(i);
        if (!Under(GetRawFloat(record, 12), kPackLimit) || !Under(GetRawFloat(record, 13), kPackLimit))
            out.Packages.push_back(i);
    }
    return out;
}

bool PutText(char* record, const std::string& utf8) {
    const auto bytes = EncodeCp932(utf8);
    if (!bytes) return false;
    std::memcpy(record, FitCp932Field(*bytes, kSekkeiTextBytes).data(), kSekkeiTextBytes);
    return true;
}

// The bytes of a text OR-ed eight at a time: the test of every byte without one branch per
// byte, for the 300 titles that every listing of the designs reads.
// Every copy has a fixed size, a plain load rather than a call. The last word may overlap
// the one before it: each byte's test stands alone, so a byte tested twice changes nothing.
std::uint64_t BytesOr(std::string_view text, std::uint64_t add = 0) {
    const auto word = [&](std::size_t at) {
        std::uint64_t w = 0;
        std::memcpy(&w, text.data() + at, 8);
        return w | (w + add);
    };
    if (text.size() < 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, text.data(), text.size());
        return w | (w + add);
    }
    std::uint64_t bits = word(text.size() - 8);
    for (std::size_t i = 0; i + 8 <= text.size(); i += 8) bits |= word(i);
    return bits;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t Word(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    return w;
}

// Code page 932 holds bytes below 0x80 as the same characters, so a text of those alone
// (every blank title and slot) needs no conversion: the titles of a file are read at every
// opening of the design book and by zkt-calc for every command. The text goes into the
// caller's string, whose room is used again where it has some.
void GetText(const char* record, std::string& out) {
    const std::string_view text(record, kSekkeiTextBytes);
    // The field's fixed width makes the words' loop a straight run of loads.
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i + 8 <= kSekkeiTextBytes; i += 8) bits |= Word(record + i);
    bits |= Word(record + kSekkeiTextBytes - 8);
    if ((bits & kHighBits) == 0) out.assign(text);
    else out = DecodeCp932Lenient(text, "?");
}

// The 21 records of a design; false when a text cannot be held in code page 932.
bool EncodeDesign(const SekkeiDesign& d, char* out) {
    std::memset(out, 0, kDesignBytes); // 0.0 is four zero bytes
    if (!PutText(out, d.Title)) return false;
    // A cow state from a hand-edited settings file may lie beyond single precision.
    PutFloat(out, 0, SaturateSingle(d.Cow.BW));
    PutFloat(out, 1, SaturateSingle(d.Cow.San));
    PutFloat(out, 2, SaturateSingle(d.Cow.Milk));
    PutFloat(out, 3, d.Cow.DG);
    PutFloat(out, 4, d.Cow.Nin == 1 ? 1.0f : 0.0f);
    for (int i = 1; i <= kSlots; ++i) {
        char* record = out + kSekkeiRecordSize * i;
        const KyuyoSlot& slot = d.Kyuyo[i];
        if (!PutText(record, slot.Name)) return false;
        for (int v = DM; v <= NDF; ++v) PutFloat(record, v - 1, slot.Value[v]);
        PutFloat(record, 11, slot.Value[Amount]);
        PutFloat(record, 12, d.Cost[i].PackSize);
        PutFloat(record, 13, d.Cost[i].PackPrice);
    }
    return true;
}

void DecodeDesign(const char* in, SekkeiDesign& d) {
    GetText(in, d.Title);
    d.Cow.BW = GetFloat(in, 0);
    d.Cow.San = GetFloat(in, 1);
    d.Cow.Milk = GetFloat(in, 2);
    d.Cow.DG = GetFloat(in, 3);
    d.Cow.Nin = Whole16(GetFloat(in, 4));
    for (int i = 1; i <= kSlots; ++i) {
        const char* record = in + kSekkeiRecordSize * i;
        KyuyoSlot& slot = d.Kyuyo[i];
        GetText(record, slot.Name);
        for (int v = DM; v <= NDF; ++v) slot.Value[v] = GetFloat(record, v - 1);
        slot.Value[Amount] = GetFloat(record, 11);
        d.Cost[i] = {GetFloat(record, 12), GetFloat(record, 13)};
        slot.Value[Price] = PricePerKg(d.Cost[i].PackSize, d.Cost[i].PackPrice);
    }
}

// The records of the empty design, the pattern every new file and every gap is made of.
const std::string& EmptyDesignBytes() {
    static const std::string bytes = [] {
        std::string b(kDesignBytes, '\0');
        EncodeDesign(EmptySekkei(), b.data());
        return b;
    }();
    return bytes;
}

// Empty records for the records first..last-1 of the file (counted from 0).
std::string EmptyRecords(std::size_t first, std::size_t last) {
    std::string out;
    out.reserve((last - first) * kSekkeiRecordSize);
    for (std::size_t k = first; k < last; ++k)
        out.append(EmptyDesignBytes(), (k % kRecordsPerDesign) * kSekkeiRecordSize, kSekkeiRecordSize);
    return out;
}

// Calls `read(got)`, a read of what is left after the `got` bytes already read, until
// `size` bytes are read or the file ends; false on an error.
template <class Read>
bool ReadFully(std::size_t size, std::size_t& got, Read read) {
    got = 0;
    while (got < size) {
        const ssize_t n = read(got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to `size` bytes at `offset` into `out`; fewer at the end of the file.
bool ReadAt(int fd, std::size_t offset, std::size_t size, char* out, std::size_t& got) {
    return ReadFully(size, got, [&](std::size_t done) {
        return ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    });
}

bool ReadAt(int fd, std::size_t offset, std::size_t size, std::string& out) {
    out.resize(size);
    std::size_t got = 0;
    const bool ok = ReadAt(fd, offset, size, out.data(), got);
    out.resize(got);
    return ok;
}

// The header records of the first `end` bytes of the file, each into its place in `heads`
// (one record a design), in one call: the other records of each design go to one scratch
// design, so nothing is kept of the 567,000 bytes but the 300 headers. `got` is how far the
// file was read (less than `end` only where it ends sooner).
bool ReadHeads(int fd, std::size_t end, char* heads, std::size_t& got) {
    char rest[kDesignBytes - kSekkeiRecordSize]; // never read
    return ReadFully(end, got, [&](std::size_t done) {
        std::array<iovec, 2 * kDesigns> parts; // within IOV_MAX (1024)
        int count = 0;
        for (std::size_t at = done; at < end;) {
            const std::size_t in = at % kDesignBytes, design = at - in;
            const bool head = in < kSekkeiRecordSize;
            const std::size_t stop = std::min(end, design + (head ? kSekkeiRecordSize : kDesignBytes));
            char* to = head ? heads + design / kRecordsPerDesign + in : rest + (in - kSekkeiRecordSize);
            parts[static_cast<std::size_t>(count++)] = {to, stop - at};
            at = stop;
        }
        return ::preadv(fd, parts.data(), count, static_cast<off_t>(done));
    });
}

bool WriteAt(int fd, std::size_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::size_t>(n);
    }
    return true;
}

// After a failed write: the bytes it covered go back, and what it appended is taken away
// again (the file is never cut below its size). The write is reported as failed whatever
// this achieves; each step is tried even when the one before failed, to come as near the
// old file as the disk allows, and what was changed is flushed.
void PutBack(int fd, std::size_t offset, std::string_view old, std::size_t size) {
    const bool rewritten = WriteAt(fd, offset, old);
    struct stat now{};
    const bool cut = ::fstat(fd, &now) == 0 && (static_cast<std::size_t>(now.st_size) <= size ||
                                                ::ftruncate(fd, static_cast<off_t>(size)) == 0);
    if (rewritten || cut) ::fsync(fd);
}

// A design file has no signature, but every header record holds zero bytes: the reserved
// numbers are 0.0, and so are most of the others. Text never holds one (a feed file picked
// by mistake, of any length); so a file whose first record holds no zero byte is not a
// design file, and it is neither read nor written into. An empty file is one.
FileStatus CheckSekkeiFile(int fd, std::size_t size) {
    if (size > kMaxSekkeiFileBytes) return FileStatus::TooLarge;
    char first[kSekkeiRecordSize];
    std::size_t got = 0;
    if (!ReadAt(fd, 0, kSekkeiRecordSize, first, got)) return FileStatus::ReadFailed;
    if (got > 0 && std::memchr(first, '\0', got) == nullptr) return FileStatus::BadFormat;
    return FileStatus::Ok;
}

FileStatus OpenSekkeiForReading(const std::string& path, Fd& fd, std::size_t& size) {
    if (const FileStatus st = OpenForReading(path, fd, size); st != FileStatus::Ok) return st;
    return CheckSekkeiFile(fd.get(), size);
}

} // namespace

// Blanks and control characters only (bytes up to 32); asked of all 300 titles at every
// listing. A byte above 32 has its high bit set, or gets it when 0x5F is added (33 + 0x5F
// is 0x80); a carry into the next byte comes only from a byte that has it already.
bool IsFreeSekkei(const std::string& title) {
    return (BytesOr(title, 0x5F5F5F5F5F5F5F5Fu) & kHighBits) == 0;
}

SekkeiDesign EmptySekkei() {
    SekkeiDesign d;
    d.Cow = {600, 3, 0, 0, 3.0f};
    return d;
}

FileStatus MakeSekkeiFile(const std::string& path) {
    std::string bytes;
    bytes.reserve(kSekkeiFileSize);
    for (int n = 1; n <= kDesigns; ++n) bytes += EmptyDesignBytes();
    return ReplaceFile(path, bytes);
}

FileStatus MakeSekkeiFileIfMissing(const std::string& path, bool& created) {
    created = false;
    struct stat st{};
    if (path.empty()) return FileStatus::NotFound;
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return FileStatus::Ok; // the readers judge it
    const std::filesystem::path p(path);
    std::error_code ec;
    if (!std::filesystem::is_directory(p.has_parent_path() ? p.parent_path() : ".", ec)) return FileStatus::NotFound;
    const FileStatus st2 = MakeSekkeiFile(path);
    created = st2 == FileStatus::Ok;
    return st2;
}

FileStatus ReadSekkeiTitles(const std::string& path, SekkeiTitles& titles) {
    Fd fd;
    std::size_t size = 0;
    if (const FileStatus st = OpenSekkeiForReading(path, fd, size); st != FileStatus::Ok) return st;
    // Only the 300 designs are looked at, whatever else a file of another kind holds, and of
    // them only the headers are kept: a buffer of the whole file would be a fresh mapping of
    // 567,000 bytes at every reading, which costs more than the titles themselves.
    const std::size_t end = std::min(size, kSekkeiFileSize);
    std::string heads(kDesigns * kSekkeiRecordSize, '\0');
    std::size_t got = 0;
    if (!ReadHeads(fd.get(), end, heads.data(), got)) return FileStatus::ReadFailed;
    for (int n = 1; n <= kDesigns; ++n) {
        const std::size_t at = DesignOffset(n);
        const bool whole = at + kSekkeiRecordSize <= got;
        GetText(whole ? heads.data() + at / kRecordsPerDesign : EmptyDesignBytes().data(), titles[n]);
    }
    titles[0].clear();
    return FileStatus::Ok;
}

FileStatus ReadSekkei(const std::string& path, int n, SekkeiDesign& design) {
    SekkeiOutOfRange unused;
    return ReadSekkei(path, n, design, unused);
}

FileStatus ReadSekkei(const std::string& path, int n, SekkeiDesign& design, SekkeiOutOfRange& outOfRange) {
    if (n < 1 || n > kDesigns) return FileStatus::OutOfRange;
    Fd fd;
    std::size_t size = 0;
    if (const FileStatus st = OpenSekkeiForReading(path, fd, size); st != FileStatus::Ok) return st;
    char records[kDesignBytes];
    std::size_t got = 0;
    if (!ReadAt(fd.get(), DesignOffset(n), kDesignBytes, records, got)) return FileStatus::ReadFailed;
    // Records the file does not hold completely read as those of the empty design.
    const std::size_t whole = got / kSekkeiRecordSize * kSekkeiRecordSize;
    std::memcpy(records + whole, EmptyDesignBytes().data() + whole, kDesignBytes - whole);
    DecodeDesign(records, design);
    outOfRange = FindOutOfRange(records);
    return FileStatus::Ok;
}

FileStatus WriteSekkei(const std::string& path, int n, const SekkeiDesign& design) {
    if (n < 1 || n > kDesigns) return FileStatus::OutOfRange;
    std::string records(kDesignBytes, '\0');
    if (!EncodeDesign(design, records.data())) return FileStatus::Unencodable;

    Fd fd;
    std::size_t size = 0;
    if (const FileStatus st = OpenForUpdate(path, fd, size); st != FileStatus::Ok) return st;
    if (const FileStatus st = CheckSekkeiFile(fd.get(), size); st != FileStatus::Ok)
        return st == FileStatus::ReadFailed ? FileStatus::WriteFailed : st;

    // A design beyond the end of a short file: the records between are written as empty
    // designs first, so the file never holds a gap of undefined bytes. A partial record at
    // the end is such a gap too and is replaced.
    std::size_t offset = DesignOffset(n);
    const std::size_t heldRecords = size / kSekkeiRecordSize;
    const std::size_t firstRecord = offset / kSekkeiRecordSize;
    if (heldRecords < firstRecord) {
        records.insert(0, EmptyRecords(heldRecords, firstRecord));
        offset = heldRecords * kSekkeiRecordSize;
    }
    // What the write covers of the file as it is, so that a write that fails half-way
    // (a disk quota, a file size limit) can put it back.
    std::string old;
    if (offset < size && !ReadAt(fd.get(), offset, std::min(records.size(), size - offset), old))
        return FileStatus::WriteFailed;
    const bool ok = WriteAt(fd.get(), offset, records) && ::fsync(fd.get()) == 0;
    if (!ok) {
        PutBack(fd.get(), offset, old, size);
        return FileStatus::WriteFailed;
    }
    return fd.Close() ? FileStatus::Ok : FileStatus::WriteFailed;
}

FileStatus ClearSekkei(const std::string& path, int n, const CowStates& cow) {
    SekkeiDesign d;
    d.Cow = cow;
    return WriteSekkei(path, n, d);
}

FileStatus ReadSekkeiTitles(const AppState& s, SekkeiTitles& titles) {
    return ReadSekkeiTitles(s.CurrentSekkeiFile, titles);
}

namespace {

// A design read becomes the cow and the ration being worked on.
void TakeDesign(AppState& s, SekkeiDesign& d, std::string& title) {
    s.Cow = d.Cow;
    for (int i = 1; i <= kSlots; ++i) {
        s.KyuyoTable[i] = std::move(d.Kyuyo[i]);
        s.CostTable[i] = d.Cost[i];
    }
    title = std::move(d.Title);
    s.SekkeiChanged = false;
}

} // namespace

FileStatus ReadSekkei(AppState& s, int n, std::string& title) {
    SekkeiDesign d;
    const FileStatus st = ReadSekkei(s.CurrentSekkeiFile, n, d);
    if (st == FileStatus::Ok) TakeDesign(s, d, title);
    return st;
}

namespace {

bool Holds(const std::vector<int>& slots, int i) { return std::find(slots.begin(), slots.end(), i) != slots.end(); }

// The decimal a stored single means (7.3, not 7.30000019073486): the fields keep doubles and
// show them to 15 digits, which a narrow box would cut.
double AsTyped(double stored) { return NumericValue(PlainSingle(static_cast<float>(stored))); }

void RefuseOutOfRange(SekkeiDesign& d, const SekkeiOutOfRange& r, const CowStates& current) {
    d.Cow.BW = AsTyped(d.Cow.BW);
    d.Cow.San = AsTyped(d.Cow.San);
    d.Cow.Milk = AsTyped(d.Cow.Milk);
    for (CowField f : r.Cow) {
        switch (f) {
        case CowField::BW: d.Cow.BW = current.BW; break;
        case CowField::San: d.Cow.San = current.San; break;
        case CowField::Milk: d.Cow.Milk = current.Milk; break;
        case CowField::DG: d.Cow.DG = current.DG; break;
        }
    }
    if (r.Nin) d.Cow.Nin = current.Nin;
    for (int i = 1; i <= kSlots; ++i) {
        KyuyoSlot& slot = d.Kyuyo[i];
        CostEntry& cost = d.Cost[i];
        if (Holds(r.Feeds, i)) {
            slot = KyuyoSlot{};
            cost = CostEntry{};
            continue;
        }
        if (Holds(r.Amounts, i)) slot.Value[Amount] = 0;
        if (Holds(r.Packages, i)) {
            if (!Under(cost.PackSize, kPackLimit)) cost.PackSize = 0;
            if (!Under(cost.PackPrice, kPackLimit)) cost.PackPrice = 0;
            slot.Value[Price] = PricePerKg(cost.PackSize, cost.PackPrice);
        }
    }
}

} // namespace

FileStatus ReadSekkei(AppState& s, int n, std::string& title, SekkeiOutOfRange& refused) {
    SekkeiDesign d;
    const FileStatus st = ReadSekkei(s.CurrentSekkeiFile, n, d, refused);
    if (st != FileStatus::Ok) return st;
    RefuseOutOfRange(d, refused, s.Cow);
    TakeDesign(s, d, title);
    return FileStatus::Ok;
}

FileStatus WriteSekkei(AppState& s, int n, const std::string& title) {
    SekkeiDesign d;
    d.Title = title;
    d.Cow = s.Cow;
    d.Kyuyo = s.KyuyoTable;
    d.Cost = s.CostTable;
    const FileStatus st = WriteSekkei(s.CurrentSekkeiFile, n, d);
    if (st == FileStatus::Ok) s.SekkeiChanged = false;
    return st;
}

FileStatus ClearSekkei(const AppState& s, int n) { return ClearSekkei(s.CurrentSekkeiFile, n, s.Cow); }

} // namespace zkt
