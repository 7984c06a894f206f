// SPDX-License-Identifier: MIT
#include "cli/ZktCalc.h"
#include "cli/ZktCalcFormat.h"
#include "files/FoodFile.h"
#include "files/SafeFile.h"
#include "files/SekkeiFile.h"
#include "state/Cp932.h"
#include "calc/CalcRation.h"
#include "state/Text.h"
#include "JsonCheck.h"
#include "TempDir.h"
#include "WorkedExample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace zkt;
namespace fs = std::filesystem;

namespace {

class ZktCalcTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        sekkei = PathOf("Sekkei.zkp");
        ASSERT_EQ(MakeSekkeiFile(sekkei), FileStatus::Ok);
        AppState worked = test::WorkedExample();
        worked.CurrentSekkeiFile = sekkei;
        ASSERT_EQ(WriteSekkei(worked, 7, "給与A, 試験"), FileStatus::Ok);
    }

    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return RunZktCalc(args, out, err);
    }

    static std::string Bytes(const std::string& path) { return Get(path); }

    std::string sekkei;
    std::ostringstream out, err;
};

std::map<std::string, std::string> CsvRow(const std::string& text, int row) {
    std::istringstream in(text);
    std::string header, line;
    std::getline(in, header);
    for (int i = 0; i < row; ++i) std::getline(in, line);
    // The title is the only field that may be quoted; split it off first.
    std::vector<std::string> names, cells;
    std::istringstream h(header);
    for (std::string c; std::getline(h, c, ',');) names.push_back(c);
    size_t pos = 0;
    while (pos <= line.size()) {
        if (line[pos] == '"') {
            std::string cell;
            size_t i = pos + 1;
            for (; i < line.size(); ++i) {
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') cell += '"', ++i;
                else if (line[i] == '"') break;
                else cell += line[i];
            }
            cells.push_back(cell);
            pos = i + 2;
        } else {
            const size_t comma = line.find(',', pos);
            cells.push_back(line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
    }
    std::map<std::string, std::string> out;
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i) out[names[i]] = cells[i];
    EXPECT_EQ(names.size(), cells.size());
    return out;
}

} // namespace

