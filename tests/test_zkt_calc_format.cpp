// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"
#include "cli/ZktCalcFormat.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zkt;

namespace {

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, sep)) out.push_back(cell);
    if (!line.empty() && line.back() == sep) out.push_back("");
    return out;
}

} // namespace

TEST(ZktCalcFormat, ShortestNumbersReadBack) {
    for (double v : {0.1, 1.0 / 3, 280.0, 1e-300, 105.49798}) EXPECT_EQ(std::stod(ShortestDouble(v)), v);
    for (float v : {0.1f, 74.566475f, 4.76f, 3e-20f}) EXPECT_EQ(std::stof(ShortestSingle(v)), v);
    EXPECT_EQ(ShortestDouble(280), "280");
    EXPECT_EQ(ShortestSingle(0.6f), "0.6");
}

TEST(ZktCalcFormat, CsvAndJsonQuoting) {
    EXPECT_EQ(CsvField("給与A"), "給与A");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    EXPECT_EQ(JsonString("乾草"), "\"乾草\"");
}

TEST(ZktCalcFormat, CsvHeaderColumns) {
    const auto head = Split(DesignCsvHeader().substr(0, DesignCsvHeader().size() - 1), ',');
    ASSERT_EQ(head.size(), 7u + 24 + 14 + 12 + 13);
    EXPECT_EQ(head[0], "no");
    EXPECT_EQ(head[6], "DG");
    EXPECT_EQ(head[7], "req_DM");
    EXPECT_EQ(head[9], "suf_DM");
    EXPECT_EQ(head[10], "req_CP");
    EXPECT_EQ(head[30], "suf_P");
    EXPECT_EQ(head[31], "cost");
    EXPECT_EQ(head[34], "LDM_DM");
    EXPECT_EQ(head[44], "NDF_DM");
    EXPECT_EQ(head[45], "NR_basal");
    EXPECT_EQ(head[48], "DMBW_basal");
    EXPECT_EQ(head[56], "DCPW_total");
    EXPECT_EQ(head[57], "mix_amount");
    EXPECT_EQ(head[69], "mix_price");
}
