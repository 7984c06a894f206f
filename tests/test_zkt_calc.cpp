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
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    // A tab in a title is read and shown escaped; a design with numbers no window would
    // take is read as the design book reads it: its feeds' out-of-range values left out
    // and said so, and one whose cow state cannot be read left out of the output (the
    // book keeps the cow on screen there, which a batch run has not), with status 1.
    std::string bytes = Bytes(sekkei);
    const std::size_t design7 = 6 * 1890, design9 = 8 * 1890;
    const std::string nan("\x00\x00\xC0\x7F", 4), tabbed = "A\tB", huge("\xFF\xFF\x7F\x7F", 4);
    bytes.replace(design7, tabbed.size(), tabbed);
    bytes.replace(design7 + 3 * 90 + 78, 4, huge); // slot 3's amount, 3.4E38
    bytes.replace(design9, 1, "C");
    bytes.replace(design9 + 34, 4, nan); // its body weight
    { std::ofstream(sekkei, std::ios::binary) << bytes; }
    ASSERT_EQ(Run({"design", sekkei, "--format", "csv"}), 1) << err.str();
    EXPECT_NE(err.str().find("設計書 7 には入力できる範囲を外れた数値があります: 飼料 03 の給与量"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("設計書 9 には入力できる範囲を外れた数値があります: 体重 (150-700 kg)。牛の状態が読めない"),
              std::string::npos)
        << err.str();
    const auto row = CsvRow(out.str(), 1);
    EXPECT_EQ(out.str().find("\n9,"), std::string::npos) << "design 9 is left out";
    EXPECT_EQ(row.at("no"), "7");
    SekkeiDesign d;
    ASSERT_EQ(ReadSekkei(sekkei, 7, d), FileStatus::Ok);
    EXPECT_EQ(row.at("title"), VisibleText(RTrimCtl(d.Title)));
    EXPECT_EQ(row.at("title").substr(0, 4), "A\\tB"); // shown escaped
    AppState calc;
    calc.CurrentSekkeiFile = sekkei;
    std::string title;
    SekkeiOutOfRange refused;
    ASSERT_EQ(ReadSekkei(calc, 7, title, refused), FileStatus::Ok);
    EXPECT_EQ(refused.Amounts, std::vector<int>{3});
    CalcRation(calc);
    EXPECT_EQ(std::stod(row.at("BW")), calc.Cow.BW);
    EXPECT_EQ(std::stod(row.at("sup_DM")), calc.ResultTable[DM][2]);
    EXPECT_EQ(std::stof(row.at("cost")), static_cast<float>(calc.RatioList[0]));
}

TEST_F(ZktCalcTest, OverflowingDesignsGiveValidOutput) {
    // A package of 1E-40 kg and the largest amounts: the sums saturate, nothing is inf or nan.
    AppState s = test::WorkedExample();
    s.CurrentSekkeiFile = sekkei;
    s.CostTable[1].PackSize = 1e-40f;
    for (int n : {2, 3, 12}) test::PutFeed(s, n, "x", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, 30}, 9999.9f);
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
        {{"design", sekkei, "0"}, 2, "設計書番号が範囲外です: 0 (1〜300)"},
        {{"design", sekkei, "301"}, 2, "設計書番号が範囲外です: 301 (1〜300)"},
        {{"design", sekkei, "-1"}, 2, "設計書番号が範囲外です: -1 (1〜300)"},
        {{"design", sekkei, "7", "-300"}, 2, "設計書番号が範囲外です: -300 (1〜300)"},
        {{"design", sekkei, "1000"}, 2, "設計書番号が範囲外です: 1000 (1〜300)"},
        {{"design", sekkei, "99999999999999999999"}, 2, "設計書番号が範囲外です: 99999999999999999999"},
        {{"optimize", sekkei, "-1"}, 2, "設計書番号が範囲外です: -1 (1〜300)"},
        {{"design", sekkei, "7x"}, 2, "設計書番号が不適切です"},
        {{"design", sekkei, "-1.5"}, 2, "設計書番号が不適切です: -1.5"},
        {{"design", sekkei, "-x"}, 2, "不明なオプションです: -x"},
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

