// SPDX-License-Identifier: MIT
#include "cli/ZktCalc.h"

#include "calc/CalcRation.h"
#include "calc/Optimize.h"
#include "cli/ZktCalcFormat.h"
#include "files/FoodFile.h"
#include "files/SekkeiFile.h"
#include "state/FoodTable.h"
#include "state/CowInput.h"
#include "state/Text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>

namespace zkt {
namespace {

// Runs the zkt-calc command line: Parse turns the arguments into a Command, and one of three
// runners reads the file, has the figures calculated where needed and formats them. Results go to
// out, notes and errors to err. Each runner gathers its whole output in memory and hands it to
// Emit last, so a read that fails leaves out empty. A wrong command line travels as a UsageError
// up to RunZktCalc; mistakes that show only once a file is read are reported by the runner itself,
// with the same status 2.
const char kUsage[] =
    "使い方:\n"
    "  zkt-calc design FILE.zkp [N ...|all] [--format text|csv|json]\n"
    "      設計ファイルの設計書 N (1〜300) を読み込み、計算結果を出力します。\n"
    "      all (既定) は見出しのある設計書すべてです。\n"
    "  zkt-calc optimize FILE.zkp N [--min 栄養素=%]... [--max 栄養素=%]...\n"
    "                   [--feed-min 番号=kg]... [--feed-max 番号=kg]... [--format text|json]\n"
    "      設計書 N の給与飼料で、条件を満たす最も安い給与量を求めます (ファイルは変えません)。\n"
    "      栄養素は DM CP DCP TDN DE ME Ca P、番号は飼料のスロット 1〜20 です。指定しない\n"
    "      条件は既定のまま: 充足率の下限 100%、上限 DM 110% TDN 115% Ca 200% P 200%、\n"
    "      飼料は 0kg 以上で上限なし。値 none でその条件を外します (--max TDN=none)。\n"
    "                   [--library FOOD.zkf [--exclude 番号]... [--lib-min 番号=kg]... [--lib-max 番号=kg]...]\n"
    "      --library では飼料成分ファイルの価格 (0 より大きい) のある飼料も候補にし、空きスロットに\n"
    "      入る数だけ選びます。番号は飼料リストの番号 1〜300 です。--exclude の飼料は候補にしません。\n"
    "      出力には効いている条件の 1% あたりの費用、価格の範囲、使われていない飼料が入る価格も出ます。\n"
    "  zkt-calc library FILE.zkf [--format csv|json]\n"
    "      飼料成分ファイルの飼料を出力します。\n"
    "  zkt-calc --help\n"
    "  zkt-calc --version\n"
    "出力は UTF-8 です。読み込んだファイルには何も書き込みません。\n"
    "終了ステータス: 0 成功、1 ファイルを読み込めないか出力を書き込めない、2 コマンドラインの誤り。\n";

// The parsed command line. The bounds start from the defaults, so an option replaces just the one
// it names. boundSlots and libraryCodes are kept apart from the bounds because whether a slot or
// code holds a feed can be told only after the files are read.
struct Command {
    std::string verb, path, format;
    std::vector<int> numbers;
    bool all = false;
    OptimizeBounds bounds = DefaultOptimizeBounds();
    std::vector<int> boundSlots; // slots a feed bound names; each must hold a feed
    std::string library;         // feed file of candidates; empty for none
    LibraryOptions libraryOptions;
    std::vector<int> libraryCodes; // codes the library options name; each must hold a feed
};

// Thrown while the arguments are parsed and caught in RunZktCalc, which prints the message with
// the usage. It does not derive from std::exception, so a handler for that type would not catch
// it.
struct UsageError {
    std::string message;
};

// A whole number, negative ones included, is a design number in or out of range; anything
// else is no design number at all.
int ParseDesignNumber(const std::string& arg) {
    // The sign is taken off before the digits are checked, so "-1" is reported as out of range,
    // while "-" alone or "1a" is reported as no number.
    const bool negative = arg.size() > 1 && arg[0] == '-';
    const std::string digits = arg.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError{"設計書番号が不適切です: " + arg + " (1〜300)"};
    // Leading zeros go first, so "0007" is 7, and a text of zeros becomes empty and counts as 0.
    // The limit of three digits then keeps std::stoi from throwing on a very long number.
    const std::string value = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    const int n = !negative && !value.empty() && value.size() <= 3 ? std::stoi(value) : 0;
    if (n < 1 || n > kDesigns) throw UsageError{"設計書番号が範囲外です: " + arg + " (1〜300)"};
    return n;
}

// "-1" after the file is a design number out of range, not an option: no option starts
// with a digit.
bool LooksNegative(const std::string& arg) {
    // The cast is needed because isdigit is undefined for a negative char, which a byte of UTF-8
    // text can be.
    return arg.size() > 1 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1]));
}