TEST_F(ZktCalcTest, CsvGivesTheWorkedFigures) {
    const std::string before = Bytes(sekkei);
    ASSERT_EQ(Run({"design", sekkei, "--format", "csv"}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    auto row = CsvRow(out.str(), 1);
    EXPECT_EQ(row["no"], "7");
    EXPECT_EQ(row["title"], "給与A, 試験");
    EXPECT_EQ(row["BW"], "500");
    EXPECT_EQ(row["San"], "3");
    const struct { const char* key; double value, tolerance; } figures[] = {
        {"req_DM", 6.56, 0.005},   {"sup_DM", 6.92, 1e-6},    {"suf_DM", 105.50, 0.005},
        {"req_CP", 522.74, 0.005}, {"sup_CP", 620, 1e-6},     {"suf_CP", 118.61, 0.005},
        {"sup_P", 22.64, 1e-6},    {"suf_P", 137.46, 0.005},  {"cost", 280, 0},
        {"NR", 9.5, 1e-9},         {"DM_BW", 1.384, 1e-9},    {"LDM_DM", 74.57, 0.005},
        {"DE_DM", 2.659, 0.0005},  {"NDF_DM", 60.12, 0.005},  {"NR_basal", 17.4, 1e-9},
        {"NR_prod", 4.76, 1e-6},   {"DCPW_prod", 12.5, 1e-9}, {"TDNBW_total", 0.84, 1e-9},
        {"mix_amount", 8, 0},      {"mix_CP", 7.8, 1e-6},     {"mix_ME", 1.85, 1e-6},
        {"mix_price", 35, 0},
    };
    for (const auto& f : figures) EXPECT_NEAR(std::stod(row[f.key]), f.value, f.tolerance) << f.key;
    EXPECT_EQ(row["NR_prod"], "4.76"); // the float it is held in, printed shortest
    // Only design 7 has a title: one row after the header.
    const std::string csv = out.str();
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
    EXPECT_EQ(Bytes(sekkei), before);
}

TEST_F(ZktCalcTest, TextShowsTheGridTexts) {
    ASSERT_EQ(Run({"design", sekkei, "7"}), 0) << err.str();
    const std::string t = out.str();
    for (const char* cell : {"給与A, 試験", "6.56kg", "6.92kg", "105.5%", "18.40Mcal", "2.7/kg", "9.50 ", "1.38%",
                             "74.57%", "280.0", "17.40( 9.2-12.8)", "乾草", "配合飼料", "6.0", "2.0"})
        EXPECT_NE(t.find(cell), std::string::npos) << cell;
}

TEST_F(ZktCalcTest, JsonHasNumbersAndTexts) {
    ASSERT_EQ(Run({"design", sekkei, "7", "--format=json"}), 0) << err.str();
    const std::string j = out.str();
    for (const char* part : {"\"no\":7", "\"title\":\"給与A, 試験\"", "\"cost\":280", "\"cost_text\":\"280.0\"",
                             "\"sup\":620", "\"suf\":\"105.5%\"", "\"NR\":17.4", "\"NR\":4.76", "\"CP\":7.8",
                             "\"name\":\"乾草\"", "\"amount\":6", "\"amount_text\":\"6.0\"", "\"price\":35"})
        EXPECT_NE(j.find(part), std::string::npos) << part;
    EXPECT_EQ(j.front(), '[');
    EXPECT_EQ(j.substr(j.size() - 2), "]\n");
    EXPECT_TRUE(test::JsonCheck::Valid(j));
}

TEST_F(ZktCalcTest, WhatTheProgramReadsIsReadWithTheSameValues) {
    // A NaN body weight (a damaged file) and a tab in a title: the design book reads both.
    std::string bytes = Bytes(sekkei);
    const std::size_t at = 6 * 1890; // design 7
    const std::string nan("\x00\x00\xC0\x7F", 4), tabbed = "A\tB";
    bytes.replace(at + 34, 4, nan);
    bytes.replace(at, tabbed.size(), tabbed);
    { std::ofstream(sekkei, std::ios::binary) << bytes; }
    SekkeiDesign d;
    ASSERT_EQ(ReadSekkei(sekkei, 7, d), FileStatus::Ok);
    ASSERT_EQ(Run({"design", sekkei, "--format", "csv"}), 0) << err.str();
    const auto row = CsvRow(out.str(), 1);
    EXPECT_EQ(row.at("no"), "7");
    EXPECT_EQ(row.at("title"), RTrimCtl(d.Title));
    EXPECT_EQ(row.at("title").substr(0, 3), "A\tB");
    EXPECT_EQ(std::stod(row.at("BW")), d.Cow.BW);
    EXPECT_EQ(row.at("BW"), "0");
    AppState calc;
    calc.CurrentSekkeiFile = sekkei;
    std::string title;
    ASSERT_EQ(ReadSekkei(calc, 7, title), FileStatus::Ok);
    CalcRation(calc);
    EXPECT_EQ(std::stod(row.at("sup_DM")), calc.ResultTable[DM][2]);
    EXPECT_EQ(std::stof(row.at("cost")), static_cast<float>(calc.RatioList[0]));
}

TEST_F(ZktCalcTest, OverflowingDesignsGiveValidOutput) {
    // A package of 1E-40 kg and amounts of 3E+38 kg: the sums saturate, nothing is inf or nan.
    AppState s = test::WorkedExample();
    s.CurrentSekkeiFile = sekkei;
    s.CostTable[1].PackSize = 1e-40f;
    for (int n : {2, 3, 12}) test::PutFeed(s, n, "x", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 3e38f);
    ASSERT_EQ(WriteSekkei(s, 8, "extreme"), FileStatus::Ok);
    ASSERT_EQ(Run({"design", sekkei, "8", "--format", "json"}), 0) << err.str();
    EXPECT_TRUE(test::JsonCheck::Valid(out.str())) << out.str();
    EXPECT_NE(out.str().find("\"cost\":3.4028235e+38"), std::string::npos);
    ASSERT_EQ(Run({"design", sekkei, "8", "--format", "csv"}), 0) << err.str();
    for (const auto& [key, value] : CsvRow(out.str(), 1)) {
        if (key == "title") continue;
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        EXPECT_TRUE(*end == '\0' && !value.empty() && std::isfinite(v)) << key << "=" << value;
    }
    ASSERT_EQ(Run({"design", sekkei, "8"}), 0) << err.str();
    EXPECT_EQ(out.str().find("Inf"), std::string::npos);
    EXPECT_EQ(out.str().find("NaN"), std::string::npos);
}

TEST_F(ZktCalcTest, FreeDesignsByNumberAndShortFiles) {
    ASSERT_EQ(Run({"design", sekkei, "1", "7", "--format", "csv"}), 0);
    EXPECT_EQ(CsvRow(out.str(), 1)["BW"], "600"); // a free design holds BW 600, DG 3
    EXPECT_EQ(CsvRow(out.str(), 1)["DG"], "3");
    EXPECT_EQ(CsvRow(out.str(), 2)["no"], "7");

    const std::string shortFile = PathOf("short.zkp");
    { std::ofstream(shortFile, std::ios::binary) << Bytes(sekkei).substr(0, 90 * 21 * 7); }
    ASSERT_EQ(Run({"design", shortFile, "--format", "csv"}), 0);
    EXPECT_NE(err.str().find("バイト"), std::string::npos); // the size is reported
    EXPECT_EQ(CsvRow(out.str(), 1)["no"], "7");

    // A size that is not whole records is read as the program reads it, and said.
    const std::string odd = PathOf("odd.zkp");
    { std::ofstream(odd, std::ios::binary) << Bytes(sekkei).substr(0, 95); }
    ASSERT_EQ(Run({"design", odd, "2", "--format", "csv"}), 0);
    EXPECT_NE(err.str().find("95 バイト"), std::string::npos);
    EXPECT_EQ(CsvRow(out.str(), 1)["BW"], "600");
}

// A design file with no titled design gives an empty table, still valid for the program
// reading it, and a line on standard error says why nothing was computed.
TEST_F(ZktCalcTest, NoTitledDesignIsSaid) {
    const std::string fresh = PathOf("fresh.zkp");
    ASSERT_EQ(MakeSekkeiFile(fresh), FileStatus::Ok);
    const struct { std::vector<std::string> args; std::string output; } cases[] = {
        {{"design", fresh}, ""},
        {{"design", fresh, "all"}, ""},
        {{"design", fresh, "--format", "json"}, "[]\n"},
        {{"design", fresh, "all", "--format", "csv"}, DesignCsvHeader()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), 0);
        EXPECT_EQ(out.str(), c.output);
        EXPECT_EQ(err.str(), "zkt-calc: 注意: " + fresh +
                                 " には見出しのある設計書がありません。番号を指定すれば見出しのない設計書も出力します。\n");
    }
    // A design asked for by number is output as it is, without the note.
    ASSERT_EQ(Run({"design", fresh, "1", "--format", "csv"}), 0);
    EXPECT_EQ(CsvRow(out.str(), 1)["no"], "1");
    EXPECT_EQ(err.str(), "");
    // And a file with a titled design says nothing.
    ASSERT_EQ(Run({"design", sekkei}), 0);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ZktCalcTest, VersionWinsOverTheRestOfTheLine) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"design", sekkei, "--version"}, {"report", "--version", "0"}}) {
        EXPECT_EQ(Run(args), 0);
        EXPECT_EQ(out.str(), "zkt-calc " ZKT_VERSION "\n");
        EXPECT_EQ(err.str(), "");
    }
    EXPECT_STREQ(ZKT_VERSION, "1.62a"); // the version the about box shows
    ASSERT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("zkt-calc --version"), std::string::npos);
}