namespace {

// A file of 300 titled designs, each the worked one: a CSV of some 270,000 bytes, far more
// than a small disk or a pipe's buffer takes.
std::string BigSekkei(const std::string& from, const std::string& path) {
    std::string bytes;
    ReadWholeFile(from, bytes, kSekkeiFileSize);
    const std::string design = bytes.substr(6 * 1890, 1890);
    std::string big;
    for (int n = 1; n <= kDesigns; ++n) big += design;
    std::ofstream(path, std::ios::binary) << big;
    return path;
}

std::string WriteFoodFile(const std::string& path, const std::string& utf8) {
    std::ofstream(path, std::ios::binary) << *EncodeCp932(utf8);
    return path;
}

// A stream that takes `limit` bytes and refuses the rest, as a disk that fills up; with
// `failFlush`, it takes everything and refuses only the flush, as a buffered write to
// /dev/full does.
class RefusingBuf : public std::streambuf {
public:
    RefusingBuf(std::size_t limit, bool failFlush) : m_limit(limit), m_failFlush(failFlush) {}
    std::string taken;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::size_t want = n > 0 ? static_cast<std::size_t>(n) : 0;
        const std::size_t k = std::min(want, m_limit > taken.size() ? m_limit - taken.size() : 0);
        taken.append(s, k);
        if (k < want) errno = ENOSPC;
        return static_cast<std::streamsize>(k);
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override {
        if (!m_failFlush) return 0;
        errno = ENOSPC;
        return -1;
    }

private:
    std::size_t m_limit;
    bool m_failFlush;
};

const char kDiskFull[] = "zkt-calc: 出力を書き込めません (ディスクの空きがありません)。出力は途中までか、何もありません。\n";

long Lines(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

// The bytes below 32 other than the line ends, and DEL.
std::size_t RawControls(const std::string& s) {
    return std::count_if(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\n') || b == 0x7f;
    });
}

} // namespace

// Output cut off anywhere, or refused at the flush, is exit status 1 and a message, for
// every command; what the stream took is the head of the whole output.
TEST_F(ZktCalcTest, OutputNotTakenWholeIsAFailure) {
    const std::string big = BigSekkei(sekkei, PathOf("big300.zkp"));
    const std::string food = WriteFoodFile(PathOf("Food.zkf"), "\"乾草\",86,5,2.5,46,2,1.6,.3,.2,30,36,61,30\r\n");
    const std::vector<std::vector<std::string>> commands = {
        {"design", big, "--format", "csv"}, {"design", big}, {"design", big, "--format", "json"},
        {"optimize", sekkei, "7"}, {"library", food}, {"library", food, "--format", "json"},
        {"--version"}, {"--help"},
    };
    for (const auto& args : commands) {
        ASSERT_EQ(Run(args), 0) << args[0];
        const std::string whole = out.str();
        ASSERT_GT(whole.size(), 2u);
        const struct { std::size_t limit; bool failFlush; } refusals[] = {
            {0, false}, {1, false}, {whole.size() / 2, false}, {whole.size() - 1, false}, {whole.size(), true}};
        for (const auto& r : refusals) {
            RefusingBuf buf(r.limit, r.failFlush);
            std::ostream o(&buf);
            std::ostringstream e;
            EXPECT_EQ(RunZktCalc(args, o, e), 1) << args[0] << " cut at " << r.limit;
            EXPECT_EQ(buf.taken, whole.substr(0, r.limit)) << args[0];
            EXPECT_EQ(e.str(), kDiskFull) << args[0] << " cut at " << r.limit;
        }
        RefusingBuf room(whole.size(), false); // exactly enough room
        std::ostream o(&room);
        std::ostringstream e;
        EXPECT_EQ(RunZktCalc(args, o, e), 0) << args[0];
        EXPECT_EQ(room.taken, whole);
        EXPECT_EQ(e.str(), "");
    }
    EXPECT_GT(fs::file_size(big), 0u);
}

