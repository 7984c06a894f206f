// SPDX-License-Identifier: MIT
// The design file: the titles and every design the file holds read into finite values,
// each from its own place in the file; a design written and read again is the same
// design; and zkt-calc reads what the design book reads, with the same values, printing
// valid JSON and CSV; its least-cost search answers on whatever a design holds.
//
// The fuzzer's bytes are not the file but are placed into a whole one, so that every one
// of the 300 designs and the lengths around the full size are reached: the first four
// bytes choose the file's length, then every 92 bytes put one record into the file of 300
// empty designs (two bytes its number, 0 to 6,299, then its 90 bytes; a short last piece
// puts the head of a record). The file stays on /dev/shm between inputs and only what an
// input changes is written, so that no input costs a writing of 567,000 bytes. The readers'
// checks run on every input; zkt-calc's run over the file on one in three, and the two
// costly checks, the writing read back and the least-cost search, on one in four, each
// picked by a hash of the input's bytes, so that an input that failed fails again.
#include "FuzzCheck.h"
#include "JsonCheck.h"
#include "cli/ZktCalc.h"
#include "files/SekkeiFile.h"
#include "state/Cp932.h"
#include "state/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace zkt;

namespace {

constexpr std::size_t kRecords = kDesigns * kRecordsPerDesign;
constexpr std::size_t kDesignBytes = kRecordsPerDesign * kSekkeiRecordSize;
constexpr std::size_t kPiece = 2 + kSekkeiRecordSize;
// Longer files up to this much past the end hold designs of their own, titled, which
// must never be read; beyond it the file grows by zeros, up to past the largest read.
constexpr std::size_t kWrittenTail = 8191;

struct Layout {
    std::size_t length = kSekkeiFileSize;
    int format = 0; // of the zkt-calc run: csv, json or text
    struct Piece {
        std::size_t record;
        std::string_view bytes; // up to 90
    };
    std::vector<Piece> pieces;
};

// The first byte picks exact (half the inputs), shorter, a little longer, longer up to the
// largest file read, or beyond it, and the output format; the next three give the amount.
Layout ParseLayout(const std::uint8_t* data, std::size_t size) {
    Layout l;
    if (size >= 4) {
        const std::size_t v = data[1] | data[2] << 8 | data[3] << 16;
        switch (data[0] & 7) {
        case 4: l.length = v % kSekkeiFileSize; break;
        case 5: l.length = kSekkeiFileSize + 1 + v % kWrittenTail; break;
        case 6: l.length = kSekkeiFileSize + 1 + v % (kMaxSekkeiFileBytes - kSekkeiFileSize); break;
        case 7: l.length = kMaxSekkeiFileBytes + 1 + v % 4096; break;
        default: break;
        }
        l.format = (data[0] >> 3) % 3;
        data += 4;
        size -= 4;
    } else {
        size = 0;
    }
    for (; size > 2; data += std::min(size, kPiece), size -= std::min(size, kPiece)) {
        const std::size_t record = (data[0] | data[1] << 8) % kRecords;
        l.pieces.push_back({record, fuzz::Text(data + 2, std::min(size - 2, kSekkeiRecordSize))});
    }
    return l;
}

std::string EmptyFile() {
    const std::string path = fuzz::WorkFolder() + "/empty.zkp";
    FUZZ_CHECK(MakeSekkeiFile(path) == FileStatus::Ok);
    return fuzz::GetFile(path);
}

void WriteAt(int fd, const char* bytes, std::size_t size, std::size_t offset) {
    FUZZ_CHECK(::pwrite(fd, bytes, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size));
}

// The design file on /dev/shm and a copy of its first 567,000 bytes in memory.
class DesignFile {
public:
    explicit DesignFile(std::string path)
        : m_path(std::move(path)), m_empty(EmptyFile()), m_image(m_empty),
          m_fd(::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {
        FUZZ_CHECK(m_fd >= 0);
        WriteAt(m_fd, m_image.data(), m_image.size(), 0);
        m_length = m_image.size();
        // What lies past design 300 in a longer file: designs titled as if they counted.
        SekkeiDesign beyond = EmptySekkei();
        beyond.Title = "301";
        const std::string tailPath = fuzz::WorkFolder() + "/beyond.zkp";
        fuzz::PutFile(tailPath, "");
        FUZZ_CHECK(WriteSekkei(tailPath, 1, beyond) == FileStatus::Ok);
        const std::string design = fuzz::GetFile(tailPath);
        while (m_tail.size() < kWrittenTail) m_tail += design;
    }
    const std::string& Path() const { return m_path; }
    const std::string& Image() const { return m_image; }
    const std::string& Empty() const { return m_empty; }

    // The file becomes the empty one with this input's records and length.
    void Apply(const Layout& l) {
        std::set<std::size_t> dirty(m_placed.begin(), m_placed.end());
        for (std::size_t r : m_placed)
            std::memcpy(m_image.data() + r * kSekkeiRecordSize, m_empty.data() + r * kSekkeiRecordSize, kSekkeiRecordSize);
        m_placed.clear();
        for (const auto& p : l.pieces) {
            std::memcpy(m_image.data() + p.record * kSekkeiRecordSize, p.bytes.data(), p.bytes.size());
            dirty.insert(p.record);
            m_placed.push_back(p.record);
        }
        const std::size_t held = std::min(m_length, l.length);
        for (std::size_t r : dirty) {
            const std::size_t at = r * kSekkeiRecordSize, end = std::min(at + kSekkeiRecordSize, held);
            if (at < end) WriteAt(m_fd, m_image.data() + at, end - at, at);
        }
        if (l.length != m_length) Resize(l.length);
        FUZZ_CHECK(m_image.size() == kSekkeiFileSize);
    }

private:
    void Resize(std::size_t length) {
        const std::size_t body = std::min(length, kSekkeiFileSize);
        if (m_length < body) WriteAt(m_fd, m_image.data() + m_length, body - m_length, m_length);
        FUZZ_CHECK(::ftruncate(m_fd, static_cast<off_t>(body)) == 0);
        if (length > kSekkeiFileSize + kWrittenTail) FUZZ_CHECK(::ftruncate(m_fd, static_cast<off_t>(length)) == 0);
        else if (length > kSekkeiFileSize) WriteAt(m_fd, m_tail.data(), length - kSekkeiFileSize, kSekkeiFileSize);
        m_length = length;
    }

    std::string m_path, m_empty, m_image, m_tail;
    int m_fd;
    std::size_t m_length = 0;
    std::vector<std::size_t> m_placed;
};

void CheckFinite(const SekkeiDesign& d) {
    for (double v : {d.Cow.BW, d.Cow.San, d.Cow.Milk, static_cast<double>(d.Cow.DG)}) FUZZ_CHECK(std::isfinite(v));
    for (int i = 1; i <= kSlots; ++i) {
        for (int v = 1; v <= Amount; ++v) FUZZ_CHECK(std::isfinite(d.Kyuyo[i].Value[v]));
        FUZZ_CHECK(std::isfinite(d.Cost[i].PackSize) && std::isfinite(d.Cost[i].PackPrice));
    }
}

void CheckSame(const SekkeiDesign& a, const SekkeiDesign& b) {
    FUZZ_CHECK(a.Title == b.Title);
    FUZZ_CHECK(a.Cow.BW == b.Cow.BW && a.Cow.San == b.Cow.San && a.Cow.Milk == b.Cow.Milk && a.Cow.DG == b.Cow.DG);
    FUZZ_CHECK((a.Cow.Nin == 1) == (b.Cow.Nin == 1)); // stored as 1.0 or 0.0
    for (int i = 1; i <= kSlots; ++i) {
        FUZZ_CHECK(a.Kyuyo[i].Name == b.Kyuyo[i].Name);
        FUZZ_CHECK(a.Kyuyo[i].Value == b.Kyuyo[i].Value);
        FUZZ_CHECK(a.Cost[i].PackSize == b.Cost[i].PackSize && a.Cost[i].PackPrice == b.Cost[i].PackPrice);
    }
}

int ZktCalc(const std::vector<std::string>& args, std::string& out, std::string* err = nullptr) {
    std::ostringstream o, e;
    const int status = RunZktCalc(args, o, e);
    out = o.str();
    if (err) *err = e.str();
    return status;
}

// Every row has as many fields as the header, and every field but the title is a finite
// number. Returns those numbers, row by row.
std::vector<std::vector<double>> CheckCsv(const std::string& csv, int rows) {
    std::istringstream in(csv);
    std::string header;
    std::getline(in, header);
    const auto fields = std::count(header.begin(), header.end(), ',') + 1;
    std::vector<std::vector<double>> out;
    for (std::string line; std::getline(in, line);) {
        // The title, second, is the one field that may be quoted; its line ends are escaped.
        FUZZ_CHECK(std::count(line.begin(), line.end(), '"') % 2 == 0);
        const std::size_t a = line.find(','), b = line.find_last_of('"');
        std::istringstream cells(line.substr(0, a) + line.substr(b == std::string::npos ? line.find(',', a + 1) : b + 1));
        auto& row = out.emplace_back();
        for (std::string cell; std::getline(cells, cell, ',');) {
            char* end = nullptr;
            row.push_back(std::strtod(cell.c_str(), &end));
            FUZZ_CHECK(!cell.empty() && *end == '\0' && std::isfinite(row.back()));
        }
        FUZZ_CHECK(static_cast<long>(row.size()) + 1 == fields);
    }
    FUZZ_CHECK(static_cast<int>(out.size()) == rows);
    return out;
}

// Design n as the file holds it: its records that lie whole within `length`, the empty
// design's for the rest.
std::string HeldDesign(const DesignFile& f, int n, std::size_t length) {
    const std::size_t at = kDesignBytes * static_cast<std::size_t>(n - 1);
    const std::size_t whole = at < length ? std::min(kDesignBytes, (length - at) / kSekkeiRecordSize * kSekkeiRecordSize) : 0;
    return f.Image().substr(at, whole) + f.Empty().substr(at + whole, kDesignBytes - whole);
}

// The design read from its place in the big file is the one its bytes make as design 2 of
// a file of two designs: each design is read from its own records, whatever its number.
// The file stays, its first design written once; only the second is written each time.
void CheckPlace(const SekkeiDesign& read, const DesignFile& f, int n, std::size_t length) {
    static const std::string alone = fuzz::WorkFolder() + "/alone.zkp";
    static const int fd = [&] {
        fuzz::PutFile(alone, f.Empty().substr(0, 2 * kDesignBytes));
        return ::open(alone.c_str(), O_WRONLY);
    }();
    FUZZ_CHECK(fd >= 0);
    const std::string held = HeldDesign(f, n, length);
    WriteAt(fd, held.data(), held.size(), kDesignBytes);
    static SekkeiDesign there; // only ever read into: its strings' room serves again
    FUZZ_CHECK(ReadSekkei(alone, 2, there) == FileStatus::Ok);
    CheckSame(read, there);
}

// The checks of one design read by the core: finite values, its own records, the title
// the titles gave, and (for the first one checked) a writing that reads back to it byte
// for byte.
SekkeiDesign CheckDesign(const DesignFile& f, int n, std::size_t length, const SekkeiTitles& titles, bool write) {
    const std::string copy = fuzz::WorkFolder() + "/copy.zkp";
    SekkeiDesign first;
    FUZZ_CHECK(ReadSekkei(f.Path(), n, first) == FileStatus::Ok);
    CheckFinite(first);
    FUZZ_CHECK(first.Title == titles[n]);
    CheckPlace(first, f, n, length);
    if (!write) return first;

    // Written into a file of its own and read back: the same design, the same bytes.
    fuzz::PutFile(copy, "");
    FUZZ_CHECK(WriteSekkei(copy, 1, first) == FileStatus::Ok);
    const std::string bytes = fuzz::GetFile(copy);
    static SekkeiDesign second; // as `there`
    FUZZ_CHECK(ReadSekkei(copy, 1, second) == FileStatus::Ok);
    CheckSame(first, second);
    FUZZ_CHECK(WriteSekkei(copy, 1, second) == FileStatus::Ok);
    FUZZ_CHECK(fuzz::GetFile(copy) == bytes);
    return first;
}

// No raw control character reaches the text or CSV output, whatever the file's texts hold.
void CheckNoControls(const std::string& out) {
    for (unsigned char c : out) FUZZ_CHECK((c >= 0x20 && c != 0x7f) || c == '\n');
}

// The designs the input touched, in its order, then the one a shorter file ends in; at
// most `most`, so that a long input stays quick.
std::vector<int> DesignsToCheck(const Layout& l, std::size_t most) {
    std::vector<int> out;
    const auto add = [&](int n) {
        if (out.size() < most && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    for (const auto& p : l.pieces) add(static_cast<int>(p.record / kRecordsPerDesign) + 1);
    if (l.length < kSekkeiFileSize) add(static_cast<int>(l.length / kDesignBytes) + 1);
    return out;
}

// Each title is read from its own header record, as far as the file holds it whole, and
// none from past design 300. Returns the designs that have a title.
std::vector<int> CheckTitles(const DesignFile& f, const Layout& l, const SekkeiTitles& titles) {
    static const std::string blank = DecodeCp932Lenient(f.Empty().substr(0, kSekkeiTextBytes), "?");
    std::vector<bool> placed(kDesigns + 1);
    for (const auto& p : l.pieces)
        if (p.record % kRecordsPerDesign == 0) placed[p.record / kRecordsPerDesign + 1] = true;
    std::vector<int> titled;
    for (int n = 1; n <= kDesigns; ++n) {
        const std::size_t at = kDesignBytes * static_cast<std::size_t>(n - 1);
        if (!placed[n] || at + kSekkeiRecordSize > l.length) {
            FUZZ_CHECK(titles[n] == blank);
            continue;
        }
        FUZZ_CHECK(titles[n] == DecodeCp932Lenient(f.Image().substr(at, kSekkeiTextBytes), "?"));
        if (!IsFreeSekkei(titles[n])) titled.push_back(n);
    }
    return titled;
}

// Which checks beyond the readers' this input gets, drawn from a hash of all its bytes, so
// that an input that failed fails again and a mutation gets a fresh draw: zkt-calc's run
// over the file on one input in three, the costly checks (the writing read back, the
// least-cost search) on one in four.
struct Draw {
    bool tool = false, costly = false;
};
Draw DrawChecks(const std::uint8_t* data, std::size_t size) {
    const std::size_t h = std::hash<std::string_view>{}(fuzz::Text(data, size));
    return {h % 3 == 0, h / 3 % 4 == 0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DesignFile file(fuzz::WorkFolder() + "/in.zkp");
    const Layout layout = ParseLayout(data, size);
    file.Apply(layout);
    const std::string& path = file.Path();

    std::string out, err;
    static SekkeiTitles titles; // kept, so that its strings' room serves every input
    if (ReadSekkeiTitles(path, titles) != FileStatus::Ok) {
        FUZZ_CHECK(ZktCalc({"design", path}, out) == 1 && out.empty());
        return 0;
    }
    const std::vector<int> titled = CheckTitles(file, layout, titles);

    // One run of zkt-calc, in the format the input chose. CSV is asked for the checked
    // designs and every titled one by number, and must give them with the values the design
    // book reads; JSON and text are asked for the whole file (all) and must be valid.
    const std::vector<int> designs = DesignsToCheck(layout, 3);
    const Draw draw = DrawChecks(data, size);
    const bool costly = draw.costly;
    std::vector<SekkeiDesign> read;
    for (int n : designs) read.push_back(CheckDesign(file, n, layout.length, titles, costly && read.empty()));
    // The least-cost search answers on the first checked design; one whose cow state the
    // design book would not take is refused with status 1.
    if (costly && !designs.empty()) {
        AppState s;
        s.CurrentSekkeiFile = path;
        std::string title;
        SekkeiOutOfRange refused;
        FUZZ_CHECK(ReadSekkei(s, designs[0], title, refused) == FileStatus::Ok);
        const bool computed = refused.Cow.empty() && !refused.Nin;
        FUZZ_CHECK(ZktCalc({"optimize", path, std::to_string(designs[0]), "--format", "json"}, out) == (computed ? 0 : 1));
        if (computed) FUZZ_CHECK(test::JsonCheck::Valid(out));
    }
    if (!draw.tool) return 0;
    std::vector<int> numbers = designs;
    for (int n : titled)
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    std::vector<std::string> args = {"design", path, "--format", layout.format == 0 ? "csv" : layout.format == 1 ? "json" : "text"};
    if (layout.format == 0)
        for (int n : numbers) args.push_back(std::to_string(n));
    const int status = ZktCalc(args, out, &err);
    // zkt-calc reads as the design book does, and leaves out (saying so, status 1) a design
    // whose cow state the book would not take; for the checked designs that is its own
    // judgement, made here again.
    const auto leftOut = [&](int n) {
        const std::size_t at = err.find("設計書 " + std::to_string(n) + " には入力できる範囲を外れた数値があります");
        return at != std::string::npos && err.substr(at, err.find('\n', at) - at).find("計算しません") != std::string::npos;
    };
    const std::vector<int>& asked = layout.format == 0 ? numbers : titled;
    std::vector<AppState> book(designs.size());
    for (std::size_t i = 0; i < designs.size(); ++i) {
        book[i].CurrentSekkeiFile = path;
        std::string title;
        SekkeiOutOfRange refused;
        FUZZ_CHECK(ReadSekkei(book[i], designs[i], title, refused) == FileStatus::Ok);
        if (std::find(asked.begin(), asked.end(), designs[i]) != asked.end())
            FUZZ_CHECK(leftOut(designs[i]) == (!refused.Cow.empty() || refused.Nin));
    }
    const auto kept = [&](const std::vector<int>& list) {
        std::vector<int> out;
        for (int n : list)
            if (!leftOut(n)) out.push_back(n);
        return out;
    };
    const std::vector<int> listed = kept(asked);
    FUZZ_CHECK(status == (listed.size() == asked.size() ? 0 : 1));
    if (layout.format == 0) {
        const auto rows = CheckCsv(out, static_cast<int>(listed.size())); // no, BW, San, Milk, Nin, DG, ...
        for (std::size_t i = 0; i < listed.size(); ++i) FUZZ_CHECK(rows[i][0] == listed[i]);
        for (std::size_t i = 0; i < designs.size(); ++i) {
            const auto at = std::find(listed.begin(), listed.end(), designs[i]);
            if (at == listed.end()) continue;
            const auto& row = rows[static_cast<std::size_t>(at - listed.begin())];
            const CowStates& cow = book[i].Cow;
            FUZZ_CHECK(row[1] == cow.BW && row[2] == cow.San && row[3] == cow.Milk);
            FUZZ_CHECK(row[4] == cow.Nin && static_cast<float>(row[5]) == cow.DG);
        }
    } else {
        // One object, or one block opening a line, per titled design it computed.
        const std::string head = layout.format == 1 ? "{\"no\":" : "\n設計書 ";
        const std::string lines = "\n" + out;
        int found = 0;
        for (std::size_t at = lines.find(head); at != std::string::npos; at = lines.find(head, at + 1)) ++found;
        FUZZ_CHECK(found == static_cast<int>(listed.size()));
    }
    if (layout.format == 1) FUZZ_CHECK(test::JsonCheck::Valid(out));
    if (layout.format != 1) CheckNoControls(out);
    // A file of another length says so, and a longer one that its extra bytes are ignored.
    FUZZ_CHECK((err.find(" バイトです (設計ファイルは 567000 バイト)") != std::string::npos) ==
               (layout.length != kSekkeiFileSize));
    FUZZ_CHECK((err.find("無視します") != std::string::npos) == (layout.length > kSekkeiFileSize));
    return 0;
}