// "--name VALUE" or "--name=VALUE"; moves past the value.
bool OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value) {
    const std::string& a = args[i];
    // Only the first "=" after the name is cut off: "--min=DM=90" gives the value "DM=90", whose
    // own "=" the caller splits.
    if (a.rfind(name + "=", 0) == 0) {
        value = a.substr(name.size() + 1);
        return true;
    }
    if (a != name) return false;
    // i stops on the value, and the loop in Parse then steps past it. The next argument is taken
    // whatever it looks like, even when it starts with "--".
    if (++i == args.size()) throw UsageError{name + " の値がありません"};
    value = args[i];
    return true;
}

// Digits with at most one point; "none" lifts the bound.
std::optional<double> ParseBoundValue(const std::string& option, const std::string& text) {
    if (text == "none") return std::nullopt;
    // std::stod would also take signs, exponents, "inf" and trailing text, so the characters are
    // checked first: "12.5" passes, "-5" and "1e3" do not. A lone "." is refused because std::stod
    // would throw on it.
    const bool digitsAndPoint = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
                                std::count(text.begin(), text.end(), '.') <= 1 && text != ".";
    if (!digitsAndPoint || text.size() > 12) throw UsageError{option + " の値が不適切です: " + text};
    return std::stod(text);
}

int ParseNutrient(const std::string& option, const std::string& name) {
    for (int i = 1; i <= kNutrients; ++i) {
        const std::string known = kNutrientTable[i].Key;
        // The lengths must be compared first: std::equal reads as many characters from name as
        // known has, and would run past the end of a shorter name. Letter case does not matter, so
        // "ca" finds Ca.
        const bool same = known.size() == name.size() &&
                          std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                          });
        if (same) return i;
    }
    throw UsageError{option + " の栄養素が不明です: " + name + " (DM CP DCP TDN DE ME Ca P)"};
}

int ParseSlot(const std::string& option, const std::string& text) {
    // At most two digits, so "05" is slot 5 but "005" is refused. Malformed text becomes 0, which
    // the range check below rejects with the same message.
    const bool digits = !text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(text) : 0;
    if (n < 1 || n > kSlots) throw UsageError{option + " の飼料番号が不適切です: " + text + " (1〜20)"};
    return n;
}

int ParseCode(const std::string& option, const std::string& text) {
    // Three digits here, as codes run to 300: "012" is code 12. The range check also guards the
    // later indexing of the feed table.
    const bool digits = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(text) : 0;
    if (n < 1 || n > kFoods) throw UsageError{option + " の飼料リストの番号が不適切です: " + text + " (1〜300)"};
    return n;
}

// --library, --exclude, --lib-min and --lib-max.
bool LibraryOption(const std::vector<std::string>& args, size_t& i, Command& c) {
    std::string value;
    if (OptionValue(args, i, "--library", value)) {
        c.library = value;
        return true;
    }
    if (OptionValue(args, i, "--exclude", value)) {
        c.libraryOptions.Exclude.push_back(ParseCode("--exclude", value));
        // Remembered so that RunOptimize can refuse a code that holds no feed.
        c.libraryCodes.push_back(c.libraryOptions.Exclude.back());
        return true;
    }
    for (const char* option : {"--lib-min", "--lib-max"}) {
        if (!OptionValue(args, i, option, value)) continue;
        const std::string name = option;
        const size_t eq = value.find('=');
        if (eq == std::string::npos) throw UsageError{name + " は 番号=kg で指定します: " + value};
        const int code = ParseCode(name, value.substr(0, eq));
        const std::optional<double> bound = ParseBoundValue(name, value.substr(eq + 1));
        // The last option for a code wins: "--lib-max 12=5" followed by "--lib-max 12=none" leaves
        // code 12 without a maximum.
        auto& map = name == "--lib-min" ? c.libraryOptions.Min : c.libraryOptions.Max;
        if (bound) map[code] = *bound;
        else map.erase(code);
        // Noted even when "none" lifted the bound, so the code must hold a feed in either case.
        c.libraryCodes.push_back(code);
        return true;
    }
    return false;
}

