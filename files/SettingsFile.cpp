// SPDX-License-Identifier: MIT
#include "files/SettingsFile.h"

#include "files/SafeFile.h"
#include "files/TextEncoding.h"
#include "state/Cp932.h"
#include "state/Numbers.h"
#include "state/Text.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace zkt {
namespace {

using Store = std::function<void(Settings&, const std::string&)>;

struct Key {
    std::string_view prefix;
    Store store;
};

// DG and the window positions: a value single precision cannot hold (DG=1E39 written out in
// digits) is no number to the field, so it counts as 0 like a text without a number.
float Single(const std::string& v) { return SingleOf(NumericValue(v)).value_or(0.0f); }

// Tried in this order; the first prefix that matches takes the line.
const Key kKeys[] = {
    {"UserName=", [](Settings& s, const std::string& v) { s.UserName = v; }},
    {"FoodFile=", [](Settings& s, const std::string& v) { s.FoodFile = v; }},
    {"SekkeiFile=", [](Settings& s, const std::string& v) { s.SekkeiFile = v; }},
    {"BW=", [](Settings& s, const std::string& v) { s.DefaultCow.BW = NumericValue(v); }},
    {"San=", [](Settings& s, const std::string& v) { s.DefaultCow.San = NumericValue(v); }},
    {"Milk=", [](Settings& s, const std::string& v) { s.DefaultCow.Milk = NumericValue(v); }},
    {"DG=", [](Settings& s, const std::string& v) { s.DefaultCow.DG = Single(v); }},
    {"Nin=", [](Settings& s, const std::string& v) { s.DefaultCow.Nin = Whole16(NumericValue(v)); }},
    {"Mt=", [](Settings& s, const std::string& v) { s.Mt = Single(v); }},
    {"Ml=", [](Settings& s, const std::string& v) { s.Ml = Single(v); }},
    {"Gt=", [](Settings& s, const std::string& v) { s.Gt = Single(v); }},
    {"Gl=", [](Settings& s, const std::string& v) { s.Gl = Single(v); }},
    {"Kt=", [](Settings& s, const std::string& v) { s.Kt = Single(v); }},
    {"Kl=", [](Settings& s, const std::string& v) { s.Kl = Single(v); }},
    {"Ct=", [](Settings& s, const std::string& v) { s.Ct = Single(v); }},
    {"Cl=", [](Settings& s, const std::string& v) { s.Cl = Single(v); }},
    {"FoodFileSave=", [](Settings& s, const std::string& v) { s.FoodFileSave = Whole16(NumericValue(v)); }},
    {"ClipOption=", [](Settings& s, const std::string& v) {
         s.ClipOption = static_cast<int16_t>(WholeNumberOfText(v).value_or(0));
     }},
};

// Whether the line held a known key.
bool ParseLine(TextEncoding encoding, std::string_view raw, Settings& s, bool& altered) {
    altered = false;
    if (raw.empty() || raw[0] == '[') return false;
    // CP932 keeps CR and LF out of double-byte characters, so lines split before decoding.
    // A byte that is not CP932 reads as "?", so the file can always be written back; so
    // does a NUL byte, which no text holds and which would be written back into the file.
    std::string bytes(raw);
    std::replace(bytes.begin(), bytes.end(), '\0', '?');
    const std::string line = TextPiece(encoding, bytes, altered);
    altered = altered || bytes != raw;
    for (const Key& key : kKeys) {
        if (line.compare(0, key.prefix.size(), key.prefix) == 0) {
            key.store(s, line.substr(key.prefix.size()));
            return true;
        }
    }
    return false;
}

} // namespace

std::string SettingsPath(std::string_view programDir) { return JoinPath(programDir, kSettingsName); }

SettingsText ParseSettings(std::string_view file, Settings& settings) {
    SettingsText info;
    const DecodedText decoded = DecodeTextFile(file);
    info.Encoding = decoded.Encoding;
    const std::string_view bytes = decoded.Text;
    size_t start = 0;
    int lineNo = 1;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        bool altered = false;
        if (ParseLine(info.Encoding, bytes.substr(start, end - start), settings, altered)) ++info.KeysFound;
        if (altered) info.AlteredLines.push_back(lineNo);
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
        ++lineNo;
    }
    return info;
}

SettingsRead ReadSettings(std::string_view programDir, Settings& settings, SettingsText* text) {
    const std::string path = SettingsPath(programDir);
    std::string bytes;
    switch (ReadWholeFile(path, bytes, kMaxSettingsBytes)) {
    case FileStatus::Ok: break;
    case FileStatus::NotFound: return SettingsRead::Missing;
    default: return SettingsRead::Unreadable;
    }
    // A file without a single known key is no settings file of ours (binary, or text this
    // reader cannot decode): read, it would replace the user's paths by empty ones.
    Settings read = settings;
    const SettingsText info = ParseSettings(bytes, read);
    if (info.KeysFound == 0) return SettingsRead::Unreadable;
    settings = std::move(read);
    if (text) *text = info;
    return SettingsRead::Read;
}

