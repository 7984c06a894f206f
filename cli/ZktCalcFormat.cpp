// SPDX-License-Identifier: MIT
#include "cli/ZktCalcFormat.h"

#include "calc/ResultText.h"
#include "state/Cp932.h"
#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "state/Text.h"

#include <charconv>
#include <cstdio>

namespace zkt {
namespace {

const char* const kRatioKeys[14] = {"cost",  "NR",    "DM_BW", "LDM_DM", "CP_DM",  "DCP_DM", "TDN_DM",
                                    "DE_DM", "ME_DM", "Ca_DM", "P_DM",   "CF_DM",  "ADF_DM", "NDF_DM"};
const char* const kNrRowKeys[4] = {"", "basal", "prod", "total"};
const char* const kNrColumnKeys[5] = {"", "NR", "DMBW", "TDNBW", "DCPW"};
const char* Key(int value) { return kNutrientTable[value].Json; }
// MixValue 0 is the total amount, 1..12 the composition.
const char* MixKey(int i) { return i == 0 ? "amount" : Key(i); }

// Values the calculation holds in single precision print as the float they are.
std::string RatioNumber(const RatioList& r, int i) {
    return IsSingleRatio(i) ? ShortestSingle(static_cast<float>(r[i])) : ShortestDouble(r[i]);
}
std::string NrNumber(const NrTable& t, int row, int column) {
    return IsSingleNr(row, column) ? ShortestSingle(static_cast<float>(t[row][column]))
                                   : ShortestDouble(t[row][column]);
}

// Terminal columns of a text: a double-byte character of code page 932 is a full-width one.
size_t Columns(const std::string& text) { return Cp932Length(text).value_or(text.size()); }

std::string PadLeft(const std::string& text, size_t width) {
    const size_t w = Columns(text);
    return w >= width ? text : std::string(width - w, ' ') + text;
}
std::string PadRight(const std::string& text, size_t width) {
    const size_t w = Columns(text);
    return w >= width ? text : text + std::string(width - w, ' ');
}

template <class F> void EachFedSlot(const AppState& s, F f) {
    for (int n = 1; n <= kSlots; ++n)
        if (s.KyuyoTable[n].HasFeed()) f(n, s.KyuyoTable[n]);
}

} // namespace

std::string ShortestDouble(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string ShortestSingle(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`; 0 when it is not one
// (a stray or overlong byte, a surrogate, a cut sequence).
std::size_t Utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return 1;
    const std::size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    const unsigned char second = b(1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return n;
}

std::string Hex2(const char* prefix, unsigned value, int digits) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%s%0*x", prefix, digits, value);
    return buf;
}

} // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        const std::size_t n = Utf8Length(text);
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7F || n == 0) out += Hex2("\\x", c, 2);
        else if (c == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) // U+0080..U+009F
            out += Hex2("\\u", static_cast<unsigned char>(text[1]), 4);
        else out.append(text, 0, n);
        text.remove_prefix(n ? n : 1);
    }
    return out;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string DesignText(const DesignResult& d) {
    const AppState& s = d.State;
    const CowStates& c = s.Cow;
    std::string out = "設計書 " + FormatNumber(d.No, "000") + "  " + VisibleText(d.Title) + "\n";
    out += "体重 " + PlainDouble(c.BW) + "kg  産次 " + PlainDouble(c.San) + "  乳量 " + PlainDouble(c.Milk) +
           "kg  妊娠末期 " + (c.Nin == 1 ? "あり" : "なし") + "  DG " + PlainSingle(c.DG) + "kg\n";
    out += PadRight("", 8);
    for (int col = 1; col <= 4; ++col) out += PadLeft(kResultColumnHeads[col], 12);
    out += "\n";
    for (int r = 1; r <= kNutrients; ++r) {
        out += PadRight(kNutrientTable[r].RowHead, 8);
        for (int col = 1; col <= 4; ++col) out += PadLeft(ResultCellText(s, r, col), 12);
        out += "\n";
    }
    for (int r = 0; r <= 6; ++r) out += PadRight(kResult2RowHeads[r], 8) + PadLeft(Result2CellText(s, r), 12) + "\n";
    const char* hojoRows[5] = {"", "NR", "DM/BW", "TDN/BW", "DCP/W"};
    out += PadRight("", 8) + PadLeft("基礎", 18) + PadLeft("生産", 18) + PadLeft("全体", 18) + "\n";
    for (int r = 1; r <= 4; ++r) {
        out += PadRight(hojoRows[r], 8);
        for (int col = 1; col <= 3; ++col) out += PadLeft(HojoCellText(s, r, col), 18);
        out += "\n";
    }
    out += "混合";
    for (int i = 0; i <= 12; ++i) out += std::string(" ") + MixKey(i) + "=" + PlainSingle(s.MixValue[i]);
    out += "\n";
    EachFedSlot(s, [&](int n, const KyuyoSlot& k) {
        out += "  " + KyuyoNumberText(n) + " " + PadRight(VisibleText(RTrimCtl(k.Name)), 36) +
               PadLeft(KyuyoAmountText(s, n), 8) + "\n";
    });
    return out + "\n";
}

std::string DesignCsvHeader() {
    std::string out = "no,title,BW,San,Milk,Nin,DG";
    for (int r = 1; r <= kNutrients; ++r)
        for (const char* col : {"req_", "sup_", "suf_"}) out += std::string(",") + col + Key(r);
    for (const char* k : kRatioKeys) out += std::string(",") + k;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r) out += std::string(",") + kNrColumnKeys[c] + "_" + kNrRowKeys[r];
    for (int i = 0; i <= kFoodValues; ++i) out += std::string(",mix_") + MixKey(i);
    return out + "\n";
}

std::string DesignCsvRow(const DesignResult& d) {
    const AppState& s = d.State;
    std::string out = std::to_string(d.No) + "," + CsvField(VisibleText(d.Title)) + "," + ShortestDouble(s.Cow.BW) + "," +
                      ShortestDouble(s.Cow.San) + "," + ShortestDouble(s.Cow.Milk) + "," +
                      std::to_string(s.Cow.Nin) + "," + ShortestSingle(s.Cow.DG);
    for (int r = 1; r <= kNutrients; ++r)
        for (int c = 1; c <= 3; ++c) out += "," + ShortestDouble(s.ResultTable[r][c]);
    for (int i = 0; i <= 13; ++i) out += "," + RatioNumber(s.RatioList, i);
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r) out += "," + NrNumber(s.NrTable, r, c);
    for (float m : s.MixValue) out += "," + ShortestSingle(m);
    return out + "\n";
}

std::string DesignJson(const DesignResult& d) {
    const AppState& s = d.State;
    const CowStates& c = s.Cow;
    std::string out = "{\"no\":" + std::to_string(d.No) + ",\"title\":" + JsonString(d.Title);
    out += ",\"cow\":{\"BW\":" + ShortestDouble(c.BW) + ",\"San\":" + ShortestDouble(c.San) +
           ",\"Milk\":" + ShortestDouble(c.Milk) + ",\"Nin\":" + std::to_string(c.Nin) +
           ",\"DG\":" + ShortestSingle(c.DG) + "}";
    out += ",\"nutrients\":[";
    for (int r = 1; r <= kNutrients; ++r) {
        if (r > 1) out += ",";
        out += "{\"name\":" + JsonString(Key(r));
        const char* keys[4] = {"", "req", "sup", "suf"};
        for (int col = 1; col <= 3; ++col)
            out += std::string(",\"") + keys[col] + "\":" + ShortestDouble(s.ResultTable[r][col]);
        if (r > 1) out += ",\"content\":" + ShortestDouble(s.RatioList[r + 2]);
        out += ",\"text\":{";
        const char* texts[5] = {"", "req", "sup", "suf", "content"};
        for (int col = 1; col <= 4; ++col)
            out += std::string(col > 1 ? "," : "") + "\"" + texts[col] + "\":" + JsonString(ResultCellText(s, r, col));
        out += "}}";
    }
    out += "],\"ratios\":{";
    for (int i = 0; i <= 13; ++i) out += std::string(i ? "," : "") + "\"" + kRatioKeys[i] + "\":" + RatioNumber(s.RatioList, i);
    out += "},\"ratio_texts\":{";
    const int rowOfRatio[7] = {1, 2, 3, 11, 12, 13, 0};
    for (int r = 0; r <= 6; ++r)
        out += std::string(r ? "," : "") + "\"" + kRatioKeys[rowOfRatio[r]] + "\":" + JsonString(Result2CellText(s, r));
    out += "},\"nr_table\":{";
    for (int r = 1; r <= 3; ++r) {
        out += std::string(r > 1 ? "," : "") + "\"" + kNrRowKeys[r] + "\":{";
        for (int col = 1; col <= 4; ++col)
            out += std::string(col > 1 ? "," : "") + "\"" + kNrColumnKeys[col] + "\":" + NrNumber(s.NrTable, r, col) +
                   ",\"" + kNrColumnKeys[col] + "_text\":" + JsonString(HojoCellText(s, col, r));
        out += "}";
    }
    out += "},\"mix\":{";
    for (int i = 0; i <= 12; ++i) out += std::string(i ? "," : "") + "\"" + MixKey(i) + "\":" + ShortestSingle(s.MixValue[i]);
    out += "},\"cost\":" + ShortestSingle(static_cast<float>(s.RatioList[0]));
    out += ",\"cost_text\":" + JsonString(Result2CellText(s, 6));
    out += ",\"feeds\":[";
    bool first = true;
    EachFedSlot(s, [&](int n, const KyuyoSlot& k) {
        out += std::string(first ? "" : ",") + "{\"slot\":" + std::to_string(n) + ",\"name\":" + JsonString(RTrimCtl(k.Name)) +
               ",\"amount\":" + ShortestSingle(k.Value[Amount]) + ",\"amount_text\":" + JsonString(KyuyoAmountText(s, n)) +
               ",\"pack_size\":" + ShortestSingle(s.CostTable[n].PackSize) +
               ",\"pack_price\":" + ShortestSingle(s.CostTable[n].PackPrice) + "}";
        first = false;
    });
    return out + "]}";
}

namespace {

const char* StatusKey(OptimizeStatus s) {
    switch (s) {
    case OptimizeStatus::Optimal: return "optimal";
    case OptimizeStatus::Infeasible: return "infeasible";
    case OptimizeStatus::NoFeeds: return "no_feeds";
    case OptimizeStatus::AllFree: return "all_free";
    case OptimizeStatus::Unbounded: return "unbounded";
    case OptimizeStatus::Failed: break;
    }
    return "failed";
}

std::string SufficiencyJson(const AppState& s) {
    std::string out = "{";
    for (int r = 1; r <= kNutrients; ++r)
        out += std::string(r > 1 ? "," : "") + "\"" + Key(r) + "\":" + ShortestDouble(s.ResultTable[r][3]);
    return out + "}";
}

} // namespace

std::string OptimizeText(const OptimizeReport& r) {
    const AppState& before = r.Before;
    const AppState& after = r.After;
    // A conflict may name a feed, whose name comes from the file.
    std::string out = "設計書 " + FormatNumber(r.No, "000") + "  " + VisibleText(r.Title) + "\n" +
                      VisibleText(r.Result.Message) + "\n";
    for (const std::string& c : r.Result.Conflicts) out += "  ・" + VisibleText(c) + "\n";
    out += PadRight("", 40) + PadLeft("現在", 10) + PadLeft("提案", 10) + "\n";
    EachFedSlot(before, [&](int n, const KyuyoSlot& k) {
        out += "  " + KyuyoNumberText(n) + " " + PadRight(VisibleText(RTrimCtl(k.Name)), 37) +
               PadLeft(FormatSingle(k.Value[Amount], "#0.000") + "kg", 10) +
               PadLeft(FormatSingle(after.KyuyoTable[n].Value[Amount], "#0.000") + "kg", 10) + "\n";
    });
    for (int i = 1; i <= kNutrients; ++i)
        out += PadRight(kNutrientTable[i].RowHead, 40) + PadLeft(FormatNumber(before.ResultTable[i][3], "##0.0") + "%", 10) +
               PadLeft(FormatNumber(after.ResultTable[i][3], "##0.0") + "%", 10) + "\n";
    out += PadRight("価格 (円/日)", 40) + PadLeft(FormatSingle(static_cast<float>(before.RatioList[0]), "#####0.0"), 10) +
           PadLeft(FormatSingle(static_cast<float>(after.RatioList[0]), "#####0.0"), 10) + "\n";
    return out;
}

std::string OptimizeJson(const OptimizeReport& r) {
    const OptimizeResult& res = r.Result;
    std::string out = std::string("{\"feasible\":") + (res.Feasible() ? "true" : "false") + ",\"status\":\"" +
                      StatusKey(res.Status) + "\",\"message\":" + JsonString(res.Message) + ",\"slots\":[";
    bool first = true;
    EachFedSlot(r.Before, [&](int n, const KyuyoSlot& k) {
        out += std::string(first ? "" : ",") + "{\"slot\":" + std::to_string(n) + ",\"name\":" + JsonString(RTrimCtl(k.Name)) +
               ",\"current\":" + ShortestSingle(k.Value[Amount]) +
               ",\"proposed\":" + ShortestSingle(r.After.KyuyoTable[n].Value[Amount]) + "}";
        first = false;
    });
    out += "],\"sufficiency_before\":" + SufficiencyJson(r.Before) + ",\"sufficiency_after\":" + SufficiencyJson(r.After);
    out += ",\"cost_before\":" + ShortestSingle(static_cast<float>(r.Before.RatioList[0]));
    out += ",\"cost_after\":" + ShortestSingle(static_cast<float>(r.After.RatioList[0]));
    out += ",\"conflicts\":[";
    for (size_t i = 0; i < res.Conflicts.size(); ++i) out += (i ? "," : "") + JsonString(res.Conflicts[i]);
    return out + "]}\n";
}

std::string LibraryCsv(const FoodTable& table) {
    std::string out = "code,name";
    for (int i = 1; i <= kFoodValues; ++i) out += std::string(",") + Key(i);
    out += "\n";
    for (int code = 1; code <= kFoods; ++code) {
        const FoodRecord& f = table[code];
        if (TrimBlanks(f.FoodName).empty()) continue;
        out += std::to_string(code) + "," + CsvField(VisibleText(f.FoodName));
        for (int i = 1; i <= kFoodValues; ++i) out += "," + (f.FoodValue[i] ? ShortestSingle(*f.FoodValue[i]) : "");
        out += "\n";
    }
    return out;
}

std::string LibraryJson(const FoodTable& table) {
    std::string out = "[";
    bool first = true;
    for (int code = 1; code <= kFoods; ++code) {
        const FoodRecord& f = table[code];
        if (TrimBlanks(f.FoodName).empty()) continue;
        out += std::string(first ? "" : ",\n") + "{\"code\":" + std::to_string(code) + ",\"name\":" + JsonString(f.FoodName);
        for (int i = 1; i <= kFoodValues; ++i)
            out += std::string(",\"") + Key(i) + "\":" + (f.FoodValue[i] ? ShortestSingle(*f.FoodValue[i]) : "null");
        out += "}";
        first = false;
    }
    return out + "]\n";
}

} // namespace zkt