// --min, --max, --feed-min and --feed-max, each KEY=VALUE.
bool OptimizeOption(const std::vector<std::string>& args, size_t& i, Command& c) {
    // OptionValue wants the whole name, alone or followed by "=", so no option here can be
    // mistaken for another and the order of the tries is free.
    if (LibraryOption(args, i, c)) return true;
    for (const char* option : {"--min", "--max", "--feed-min", "--feed-max"}) {
        std::string value;
        if (!OptionValue(args, i, option, value)) continue;
        const size_t eq = value.find('=');
        if (eq == std::string::npos) throw UsageError{std::string(option) + " は 名前=値 で指定します: " + value};
        const std::string key = value.substr(0, eq), number = value.substr(eq + 1);
        const std::string name = option;
        const std::optional<double> bound = ParseBoundValue(name, number);
        // An empty optional is stored as well, which is how "none" removes a default: "--max
        // TDN=none" clears the 115 % limit, and "--max TDN=120" replaces it.
        if (name == "--min") c.bounds.Lower[ParseNutrient(name, key)] = bound;
        else if (name == "--max") c.bounds.Upper[ParseNutrient(name, key)] = bound;
        else {
            const int slot = ParseSlot(name, key);
            (name == "--feed-min" ? c.bounds.FeedMin : c.bounds.FeedMax)[slot] = bound;
            // Slots of lifted bounds are noted too. The design is not read yet, so RunOptimize
            // checks them.
            c.boundSlots.push_back(slot);
        }
        return true;
    }
    return false;
}

Command Parse(const std::vector<std::string>& args) {
    Command c;
    if (args.empty()) throw UsageError{"コマンドがありません"};
    c.verb = args[0];
    const bool design = c.verb == "design", optimize = c.verb == "optimize";
    if (!design && !optimize && c.verb != "library") throw UsageError{"不明なコマンドです: " + c.verb};
    // Options may stand before, between or after the other arguments. Of those others the first is
    // the path and the rest are design numbers or "all".
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (OptionValue(args, i, "--format", value)) {
            c.format = value;
        } else if (optimize && OptimizeOption(args, i, c)) {
        } else if (!a.empty() && a[0] == '-' && !((design || optimize) && !c.path.empty() && LooksNegative(a))) {
            // Options of another command end here too, as --min is tried only for optimize. Once
            // the path is known, "-1" passes this test and ParseDesignNumber can report its range.
            throw UsageError{"不明なオプションです: " + a};
        } else if (c.path.empty()) {
            c.path = a;
        } else if (design && a == "all") {
            c.all = true;
        } else if (design || (optimize && c.numbers.empty())) {
            // design takes any count of numbers, in the order given and with repeats kept;
            // optimize takes one, and a second is an extra argument.
            c.numbers.push_back(ParseDesignNumber(a));
        } else {
            throw UsageError{"余分な引数です: " + a};
        }
    }
    if (c.path.empty()) throw UsageError{"ファイルが指定されていません"};
    if (optimize && c.numbers.empty()) throw UsageError{"設計書番号が指定されていません"};
    // Checked after the loop because --library may come after the options that depend on it.
    if (c.library.empty() && !c.libraryCodes.empty())
        throw UsageError{"--exclude、--lib-min、--lib-max には --library が必要です"};
    if (c.all && !c.numbers.empty()) throw UsageError{"all と設計書番号は同時に指定できません"};
    if (design && c.numbers.empty()) c.all = true;
    // The default depends on the verb, as library has no text format.
    if (c.format.empty()) c.format = c.verb == "library" ? "csv" : "text";
    // json is known to all three commands, csv is not known to optimize, and text is not known to
    // library.
    const bool known = c.verb == "library" ? c.format == "csv" || c.format == "json"
                       : design            ? c.format == "text" || c.format == "csv" || c.format == "json"
                                           : c.format == "text" || c.format == "json";
    if (!known) throw UsageError{"不明な出力形式です: " + c.format};
    return c;
}