std::string FormatSettings(const Settings& s, FileStatus& status) {
    status = FileStatus::Ok;
    std::string out;
    auto line = [&](std::string_view text) {
        const auto bytes = EncodeCp932(text);
        if (!bytes) status = FileStatus::Unencodable;
        out += bytes.value_or("");
        out += "\r\n";
    };
    auto key = [&](std::string_view k, const std::string& v) { line(std::string(k) + v); };
    line("[User]");
    key("UserName=", s.UserName);
    line("");
    line("[Files]");
    key("FoodFile=", s.FoodFile);
    key("SekkeiFile=", s.SekkeiFile);
    line("");
    line("[Cow states]");
    key("BW=", PlainDouble(s.DefaultCow.BW));
    key("San=", PlainDouble(s.DefaultCow.San));
    key("Milk=", PlainDouble(s.DefaultCow.Milk));
    key("DG=", PlainSingle(s.DefaultCow.DG));
    key("Nin=", std::to_string(s.DefaultCow.Nin));
    line("");
    line("[Options]");
    key("FoodFileSave=", std::to_string(s.FoodFileSave));
    key("ClipOption=", std::to_string(s.ClipOption));
    line("");
    line("[Win states]");
    key("Mt=", PlainSingle(s.Mt));
    key("Ml=", PlainSingle(s.Ml));
    key("Gt=", PlainSingle(s.Gt));
    key("Gl=", PlainSingle(s.Gl));
    key("Kt=", PlainSingle(s.Kt));
    key("Kl=", PlainSingle(s.Kl));
    key("Ct=", PlainSingle(s.Ct));
    key("Cl=", PlainSingle(s.Cl));
    line("");
    return out;
}

namespace {

// A line break in a value would start a line of its own, read back as a setting (a pasted
// "FoodFile=/dev/zero"); a NUL would end the value for many readers.
FileStatus SettingsBytes(const Settings& settings, std::string& bytes) {
    for (const std::string* v : {&settings.UserName, &settings.FoodFile, &settings.SekkeiFile})
        if (v->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return FileStatus::LineBreak;
    FileStatus status;
    bytes = FormatSettings(settings, status);
    return status;
}

} // namespace

FileStatus WriteSettings(std::string_view programDir, const Settings& settings) {
    std::string bytes;
    if (const FileStatus st = SettingsBytes(settings, bytes); st != FileStatus::Ok) return st;
    return ReplaceFile(SettingsPath(programDir), bytes);
}

FileStatus WriteSettings(std::string_view programDir, const Settings& settings, std::set<std::string>& keepFirst) {
    std::string bytes, backup;
    if (const FileStatus st = SettingsBytes(settings, bytes); st != FileStatus::Ok) return st;
    return ReplaceFileKeepingFirst(keepFirst, SettingsPath(programDir), bytes, backup);
}

SettingsPlace LocateSettings(const std::string& programDir, const std::string& userDataDir) {
    if (DirectoryWritable(programDir)) return {programDir, programDir, false};
    const auto present = [](const std::string& dir) {
        struct stat st{};
        return ::lstat(SettingsPath(dir).c_str(), &st) == 0;
    };
    if (!present(userDataDir) && present(programDir)) return {programDir, userDataDir, true};
    return {userDataDir, userDataDir, false};
}

namespace {

// Whether the user could change a data file where it is: the feed file is replaced whole
// (its folder must take a new file), the design file is changed in place.
bool ChangeableWhereItIs(const std::string& path, bool replacedWhole) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        return errno == ENOENT && DirectoryWritable(folder.empty() ? std::string(".") : folder.string());
    }
    if (replacedWhole) return CanReplaceFile(path);
    return S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 && (st.st_mode & 0222) != 0;
}

FileStatus SeedFile(const std::string& dataDir, std::string& path, bool replacedWhole) {
    if (path.empty() || ChangeableWhereItIs(path, replacedWhole)) return FileStatus::Ok;
    const std::string copy = JoinPath(dataDir, std::filesystem::path(path).filename().string());
    struct stat st{};
    if (::lstat(copy.c_str(), &st) != 0 && FileExists(path)) {
        if (const FileStatus status = CopyFile(path, copy); status != FileStatus::Ok) return status;
    }
    path = copy;
    return FileStatus::Ok;
}

} // namespace

FileStatus SeedDataDirectory(const std::string& dataDir, Settings& settings) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir, ec)) return FileStatus::WriteFailed;
    Settings seeded = settings;
    if (const FileStatus st = SeedFile(dataDir, seeded.FoodFile, true); st != FileStatus::Ok) return st;
    if (const FileStatus st = SeedFile(dataDir, seeded.SekkeiFile, false); st != FileStatus::Ok) return st;
    if (const FileStatus st = WriteSettings(dataDir, seeded); st != FileStatus::Ok) return st;
    settings = std::move(seeded);
    return FileStatus::Ok;
}

Settings FirstRunSettings(std::string_view prefix) {
    Settings s;
    s.UserName = "ユーザー";
    s.FoodFile = JoinPath(prefix, "Food.zkf");
    s.SekkeiFile = JoinPath(prefix, "Sekkei.zkp");
    s.DefaultCow.BW = 500;
    s.DefaultCow.San = 3;
    s.Mt = 1000;
    s.Ml = 1000;
    return s;
}

} // namespace zkt