TEST_F(ZktCalcTest, LibraryAsCsvAndJson) {
    const std::string food = PathOf("Food.zkf");
    { std::ofstream(food, std::ios::binary) << *EncodeCp932("\"乾草, 1番\",86,5,2.5,46,2,1.6,.3,.2,30,36,61,30\r\n"
                                                           "\"配合\",88,16,12.5,72,3.2,2.6,.8,.7,8,10,25,50\r\n"); }
    ASSERT_EQ(Run({"library", food}), 0) << err.str();
    EXPECT_EQ(out.str(), "code,name,DM,CP,DCP,TDN,DE,ME,Ca,P,CF,ADF,NDF,price\n"
                         "1,\"乾草, 1番\",86,5,2.5,46,2,1.6,0.3,0.2,30,36,61,30\n"
                         "2,配合,88,16,12.5,72,3.2,2.6,0.8,0.7,8,10,25,50\n");
    ASSERT_EQ(Run({"library", food, "--format", "json"}), 0);
    EXPECT_NE(out.str().find("{\"code\":2,\"name\":\"配合\",\"DM\":88"), std::string::npos);
}

namespace {

// The number after `"key":` at or after `from`.
double JsonNumber(const std::string& json, const std::string& key, size_t from = 0) {
    const size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << key << " in " << json;
        return 0;
    }
    return std::stod(json.substr(at + key.size() + 3));
}

} // namespace