// `kind` names what the file should have been: 設計ファイル or 飼料成分ファイル.
std::string FileMessage(const std::string& path, FileStatus status, const std::string& kind) {
    switch (status) {
    case FileStatus::NotFound: return "ファイルがありません: " + path;
    case FileStatus::BadFormat: return kind + "ではありません: " + path;
    case FileStatus::TooLarge: return kind + "としては大きすぎるため読み込みません: " + path;
    case FileStatus::OpenFailed: return "ファイルを読み込めません (通常のファイルでないか、読み取りが許可されていません): " + path;
    default: return "ファイルを読み込めません: " + path;
    }
}

// The whole output, flushed: a table cut off by a full disk, or never written to a closed
// standard output, is a failure like an unreadable file, not a success.
int Emit(std::ostream& out, std::ostream& err, const std::string& text) {
    // Cleared so that an error left by an earlier call is not given as the reason. If the write
    // fails without setting errno, it stays 0 and the message names no reason.
    errno = 0;
    out << text;
    // The stream may hold the text in its buffer, so a full disk can show only at the flush; the
    // test must come after it.
    out.flush();
    if (out) return 0;
    err << "zkt-calc: " << OutputErrorMessage(errno) << "\n";
    return 1;
}

const char kSekkeiKind[] = "設計ファイル";
const char kFoodKind[] = "飼料成分ファイル";

std::string SlotList(const std::vector<int>& slots) {
    std::string out;
    // Slots 3 and 12 give "03, 12".
    for (int i : slots) out += (out.empty() ? "" : ", ") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    return out;
}

// Design n is read as the design book reads it: a number no window would take is not
// taken. The note names them. A cow value the book leaves as the cow on screen has no
// stand-in here, so such a design cannot be computed as the program would: false.
bool TellOutOfRange(int n, const SekkeiOutOfRange& r, std::ostream& err) {
    if (r.Empty()) return true;
    std::vector<std::string> fields;
    for (CowField f : r.Cow)
        fields.push_back(CowFieldWithRange(f));
    if (r.Nin) fields.push_back("妊娠末期 (0 か 1)");
    if (!r.Feeds.empty()) fields.push_back("飼料 " + SlotList(r.Feeds) + " の成分 (0-110)");
    if (!r.Amounts.empty()) fields.push_back("飼料 " + SlotList(r.Amounts) + " の給与量 (10000 kg 未満)");
    if (!r.Packages.empty()) fields.push_back("飼料 " + SlotList(r.Packages) + " の規格・価格 (1000000 未満)");
    std::string list;
    for (const std::string& f : fields) list += (list.empty() ? "" : "、") + f;
    // Nin counts as a cow value, so it alone makes the design impossible to compute. Refused
    // feeds, amounts and packages only cause the note, and the caller goes on.
    const bool cow = !r.Cow.empty() || r.Nin;
    err << "zkt-calc: 注意: 設計書 " << n << " には入力できる範囲を外れた数値があります: " << list << "。"
        << (cow ? "牛の状態が読めないため、この設計書は計算しません。"
                : "プログラムと同じく、その飼料は空に、その値は 0 にして計算します。")
        << "\n";
    return !cow;
}

