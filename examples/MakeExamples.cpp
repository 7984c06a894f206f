// SPDX-License-Identifier: MIT
// Builds the example feed library and design file from their readable sources, through the
// program's own writers: the files hold exactly what the program would save itself, and the
// same sources give the same bytes at every build.
// Usage: make-examples FOOD.csv SEKKEI.csv OUTDIR
//   writes OUTDIR/ExampleFood.zkf and OUTDIR/ExampleSekkei.zkp
#include "files/FoodFile.h"
#include "files/SafeFile.h"
#include "files/SekkeiFile.h"
#include "state/CowInput.h"
#include "state/Cp932.h"
#include "state/FoodTable.h"
#include "state/Numbers.h"
#include "state/Text.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zkt;

namespace {

constexpr std::size_t kTitleBytes = 32; // the design book's title box

// The data lines of a UTF-8 source; lines starting with "#" and blank lines are notes.
class Source {
public:
    explicit Source(std::string path) : m_path(std::move(path)) {
        if (ReadWholeFile(m_path, m_text, 1 << 20) != FileStatus::Ok) Fail("cannot be read");
    }
    bool Next(std::string& line) {
        while (m_at < m_text.size()) {
            std::size_t end = m_text.find('\n', m_at);
            if (end == std::string::npos) end = m_text.size();
            line = RTrimCtl(std::string_view(m_text).substr(m_at, end - m_at));
            m_at = end + 1;
            ++m_line;
            if (!TrimBlanks(line).empty() && line[0] != '#') return true;
        }
        return false;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(m_path + (m_line ? ":" + std::to_string(m_line) : "") + ": " + what);
    }

private:
    std::string m_path, m_text;
    std::size_t m_at = 0;
    int m_line = 0;
};

// Fields split at commas; no name or title of the sources holds one.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == ',') out.emplace_back();
        else out.back() += c;
    }
    for (std::string& f : out) f = TrimBlanks(f);
    return out;
}

// A feed line: the quoted name and twelve numbers, which the core's reader then takes
// exactly as it takes a feed file. Each line must hold one whole feed, since the reader
// would join a short line with the next one.
std::unique_ptr<FoodTable> ReadFoods(const std::string& path) {
    Source src(path);
    std::string text, line;
    std::vector<std::string> names;
    while (src.Next(line)) {
        const std::size_t close = line.find('"', 1);
        if (line[0] != '"' || close == std::string::npos) src.Fail("a feed line starts with its name in double quotes");
        const std::string name = line.substr(1, close - 1);
        if (CheckFoodName(name) != FoodNameCheck::Ok) src.Fail("the name is not up to 34 bytes of code page 932");
        if (Split(line.substr(close + 1)).size() != 13) src.Fail("a feed line holds the name and 12 values");
        for (const std::string& other : names)
            if (other == name) src.Fail("a second feed of the name " + name);
        names.push_back(name);
        text += line + "\r\n";
    }
    if (names.empty() || names.size() > kFoods) src.Fail("between 1 and 300 feeds are needed");
    const auto bytes = EncodeCp932(text);
    auto table = std::make_unique<FoodTable>();
    if (!bytes || ParseFoodFile(*bytes, *table) != FileStatus::Ok) src.Fail("a value is not a number");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const FoodRecord& food = (*table)[static_cast<int>(i) + 1];
        // A feed without dry matter is never saved, and the file would lose it.
        if (food.FoodName != names[i] || !(food.ValueOrZero(DM) > 0))
            src.Fail(names[i] + ": the feed needs a DM above 0");
    }
    return table;
}

double Number(const Source& src, const std::string& field) {
    const auto value = ParseFileNumber(field);
    if (field.empty() || !value) src.Fail("not a number: " + field);
    return *value;
}

void PutCow(const Source& src, CowStates& cow, CowField field, const std::string& text) {
    // The values a user could type into the cow fields, and only those.
    if (!CowFieldInRange(field, text)) src.Fail("a cow value outside what the cow fields take: " + text);
    StoreCowField(cow, field, text);
}

struct Design {
    int Number = 0;
    SekkeiDesign Sekkei;
    std::vector<bool> Used = std::vector<bool>(kSlots + 1);
};

void ReadDesignLine(const Source& src, const std::vector<std::string>& f, std::vector<Design>& designs) {
    if (f.size() != 8) src.Fail("design,number,title,BW,San,Milk,Nin,DG");
    Design d;
    d.Number = static_cast<int>(Number(src, f[1]));
    if (d.Number < 1 || d.Number > kDesigns || d.Number != Number(src, f[1])) src.Fail("a design number is 1 to 300");
    for (const Design& other : designs)
        if (other.Number == d.Number) src.Fail("a second design " + f[1]);
    const auto titleBytes = Cp932Length(f[2]);
    if (f[2].empty() || !titleBytes || *titleBytes > kTitleBytes) src.Fail("a title is 1 to 32 bytes of code page 932");
    d.Sekkei.Title = f[2];
    CowStates& cow = d.Sekkei.Cow;
    PutCow(src, cow, CowField::BW, f[3]);
    PutCow(src, cow, CowField::San, f[4]);
    PutCow(src, cow, CowField::Milk, f[5]);
    PutCow(src, cow, CowField::DG, f[7]);
    if (cow.San != static_cast<int>(cow.San)) src.Fail("a parity is a whole number");
    if (!TakesDailyGain(cow.San) && cow.DG != 0) src.Fail("a cow that has calved twice takes no daily gain");
    if (f[6] != "0" && f[6] != "1") src.Fail("late pregnancy is 0 or 1");
    cow.Nin = f[6] == "1" ? 1 : 0;
    designs.push_back(std::move(d));
}

