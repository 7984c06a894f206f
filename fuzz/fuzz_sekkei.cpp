// SPDX-License-Identifier: MIT
// The design file: the titles and every design the file holds read into finite values; a
// design written and read again is the same design; and zkt-calc reads what the design
// book reads, with the same values, printing valid JSON and CSV; its least-cost search
// answers on whatever a design holds.
#include "FuzzCheck.h"
#include "JsonCheck.h"
#include "cli/ZktCalc.h"
#include "files/SekkeiFile.h"
#include "state/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

using namespace zkt;

namespace {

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

int ZktCalc(const std::vector<std::string>& args, std::string& out) {
    std::ostringstream o, e;
    const int status = RunZktCalc(args, o, e);
    out = o.str();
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
        // The title, second, is the one field that may be quoted (and hold line ends).
        while (std::count(line.begin(), line.end(), '"') % 2 != 0) {
            std::string more;
            FUZZ_CHECK(std::getline(in, more));
            line += "\n" + more;
        }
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz::WorkFolder() + "/in.zkp";
    const std::string copy = fuzz::WorkFolder() + "/copy.zkp";
    fuzz::PutFile(file, fuzz::Text(data, size));

    std::string out;
    SekkeiTitles titles;
    if (ReadSekkeiTitles(file, titles) != FileStatus::Ok) {
        FUZZ_CHECK(ZktCalc({"design", file}, out) == 1 && out.empty());
        return 0;
    }
    int titled = 0;
    const int held = std::min<int>(kDesigns, static_cast<int>(size / (kRecordsPerDesign * kSekkeiRecordSize)) + 1);
    for (int n = 1; n <= held; ++n) {
        SekkeiDesign first;
        FUZZ_CHECK(ReadSekkei(file, n, first) == FileStatus::Ok);
        CheckFinite(first);
        FUZZ_CHECK(first.Title == titles[n]);
        titled += !IsFreeSekkei(titles[n]);

        // Written into a file of its own and read back: the same design, the same bytes.
        fuzz::PutFile(copy, "");
        FUZZ_CHECK(WriteSekkei(copy, 1, first) == FileStatus::Ok);
        const std::string bytes = fuzz::GetFile(copy);
        SekkeiDesign second;
        FUZZ_CHECK(ReadSekkei(copy, 1, second) == FileStatus::Ok);
        CheckSame(first, second);
        FUZZ_CHECK(WriteSekkei(copy, 1, second) == FileStatus::Ok);
        FUZZ_CHECK(fuzz::GetFile(copy) == bytes);

        // zkt-calc reads the design with the values the design book reads.
        FUZZ_CHECK(ZktCalc({"design", file, std::to_string(n), "--format", "csv"}, out) == 0);
        const auto row = CheckCsv(out, 1)[0]; // no, BW, San, Milk, Nin, DG, ...
        FUZZ_CHECK(row[0] == n && row[1] == first.Cow.BW && row[2] == first.Cow.San && row[3] == first.Cow.Milk);
        FUZZ_CHECK(row[4] == first.Cow.Nin && static_cast<float>(row[5]) == first.Cow.DG);
        FUZZ_CHECK(ZktCalc({"optimize", file, std::to_string(n), "--format", "json"}, out) == 0);
        FUZZ_CHECK(test::JsonCheck::Valid(out));
    }
    FUZZ_CHECK(ZktCalc({"design", file, "--format", "json"}, out) == 0);
    FUZZ_CHECK(test::JsonCheck::Valid(out));
    FUZZ_CHECK(ZktCalc({"design", file, "--format", "csv"}, out) == 0);
    CheckCsv(out, titled);
    FUZZ_CHECK(ZktCalc({"design", file, "all", "--format", "text"}, out) == 0);
    return 0;
}