// Whether the file is a design file is the core's judgement, the one the design book
// makes: the titles are read first in every case, so that what the program refuses is
// refused here too, and what it reads is read with the same values.
int RunDesign(const Command& c, std::ostream& out, std::ostream& err) {
    SekkeiTitles titles;
    FileStatus status = ReadSekkeiTitles(c.path, titles);
    if (status != FileStatus::Ok) {
        err << "zkt-calc: " << FileMessage(c.path, status, kSekkeiKind) << "\n";
        return 1;
    }
    std::error_code ec;
    // The form with an error code does not throw. If the size cannot be had, the note is skipped
    // and the designs are still read.
    const auto size = std::filesystem::file_size(c.path, ec);
    if (!ec && size != kSekkeiFileSize)
        err << "zkt-calc: 注意: " << c.path << " は " << size << " バイトです (設計ファイルは " << kSekkeiFileSize
            << " バイト)。"
            << (size < kSekkeiFileSize ? std::string("ファイルの終わりより後の設計書は空として扱います。")
                                       : "設計書 300 より後の " + std::to_string(size - kSekkeiFileSize) +
                                             " バイトは無視します。")
            << "\n";

    // Numbers given by hand are computed even when the design has no title. With "all" the list
    // starts empty, as Parse refuses both together, and is filled in rising order.
    std::vector<int> numbers = c.numbers;
    if (c.all)
        for (int n = 1; n <= kDesigns; ++n)
            if (!IsFreeSekkei(titles[n])) numbers.push_back(n);
    // Nothing to compute is not a failure: the empty table is still valid output for the
    // program reading it (a fresh design file gives it), but a person sees why it is empty.
    const bool noneTitled = c.all && numbers.empty();

    std::string text;
    if (c.format == "csv") text += DesignCsvHeader();
    if (c.format == "json") text += "[";
    int written = 0;
    bool left = false; // a design left out
    for (size_t i = 0; i < numbers.size() && status == FileStatus::Ok; ++i) {
        // A new state for each design, so that nothing from the one before can stay in a field
        // this one does not set.
        DesignResult d;
        d.No = numbers[i];
        // ReadSekkei is given no path, so the state must name the file before the call.
        d.State.CurrentSekkeiFile = c.path;
        SekkeiOutOfRange refused;
        status = ReadSekkei(d.State, d.No, d.Title, refused);
        if (status != FileStatus::Ok) break;
        if (!TellOutOfRange(d.No, refused, err)) {
            // The other designs are still output, but the exit status becomes 1 so that a calling
            // program notices the gap.
            left = true;
            continue;
        }
        d.Title = RTrimCtl(d.Title);
        // Must follow the read and come before the formatting, which shows the calculated results.
        CalcRation(d.State);
        if (c.format == "csv") {
            text += DesignCsvRow(d);
        } else if (c.format == "json") {
            // Counts the designs written, not i: when the first of three is left out, the second
            // must not start with a comma, or the JSON would be invalid.
            if (written) text += ",\n";
            text += DesignJson(d);
        } else {
            text += DesignText(d);
        }
        ++written;
    }
    // With no design written this closes to "[]", which is still valid JSON.
    if (c.format == "json") text += "]\n";
    // A read that fails midway drops the designs already formatted; a partial table is not output.
    if (status != FileStatus::Ok) {
        err << "zkt-calc: " << FileMessage(c.path, status, kSekkeiKind) << "\n";
        return 1;
    }
    if (noneTitled)
        err << "zkt-calc: 注意: " << c.path
            << " には見出しのある設計書がありません。番号を指定すれば見出しのない設計書も出力します。\n";
    const int emitted = Emit(out, err, text);
    // Status 1 either when the writing failed or when a design was left out, even if all the rest
    // arrived.
    return emitted != 0 || left ? 1 : 0;
}