// A feed of the library in a slot, as picking it does; a package when one is given.
void ReadFeedLine(const Source& src, const std::vector<std::string>& f, const FoodTable& foods, Design& d) {
    if (f.size() != 4 && f.size() != 6) src.Fail("feed,slot,name,amount[,package kg,package price]");
    const double slot = Number(src, f[1]);
    if (slot < 1 || slot > kSlots || slot != static_cast<int>(slot)) src.Fail("a slot is 1 to 20");
    const int i = static_cast<int>(slot);
    if (d.Used[i]) src.Fail("slot " + f[1] + " is filled twice");
    d.Used[i] = true;
    int code = 0;
    for (int c = 1; c <= kFoods && !code; ++c)
        if (foods[c].FoodName == f[2]) code = c;
    if (!code) src.Fail("no feed of the name " + f[2] + " in the library");
    KyuyoSlot& k = d.Sekkei.Kyuyo[i];
    k.Name = foods[code].FoodName;
    for (int v = DM; v <= Price; ++v) k.Value[v] = foods[code].ValueOrZero(v);
    k.Value[Amount] = static_cast<float>(Number(src, f[3]));
    if (!(k.Value[Amount] > 0)) src.Fail("an amount is above 0");
    CostEntry& cost = d.Sekkei.Cost[i];
    cost = {1.0f, k.Value[Price]};
    if (f.size() == 6) {
        cost = {static_cast<float>(Number(src, f[4])), static_cast<float>(Number(src, f[5]))};
        if (!(cost.PackSize > 0) || cost.PackPrice < 0) src.Fail("a package is above 0 kg and its price not below 0");
    }
}

std::vector<Design> ReadDesigns(const std::string& path, const FoodTable& foods) {
    Source src(path);
    std::vector<Design> designs;
    std::string line;
    while (src.Next(line)) {
        const std::vector<std::string> f = Split(line);
        if (f[0] == "design") ReadDesignLine(src, f, designs);
        else if (f[0] == "feed" && !designs.empty()) ReadFeedLine(src, f, foods, designs.back());
        else src.Fail("a line is a design or, after one, a feed");
    }
    if (designs.empty()) src.Fail("no design");
    return designs;
}

// What went wrong, for the build log (the program itself says it in Japanese).
const char* FileStatusText(FileStatus s) {
    switch (s) {
    case FileStatus::Ok: return "ok";
    case FileStatus::NotFound: return "file not found";
    case FileStatus::OpenFailed: return "cannot open file";
    case FileStatus::ReadFailed: return "cannot read file";
    case FileStatus::WriteFailed: return "cannot write file";
    case FileStatus::ReadOnly: return "file is write-protected";
    case FileStatus::TooLarge: return "file too large for its kind";
    case FileStatus::Unencodable: return "text not representable in code page 932";
    case FileStatus::LineBreak: return "text holding a line break or NUL";
    case FileStatus::BadFormat: return "not a file of the expected form";
    case FileStatus::OutOfRange: return "number out of range";
    }
    return "unknown";
}

void Check(FileStatus st, const std::string& path) {
    if (st != FileStatus::Ok) throw std::runtime_error(path + ": " + FileStatusText(st));
}

// Written under a temporary name and renamed, so that a failed run leaves no file that a
// later build would take for finished.
void MakeExamples(const std::string& foodSource, const std::string& sekkeiSource, const std::string& outDir) {
    const auto foods = ReadFoods(foodSource);
    const std::vector<Design> designs = ReadDesigns(sekkeiSource, *foods);
    std::filesystem::create_directories(outDir);
    const std::string food = JoinPath(outDir, "ExampleFood.zkf");
    const std::string sekkei = JoinPath(outDir, "ExampleSekkei.zkp");
    Check(WriteFoodFile(food + ".part", *foods), food);
    Check(MakeSekkeiFile(sekkei + ".part"), sekkei);
    for (const Design& d : designs) Check(WriteSekkei(sekkei + ".part", d.Number, d.Sekkei), sekkei);
    std::filesystem::rename(food + ".part", food);
    std::filesystem::rename(sekkei + ".part", sekkei);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-examples FOOD.csv SEKKEI.csv OUTDIR\n";
        return 2;
    }
    try {
        MakeExamples(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "make-examples: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