// The worked design with TDN's upper bound lifted: DM and CP meet 100 % exactly at 6.2978 kg
// of hay and 1.2990 kg of concentrate, 253.89 yen a day (worked by hand in test_optimize).
TEST_F(ZktCalcTest, OptimizeGivesTheCheapestRationAsJson) {
    const std::string before = Bytes(sekkei);
    ASSERT_EQ(Run({"optimize", sekkei, "7", "--max", "TDN=none", "--format", "json"}), 0) << err.str();
    const std::string j = out.str();
    EXPECT_TRUE(test::JsonCheck::Valid(j)) << j;
    EXPECT_EQ(j.rfind("{\"feasible\":true,\"status\":\"optimal\",", 0), 0u) << j;
    const size_t hay = j.find("{\"slot\":1,\"name\":\"乾草\",\"current\":6,");
    const size_t conc = j.find("{\"slot\":11,\"name\":\"配合飼料\",\"current\":2,");
    ASSERT_NE(hay, std::string::npos) << j;
    ASSERT_NE(conc, std::string::npos) << j;
    EXPECT_NEAR(JsonNumber(j, "proposed", hay), 6.2978, 0.0005);
    EXPECT_NEAR(JsonNumber(j, "proposed", conc), 1.2990, 0.0005);
    EXPECT_NEAR(JsonNumber(j, "DM", j.find("sufficiency_before")), 105.50, 0.005);
    EXPECT_NEAR(JsonNumber(j, "DM", j.find("sufficiency_after")), 100, 1e-4);
    EXPECT_NEAR(JsonNumber(j, "CP", j.find("sufficiency_after")), 100, 1e-4);
    EXPECT_EQ(JsonNumber(j, "cost_before"), 280);
    EXPECT_NEAR(JsonNumber(j, "cost_after"), 253.89, 0.02);
    EXPECT_NE(j.find("\"conflicts\":[]}"), std::string::npos);
    EXPECT_EQ(Bytes(sekkei), before);

    // The feed bounds reach the solver, and a bound lifted with none holds no more.
    ASSERT_EQ(Run({"optimize", sekkei, "7", "--max=TDN=none", "--feed-max", "1=5.5", "--feed-min=11=0.5",
                   "--format", "json"}), 0) << err.str();
    EXPECT_EQ(JsonNumber(out.str(), "proposed", out.str().find("\"slot\":1,")), 5.5);
    EXPECT_GE(JsonNumber(out.str(), "proposed", out.str().find("\"slot\":11,")), 0.5);
}

TEST_F(ZktCalcTest, OptimizeExplainsAnImpossibleRation) {
    // The defaults: DM and P at 100 % need more TDN than 115 % (test_optimize works it out).
    ASSERT_EQ(Run({"optimize", sekkei, "7", "--format", "json"}), 0) << err.str();
    const std::string j = out.str();
    EXPECT_TRUE(test::JsonCheck::Valid(j)) << j;
    EXPECT_EQ(j.rfind("{\"feasible\":false,\"status\":\"infeasible\",", 0), 0u) << j;
    EXPECT_NE(j.find("\"conflicts\":[\"次の条件は同時に満たせません: DM の下限 100%、TDN の上限 115%、P の下限 100%。\"]"),
              std::string::npos) << j;
    // Nothing is proposed: the amounts, sufficiency and cost stay as they are.
    EXPECT_EQ(JsonNumber(j, "proposed", j.find("\"slot\":1,")), 6);
    EXPECT_EQ(JsonNumber(j, "cost_after"), 280);

    ASSERT_EQ(Run({"optimize", sekkei, "7", "--min", "ca=250"}), 0) << err.str();
    const std::string t = out.str();
    for (const char* line : {"条件を満たす給与量がありません。", "・Ca の下限 250% が上限 200% を超えています。", "乾草",
                             "6.000kg", "105.5%", "280.0"})
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
}