// A bound on an empty slot is a mistake in the command, found once the design is read.
int RunOptimize(const Command& c, std::ostream& out, std::ostream& err) {
    OptimizeReport r;
    r.No = c.numbers[0];
    // Before is the state the design is read into, and its file name must be set first.
    r.Before.CurrentSekkeiFile = c.path;
    SekkeiOutOfRange refused;
    const FileStatus status = ReadSekkei(r.Before, r.No, r.Title, refused);
    if (status != FileStatus::Ok) {
        err << "zkt-calc: " << FileMessage(c.path, status, kSekkeiKind) << "\n";
        return 1;
    }
    if (!TellOutOfRange(r.No, refused, err)) return 1;
    for (int slot : c.boundSlots)
        if (!r.Before.KyuyoTable[slot].HasFeed()) {
            err << "zkt-calc: 設計書 " << r.No << " の飼料番号 " << slot << " には飼料がありません\n" << kUsage;
            // Status 2, not 1: the file was read, and it is the option that does not fit it.
            return 2;
        }
    if (!c.library.empty()) {
        // The library goes into the same state as the ration, because LibraryCandidates compares
        // its feeds with those in the slots.
        const FileStatus read = ReadFoodFile(c.library, r.Before.FoodTable);
        if (read != FileStatus::Ok) {
            err << "zkt-calc: " << FileMessage(c.library, read, kFoodKind) << "\n";
            return 1;
        }
        for (int code : c.libraryCodes) {
            // ParseCode has held the code to 1..300, so the index is within the table.
            const FoodRecord& f = r.Before.FoodTable[code];
            if (IsFreeFood(f)) {
                err << "zkt-calc: " << c.library << " の飼料リストの番号 " << code << " には飼料がありません\n" << kUsage;
                return 2;
            }
        }
        // A bound on a feed that cannot be a candidate would be silently without effect.
        const std::vector<int> candidates = LibraryCandidates(r.Before);
        // Excluded codes are not looked up here: leaving out a feed that is no candidate changes
        // nothing. A bound lifted with "none" is no longer in the maps and passes too.
        for (const auto* bounds : {&c.libraryOptions.Min, &c.libraryOptions.Max})
            for (const auto& [code, kg] : *bounds)
                if (std::find(candidates.begin(), candidates.end(), code) == candidates.end()) {
                    err << "zkt-calc: " << c.library << " の飼料リストの番号 " << code
                        << " は候補になりません（価格か乾物が 0、または給与飼料と同じ飼料です）\n" << kUsage;
                    return 2;
                }
        r.Library = true;
    }
    r.Title = RTrimCtl(r.Title);
    // Calculates the ration as it stands, so that the report has figures to set beside the
    // proposal.
    CalcRation(r.Before);
    // Runs only after every bound has been matched to a feed, so an outcome without a proposal
    // comes from the ration and its bounds, not from a mistyped number.
    r.Result = r.Library ? OptimizeFromLibrary(r.Before, c.bounds, c.libraryOptions) : Optimize(r.Before, c.bounds);
    r.After = r.Library ? ProposedLibraryRation(r.Before, r.Result) : ProposedRation(r.Before, r.Result);
    // The outcome does not affect the exit status: a ration that cannot meet the bounds is a valid
    // answer, reported in the output with status 0.
    return Emit(out, err, c.format == "json" ? OptimizeJson(r) : OptimizeText(r));
}

int RunLibrary(const Command& c, std::ostream& out, std::ostream& err) {
    FoodTable table;
    const FileStatus status = ReadFoodFile(c.path, table);
    if (status != FileStatus::Ok) {
        err << "zkt-calc: " << FileMessage(c.path, status, kFoodKind) << "\n";
        return 1;
    }
    // Parse lets only csv and json through for this command, so whatever is not json is csv.
    return Emit(out, err, c.format == "json" ? LibraryJson(table) : LibraryCsv(table));
}

} // namespace

std::string OutputErrorMessage(int error) {
    // Stays empty for error 0, and the message then has no part in brackets.
    std::string reason;
    switch (error) {
    case 0: break;
    case ENOSPC: reason = "ディスクの空きがありません"; break;
    case EDQUOT: reason = "ディスクの使用量が上限に達しています"; break;
    case EFBIG: reason = "ファイルの大きさが上限を超えます"; break;
    case EBADF: reason = "標準出力が開いていません"; break;
    case EPIPE: reason = "出力先が閉じられました"; break;
    case EIO: reason = "入出力エラーです"; break;
    // Errors without a sentence of their own get the C library's text, which may be in another
    // language than the rest.
    default: reason = std::strerror(error);
    }
    return "出力を書き込めません" + (reason.empty() ? std::string() : " (" + reason + ")") +
           "。出力は途中までか、何もありません。";
}

int RunZktCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Looked for in all arguments before anything is parsed, so help is given even beside a wrong
    // command, and it wins over --version.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            return Emit(out, err, kUsage);
        }
    for (const std::string& a : args)
        if (a == "--version") {
            // ZKT_VERSION must be a string literal, since it is joined to its neighbours at
            // compile time.
            return Emit(out, err, "zkt-calc " ZKT_VERSION "\n");
        }
    Command c;
    // Only the parsing is covered: the runners report their own errors and return a status.
    try {
        c = Parse(args);
    } catch (const UsageError& e) {
        err << "zkt-calc: " << e.message << "\n" << kUsage;
        return 2;
    }
    if (c.verb == "optimize") return RunOptimize(c, out, err);
    // Parse has refused every other verb, so what is neither optimize nor design is library.
    return c.verb == "design" ? RunDesign(c, out, err) : RunLibrary(c, out, err);
}

} // namespace zkt
