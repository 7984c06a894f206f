// SPDX-License-Identifier: MIT
#include "cli/ZktCalc.h"

#include "calc/CalcRation.h"
#include "cli/ZktCalcFormat.h"
#include "files/FoodFile.h"
#include "files/SekkeiFile.h"
#include "state/Text.h"

#include <filesystem>
#include <ostream>
#include <sstream>

namespace zkt {
namespace {

const char kUsage[] =
    "使い方:\n"
    "  zkt-calc design FILE.zkp [N ...|all] [--format text|csv|json]\n"
    "      設計ファイルの設計書 N (1〜300) を読み込み、計算結果を出力します。\n"
    "      all (既定) は見出しのある設計書すべてです。\n"
    "  zkt-calc library FILE.zkf [--format csv|json]\n"
    "      飼料成分ファイルの飼料を出力します。\n"
    "  zkt-calc --help\n"
    "出力は UTF-8 です。読み込んだファイルには何も書き込みません。\n";

struct Command {
    std::string verb, path, format;
    std::vector<int> numbers;
    bool all = false;
};

struct UsageError {
    std::string message;
};

int ParseDesignNumber(const std::string& arg) {
    if (arg.empty() || arg.size() > 3 || arg.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError{"設計書番号が不適切です: " + arg + " (1〜300)"};
    const int n = std::stoi(arg);
    if (n < 1 || n > kDesigns) throw UsageError{"設計書番号が不適切です: " + arg + " (1〜300)"};
    return n;
}

Command Parse(const std::vector<std::string>& args) {
    Command c;
    if (args.empty()) throw UsageError{"コマンドがありません"};
    c.verb = args[0];
    if (c.verb != "design" && c.verb != "library") throw UsageError{"不明なコマンドです: " + c.verb};
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--format" || a.rfind("--format=", 0) == 0) {
            if (a == "--format") {
                if (++i == args.size()) throw UsageError{"--format の値がありません"};
                c.format = args[i];
            } else {
                c.format = a.substr(9);
            }
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError{"不明なオプションです: " + a};
        } else if (c.path.empty()) {
            c.path = a;
        } else if (c.verb == "design" && a == "all") {
            c.all = true;
        } else if (c.verb == "design") {
            c.numbers.push_back(ParseDesignNumber(a));
        } else {
            throw UsageError{"余分な引数です: " + a};
        }
    }
    if (c.path.empty()) throw UsageError{"ファイルが指定されていません"};
    if (c.all && !c.numbers.empty()) throw UsageError{"all と設計書番号は同時に指定できません"};
    if (c.numbers.empty()) c.all = true;
    if (c.format.empty()) c.format = c.verb == "design" ? "text" : "csv";
    const bool known = c.format == "csv" || c.format == "json" || (c.verb == "design" && c.format == "text");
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

const char kSekkeiKind[] = "設計ファイル";
const char kFoodKind[] = "飼料成分ファイル";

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
    const auto size = std::filesystem::file_size(c.path, ec);
    if (!ec && size != kSekkeiFileSize)
        err << "zkt-calc: 注意: " << c.path << " は " << size << " バイトです (設計ファイルは "
            << kSekkeiFileSize << " バイト)。ファイルの終わりより後の設計書は空として扱います。\n";

    std::vector<int> numbers = c.numbers;
    if (c.all)
        for (int n = 1; n <= kDesigns; ++n)
            if (!IsFreeSekkei(titles[n])) numbers.push_back(n);

    std::ostringstream text;
    if (c.format == "csv") text << DesignCsvHeader();
    if (c.format == "json") text << "[";
    for (size_t i = 0; i < numbers.size() && status == FileStatus::Ok; ++i) {
        DesignResult d;
        d.No = numbers[i];
        d.State.CurrentSekkeiFile = c.path;
        status = ReadSekkei(d.State, d.No, d.Title);
        if (status != FileStatus::Ok) break;
        d.Title = RTrimCtl(d.Title);
        CalcRation(d.State);
        if (c.format == "csv") text << DesignCsvRow(d);
        else if (c.format == "json") text << (i ? ",\n" : "") << DesignJson(d);
        else text << DesignText(d);
    }
    if (c.format == "json") text << "]\n";
    if (status != FileStatus::Ok) {
        err << "zkt-calc: " << FileMessage(c.path, status, kSekkeiKind) << "\n";
        return 1;
    }
    out << text.str();
    return 0;
}

int RunLibrary(const Command& c, std::ostream& out, std::ostream& err) {
    FoodTable table;
    const FileStatus status = ReadFoodFile(c.path, table);
    if (status != FileStatus::Ok) {
        err << "zkt-calc: " << FileMessage(c.path, status, kFoodKind) << "\n";
        return 1;
    }
    out << (c.format == "json" ? LibraryJson(table) : LibraryCsv(table));
    return 0;
}

} // namespace

int RunZktCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
    Command c;
    try {
        c = Parse(args);
    } catch (const UsageError& e) {
        err << "zkt-calc: " << e.message << "\n" << kUsage;
        return 2;
    }
    return c.verb == "design" ? RunDesign(c, out, err) : RunLibrary(c, out, err);
}

} // namespace zkt