TEST_F(ZktCalcTest, BadInput) {
    const std::string feedFile = PathOf("Food.zkf");
    { std::ofstream(feedFile, std::ios::binary) << std::string(900, 'a') + "\r\n\"b\",1,2\r\n"; }
    const std::string oneFeed = PathOf("one.zkf"); // 76 bytes, shorter than a design record
    { std::ofstream(oneFeed, std::ios::binary) << "\"hay\",86,5,2.5,46,2,1.6,.3,.2,30,36,61,30" + std::string(33, ' ') + "\r\n"; }
    ASSERT_EQ(fs::file_size(oneFeed), 76u);
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string huge = PathOf("huge");
    { std::ofstream(huge, std::ios::binary) << ""; }
    fs::resize_file(huge, std::size_t(1) << 30); // sparse
    const struct { std::vector<std::string> args; int status; const char* message; } cases[] = {
        {{"design", PathOf("none.zkp")}, 1, "ファイルがありません"},
        {{"design", dir.string()}, 1, "ファイルを読み込めません"},
        {{"design", feedFile}, 1, "設計ファイルではありません"},
        {{"design", oneFeed}, 1, "設計ファイルではありません"},
        {{"design", oneFeed, "1"}, 1, "設計ファイルではありません"},
        {{"design", fifo}, 1, "ファイルを読み込めません"},
        {{"design", huge}, 1, "設計ファイルとしては大きすぎる"},
        {{"library", PathOf("none.zkf")}, 1, "ファイルがありません"},
        {{"library", sekkei}, 1, "飼料成分ファイルではありません"},
        {{"library", fifo}, 1, "ファイルを読み込めません"},
        {{"library", huge}, 1, "飼料成分ファイルとしては大きすぎる"},
        {{"design", sekkei, "0"}, 2, "設計書番号が不適切です: 0"},
        {{"design", sekkei, "301"}, 2, "設計書番号が不適切です: 301"},
        {{"design", sekkei, "7x"}, 2, "設計書番号が不適切です"},
        {{"design", sekkei, "--verbose"}, 2, "不明なオプションです: --verbose"},
        {{"design", sekkei, "--format", "xml"}, 2, "不明な出力形式です: xml"},
        {{"library", sekkei, "--format", "text"}, 2, "不明な出力形式です: text"},
        {{"design", sekkei, "all", "3"}, 2, "同時に指定できません"},
        {{"report", sekkei}, 2, "不明なコマンドです: report"},
        {{"design"}, 2, "ファイルが指定されていません"},
        {{}, 2, "コマンドがありません"},
        {{"optimize", PathOf("none.zkp"), "7"}, 1, "ファイルがありません"},
        {{"optimize", feedFile, "7"}, 1, "設計ファイルではありません"},
        {{"optimize", sekkei}, 2, "設計書番号が指定されていません"},
        {{"optimize", sekkei, "7", "8"}, 2, "余分な引数です: 8"},
        {{"optimize", sekkei, "all"}, 2, "設計書番号が不適切です: all"},
        {{"optimize", sekkei, "7", "--min", "XX=100"}, 2, "--min の栄養素が不明です: XX"},
        {{"optimize", sekkei, "7", "--max", "DM"}, 2, "--max は 名前=値 で指定します: DM"},
        {{"optimize", sekkei, "7", "--max=DM=1e3"}, 2, "--max の値が不適切です: 1e3"},
        {{"optimize", sekkei, "7", "--min", "CP=-5"}, 2, "--min の値が不適切です: -5"},
        {{"optimize", sekkei, "7", "--feed-min", "21=1"}, 2, "--feed-min の飼料番号が不適切です: 21"},
        {{"optimize", sekkei, "7", "--feed-max", "5=1"}, 2, "設計書 7 の飼料番号 5 には飼料がありません"},
        {{"optimize", sekkei, "7", "--format", "csv"}, 2, "不明な出力形式です: csv"},
        {{"optimize", sekkei, "7", "--feed-min"}, 2, "--feed-min の値がありません"},
        {{"design", sekkei, "--min", "DM=90"}, 2, "不明なオプションです: --min"},
    };
    const std::string before = Bytes(sekkei);
    ::alarm(10); // a read that waits on the FIFO ends the test here
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.message;
        EXPECT_EQ(out.str(), "") << c.message; // nothing is written on failure
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    ::alarm(0);
    EXPECT_EQ(Bytes(sekkei), before);
    ASSERT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("zkt-calc design FILE.zkp"), std::string::npos);
}