namespace {

enum class StdOut { File, DevFull, Closed, BrokenPipe };

struct Ran {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string err, file;
};

// The real program with its standard output as the case sets it up: a file (with a size
// limit when `limit` is not 0), /dev/full, closed, or a pipe whose reader has gone.
Ran RunProgram(const std::vector<std::string>& args, StdOut kind, rlim_t limit, bool ignorePipe,
               const std::string& outFile, const std::string& errFile) {
    int pipeEnds[2] = {-1, -1};
    if (kind == StdOut::BrokenPipe) {
        EXPECT_EQ(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(e, 2);
        int o = -1;
        if (kind == StdOut::File) o = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (kind == StdOut::DevFull) o = ::open("/dev/full", O_WRONLY);
        if (kind == StdOut::BrokenPipe) o = pipeEnds[1];
        if (o >= 0) ::dup2(o, 1);
        else ::close(1);
        if (limit) {
            ::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails with EFBIG
            const rlimit small{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        ::signal(SIGPIPE, ignorePipe ? SIG_IGN : SIG_DFL);
        std::vector<char*> argv{const_cast<char*>(ZKT_CALC)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(ZKT_CALC, argv.data());
        ::_exit(127);
    }
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    int wait = 0;
    EXPECT_EQ(::waitpid(pid, &wait, 0), pid);
    Ran r;
    r.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    ReadWholeFile(errFile, r.err, 1 << 20);
    if (kind == StdOut::File) ReadWholeFile(outFile, r.file, 1 << 20);
    return r;
}

} // namespace

// The program as a shell runs it. A 64 KiB limit on the output file (RLIMIT_FSIZE, which
// anyone may lower) cuts the table as a small tmpfs does, at the same byte; the kernel's
// error differs (EFBIG, not ENOSPC) and the message names it. A reader that stops early
// ends the program on SIGPIPE without a word, as it does cat; where SIGPIPE is ignored,
// the EPIPE is reported.
TEST_F(ZktCalcTest, TheProgramSaysWhenItsOutputIsLost) {
    const std::string big = BigSekkei(sekkei, PathOf("big300.zkp"));
    const std::vector<std::string> table = {"design", big, "--format", "csv"};
    ASSERT_EQ(Run(table), 0);
    const std::string whole = out.str();
    ASSERT_GT(whole.size(), 200000u);
    const std::string message = "zkt-calc: 出力を書き込めません (";
    const struct {
        const char* name;
        std::vector<std::string> args;
        StdOut kind;
        rlim_t limit;
        bool ignorePipe;
        int status;
        std::string err, file;
    } cases[] = {
        {"whole file", table, StdOut::File, 0, false, 0, "", whole},
        {"64 KiB", table, StdOut::File, 65536, false, 1, message + "ファイルの大きさが上限を超えます", whole.substr(0, 65536)},
        {"/dev/full", table, StdOut::DevFull, 0, false, 1, message + "ディスクの空きがありません", ""},
        {"/dev/full, one line", {"--version"}, StdOut::DevFull, 0, false, 1, message + "ディスクの空きがありません", ""},
        {"closed", table, StdOut::Closed, 0, false, 1, message + "標準出力が開いていません", ""},
        {"closed, one line", {"--version"}, StdOut::Closed, 0, false, 1, message + "標準出力が開いていません", ""},
        {"reader gone", table, StdOut::BrokenPipe, 0, false, 128 + SIGPIPE, "", ""},
        {"reader gone, SIGPIPE ignored", table, StdOut::BrokenPipe, 0, true, 1, message + "出力先が閉じられました", ""},
    };
    for (const auto& c : cases) {
        const Ran r = RunProgram(c.args, c.kind, c.limit, c.ignorePipe, PathOf("out.csv"), PathOf("err.txt"));
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        if (c.err.empty()) EXPECT_EQ(r.err, "") << c.name;
        else EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.name << ": " << r.err;
        if (c.kind == StdOut::File) {
            EXPECT_TRUE(r.file == c.file) << c.name << ": " << r.file.size() << " bytes";
        }
    }
}

// A design file can hold any byte in its texts; none reaches the terminal or splits a CSV
// row raw. JSON escapes them its own way.
TEST_F(ZktCalcTest, ControlCharactersFromFilesAreShownEscaped) {
    ASSERT_EQ(Run({"design", sekkei, "7"}), 0);
    const auto lines = Lines(out.str());
    std::string bytes = Bytes(sekkei);
    const std::size_t at = 6 * 1890; // design 7; its title is 11 bytes long, its slot 1 name 4
    const std::string title = "L1\r\nL2\t\x1b[31m\x01\x7f", name = "\x1b[2J\x1b[H";
    bytes.replace(at, title.size(), title);
    bytes.replace(at + 90, name.size(), name);
    Put(sekkei, bytes);
    const std::string shownTitle = "L1\\r\\nL2\\t\\x1b[31m\\x01\\x7f", shownName = "\\x1b[2J\\x1b[H";

    ASSERT_EQ(Run({"design", sekkei, "7"}), 0) << err.str();
    EXPECT_EQ(RawControls(out.str()), 0u) << out.str();
    EXPECT_EQ(Lines(out.str()), lines);
    EXPECT_NE(out.str().find("設計書 007  " + shownTitle + "\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(shownName), std::string::npos) << out.str();

    ASSERT_EQ(Run({"design", sekkei, "--format", "csv"}), 0) << err.str();
    EXPECT_EQ(RawControls(out.str()), 0u);
    EXPECT_EQ(Lines(out.str()), 2); // one physical line a row
    EXPECT_EQ(CsvRow(out.str(), 1).at("title"), shownTitle);

    ASSERT_EQ(Run({"optimize", sekkei, "7"}), 0) << err.str();
    EXPECT_EQ(RawControls(out.str()), 0u);
    EXPECT_NE(out.str().find(shownTitle), std::string::npos);
    EXPECT_NE(out.str().find(shownName), std::string::npos);

    ASSERT_EQ(Run({"design", sekkei, "7", "--format", "json"}), 0);
    EXPECT_NE(out.str().find("\"title\":\"L1\\r\\nL2\\t\\u001b[31m\\u0001\x7f\""), std::string::npos) << out.str();

    const std::string food = WriteFoodFile(PathOf("Food.zkf"), "\"乾\t草\x1b[0m\x01\x7f\",86,5,2.5,46,2,1.6,.3,.2,30,36,61,30\r\n");
    ASSERT_EQ(Run({"library", food}), 0) << err.str();
    EXPECT_EQ(out.str(), "code,name,DM,CP,DCP,TDN,DE,ME,Ca,P,CF,ADF,NDF,price\n"
                         "1,乾\\t草\\x1b[0m\\x01\\x7f,86,5,2.5,46,2,1.6,0.3,0.2,30,36,61,30\n");
}

// Only a shorter file has designs beyond its end; a longer one holds bytes after design
// 300 that are not read.
TEST_F(ZktCalcTest, ALengthOtherThanTheDesignFilesIsSaid) {
    const std::string whole = Bytes(sekkei), design7 = whole.substr(6 * 1890, 1890);
    const struct { std::string bytes; std::string note; } cases[] = {
        {whole, ""},
        {whole.substr(0, 7 * 1890), "13230 バイトです (設計ファイルは 567000 バイト)。ファイルの終わりより後の設計書は空として扱います。\n"},
        {whole + "x", "567001 バイトです (設計ファイルは 567000 バイト)。設計書 300 より後の 1 バイトは無視します。\n"},
        {whole + design7 + design7, "570780 バイトです (設計ファイルは 567000 バイト)。設計書 300 より後の 3780 バイトは無視します。\n"},
    };
    const std::string file = PathOf("sized.zkp");
    for (const auto& c : cases) {
        Put(file, c.bytes);
        ASSERT_EQ(Run({"design", file, "--format", "csv"}), 0) << err.str();
        EXPECT_EQ(err.str(), c.note.empty() ? "" : "zkt-calc: 注意: " + file + " は " + c.note);
        EXPECT_EQ(Lines(out.str()), 2); // design 7 alone
    }
}

// From a library: soybean meal is the cheapest CP and comes into the first free slot;
// corn is held at 0 kg and so can enter at no price; a feed priced 0 is no candidate.
TEST_F(ZktCalcTest, OptimizeFromALibrary) {
    const std::string food = WriteFoodFile(PathOf("Food.zkf"),
                                           "\"大豆粕\",88,45.5,41.5,77,3.4,2.78,0.33,0.73,5.7,8,12.5,100\r\n"
                                           "\"圧ぺんトウモロコシ\",86,7.7,5.6,79,3.48,2.86,0.02,0.3,1.8,2.9,8.5,75\r\n"
                                           "\"無料の粕\",88,45.5,41.5,77,3.4,2.78,0.33,0.73,5.7,8,12.5,0\r\n");
    ASSERT_EQ(Run({"optimize", sekkei, "7", "--max", "TDN=none", "--library", food, "--lib-max", "2=0", "--format",
                   "json"}), 0) << err.str();
    const std::string j = out.str();
    EXPECT_TRUE(test::JsonCheck::Valid(j)) << j;
    EXPECT_EQ(j.rfind("{\"feasible\":true,\"status\":\"optimal\",", 0), 0u) << j;
    const size_t soy = j.find("\"added\":[{\"code\":1,\"name\":\"大豆粕\",\"slot\":2,\"proposed\":");
    ASSERT_NE(soy, std::string::npos) << j;
    EXPECT_GT(JsonNumber(j, "proposed", soy), 0);
    EXPECT_LT(JsonNumber(j, "cost_after"), 253.89); // the ration's own feeds alone cost that
    EXPECT_NE(j.find("\"binding\":[{\"bound\":\"DM の下限 100%\",\"nutrient\":\"DM\",\"yen_per_percent\":"),
              std::string::npos) << j;
    EXPECT_NE(j.find("{\"code\":1,\"name\":\"大豆粕\",\"low\":"), std::string::npos) << j;
    EXPECT_NE(j.find("\"entry_prices\":[{\"code\":2,\"name\":\"圧ぺんトウモロコシ\",\"price\":null}]"), std::string::npos) << j;
    EXPECT_EQ(j.find("無料の粕"), std::string::npos) << j;
    EXPECT_NE(j.find("\"search_stopped\":false,\"conflicts\":[]}"), std::string::npos) << j;

    // The same in text, and with soybean meal excluded nothing comes from the library.
    ASSERT_EQ(Run({"optimize", sekkei, "7", "--max", "TDN=none", "--library", food, "--lib-max=2=0"}), 0) << err.str();
    for (const char* line : {"  02 大豆粕 (飼料リスト 001)", "効いている条件", "DM の下限 100%: 1% あたり ",
                             "飼料リスト 002 圧ぺんトウモロコシ: 入りません", "飼料リスト 001 大豆粕: "})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
    ASSERT_EQ(Run({"optimize", sekkei, "7", "--max", "TDN=none", "--library", food, "--exclude", "1", "--exclude=2",
                   "--format", "json"}), 0) << err.str();
    EXPECT_NE(out.str().find("\"added\":[]"), std::string::npos) << out.str();
    EXPECT_NEAR(JsonNumber(out.str(), "cost_after"), 253.89, 0.02);

    // The ration's own search gives the worth too, with slots for names.
    ASSERT_EQ(Run({"optimize", sekkei, "7", "--max", "TDN=none", "--format", "json"}), 0) << err.str();
    EXPECT_NE(out.str().find("\"price_ranges\":[{\"slot\":1,\"name\":\"乾草\",\"low\":"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"entry_prices\":[],\"conflicts\""), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("\"added\""), std::string::npos);

    const struct { std::vector<std::string> args; int status; const char* message; } cases[] = {
        {{"optimize", sekkei, "7", "--exclude", "1"}, 2, "--exclude、--lib-min、--lib-max には --library が必要です"},
        {{"optimize", sekkei, "7", "--library", food, "--exclude", "301"}, 2, "--exclude の飼料リストの番号が不適切です: 301"},
        {{"optimize", sekkei, "7", "--library", food, "--lib-min", "1"}, 2, "--lib-min は 番号=kg で指定します: 1"},
        {{"optimize", sekkei, "7", "--library", food, "--lib-max", "1=-2"}, 2, "--lib-max の値が不適切です: -2"},
        {{"optimize", sekkei, "7", "--library", food, "--lib-min", "9=1"}, 2, "の飼料リストの番号 9 には飼料がありません"},
        {{"optimize", sekkei, "7", "--library", food, "--lib-min", "3=1"}, 2, "の飼料リストの番号 3 は候補になりません"},
        {{"optimize", sekkei, "7", "--library", food, "--lib-max", "3=1"}, 2, "の飼料リストの番号 3 は候補になりません"},
        {{"optimize", sekkei, "7", "--library", PathOf("none.zkf")}, 1, "ファイルがありません"},
        {{"optimize", sekkei, "7", "--library", sekkei}, 1, "飼料成分ファイルではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}
