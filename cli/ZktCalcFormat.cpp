// SPDX-License-Identifier: MIT
#include "cli/ZktCalcFormat.h"

#include "calc/ResultText.h"
#include "state/Cp932.h"
#include "state/Numbers.h"
#include "state/Nutrients.h"
#include "state/Text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

namespace zkt {
namespace {

// Turns calculated designs, optimisation reports and the feed library into strings for terminal
// text, CSV and JSON. JSON is first built as an insertion-ordered document and then written by
// Writer, which formats floating-point numbers itself and leaves the rest to the library. CSV uses
// the same shortest-number functions, so both formats spell a value alike. Feed names and titles
// go through the escaping of VisibleText in text and CSV, while JSON keeps them as they are and
// relies on JSON escaping. The key tables here are indexed by the same numbers as the
// calculation's tables, so their order is part of the output format.
const char* const kRatioKeys[14] = {"cost",  "NR",    "DM_BW", "LDM_DM", "CP_DM",  "DCP_DM", "TDN_DM",
                                    "DE_DM", "ME_DM", "Ca_DM", "P_DM",   "CF_DM",  "ADF_DM", "NDF_DM"};
// Indexed by the first index of NrTable, which runs from 1; the empty entry at 0 only fills the
// unused place.
const char* const kNrRowKeys[4] = {"", "basal", "prod", "total"};
const char* Key(int value) { return kNutrientTable[value].Json; }
// MixValue 0 is the total amount, 1..12 the composition.
const char* MixKey(int i) { return i == 0 ? "amount" : Key(i); }

using Json = nlohmann::ordered_json;
// Text from a file that is not UTF-8 still gives a valid document.
constexpr auto kInvalidUtf8 = Json::error_handler_t::replace;

// A value held in single precision enters the document as the double its shortest text
// reads back as: a reader gets 0.1, not 0.10000000149011612, and that text is what is
// written, since no shorter text reads back as the same double.
Json Single(float v) {
    // The detour through text is needed because a direct conversion to double would keep the
    // binary value of the float, and its shortest double text would then show all the extra
    // digits.
    const std::string text = ShortestSingle(v);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// The library writes a whole double as 3.0 and chooses exponents by its own rule; here every
// number is the shortest text that reads back, as in the CSV output. Strings, booleans and
// the rest are written by the library.
class Writer {
public:
    // Keeps a reference to the caller's string and appends to it, so that string must outlive the
    // writer.
    explicit Writer(std::string& out) : m_out(out) {}

    // Recursive: containers are walked here so that a number at any depth reaches the float case
    // below. Handing a whole object to the library would bring back its own number format.
    void Write(const Json& j) {
        switch (j.type()) {
        case Json::value_t::object: {
            // The separator doubles as the opening brace: the first item writes '{', later ones
            // ','. If it is still '{' after the loop, the object was empty and both braces are
            // written at once. Thus {"a":1,"b":2} is built as {"a":1 then ,"b":2 then }.
            char sep = '{';
            for (const auto& item : j.items()) {
                m_out += sep;
                // The key is wrapped as a JSON string so that the library quotes and escapes it
                // and replaces bytes that are not UTF-8.
                Library(Json(item.key()));
                m_out += ':';
                Write(item.value());
                sep = ',';
            }
            m_out += sep == '{' ? "{}" : "}";
            return;
        }
        case Json::value_t::array: {
            char sep = '[';
            for (const Json& item : j) {
                m_out += sep;
                Write(item);
                sep = ',';
            }
            m_out += sep == '[' ? "[]" : "]";
            return;
        }
        // Only floating-point values come here: a double 3.0 is written as 3. Integers take the
        // default branch and are written by the library.
        case Json::value_t::number_float: m_out += ShortestDouble(j.get<double>()); return;
        default: Library(j);
        }
    }

private:
    // The arguments mean no indentation, no escaping of non-ASCII characters, so Japanese stays
    // readable, and replacement instead of an exception for invalid UTF-8.
    void Library(const Json& j) { m_out += j.dump(-1, ' ', false, kInvalidUtf8); }

    std::string& m_out;
};

std::string Dump(const Json& j) {
    std::string out;
    Writer(out).Write(j);
    return out;
}

// Values the calculation holds in single precision are the float they are.
Json RatioValue(const RatioList& r, int i) { return IsSingleRatio(i) ? Single(static_cast<float>(r[i])) : Json(r[i]); }
// The row is the part (basal, prod, total) and the column the item, the opposite of HojoCellText,
// which takes the item first.
Json NrValue(const NrTable& t, int row, int column) {
    return IsSingleNr(row, column) ? Single(static_cast<float>(t[row][column])) : Json(t[row][column]);
}
// A CSV cell is made by way of the JSON value, so the choice between single and double precision
// is made in one place and both outputs show the same digits.
std::string RatioNumber(const RatioList& r, int i) { return Dump(RatioValue(r, i)); }
std::string NrNumber(const NrTable& t, int row, int column) { return Dump(NrValue(t, row, column)); }

// Terminal columns of a text: a double-byte character of code page 932 is a full-width one.
size_t Columns(std::string_view text) { return Cp932Length(text).value_or(text.size()); }

// A text padded to `width` columns, appended to the text being built: a design's block is
// some 90 cells.
void AppendPadLeft(std::string& out, std::string_view text, size_t width) {
    // Text wider than the field is kept whole and pushes the line out. The comparison must come
    // before the subtraction, since both are unsigned and 8 - 10 would wrap to a huge count.
    const size_t w = Columns(text);
    if (w < width) out.append(width - w, ' ');
    out += text;
}
void AppendPadRight(std::string& out, std::string_view text, size_t width) {
    const size_t w = Columns(text);
    out += text;
    if (w < width) out.append(width - w, ' ');
}

// The same as a text of its own.
std::string PadLeft(std::string_view text, size_t width) {
    std::string out;
    AppendPadLeft(out, text, width);
    return out;
}
std::string PadRight(std::string_view text, size_t width) {
    std::string out;
    AppendPadRight(out, text, width);
    return out;
}

// Visits the slots that hold a feed in ascending order, numbered from 1, and passes the slot
// number too, because callers use it to look up the same slot in other tables or in another state.
template <class F> void EachFedSlot(const AppState& s, F f) {
    for (int n = 1; n <= kSlots; ++n)
        if (s.KyuyoTable[n].HasFeed()) f(n, s.KyuyoTable[n]);
}

} // namespace

std::string ShortestDouble(double v) {
    char buf[32];
    // Without a precision argument, to_chars gives the shortest text that reads back as the same
    // double, whatever the locale. It needs at most 24 characters here and adds no terminating
    // zero, so the end comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The float overload matters: 0.1f gives 0.1 here, but passed to ShortestDouble it would give
// 0.10000000149011612.
std::string ShortestSingle(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string CsvField(const std::string& text) {
    // Quotes are added only where a comma, quote or line break would otherwise split the field.
    // Inside them each quote is doubled, so a"b becomes "a""b".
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
    // Reads the first byte unconditionally, so the text must not be empty.
    const unsigned char lead = b(0);
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms and F5 and above lie beyond U+10FFFF, so these
    // leads, like stray continuation bytes 80..BF, give length 0.
    const std::size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    // The second byte's range, where the lead allows less than 80..BF: no overlong form,
    // no surrogate, nothing beyond U+10FFFF.
    const unsigned char second = b(1);
    // For example, E0 80 80 is an overlong form of U+0000 and ED A0 80 would be the surrogate
    // U+D800; both have valid continuation bytes and are rejected only here.
    switch (lead) {
    case 0xE0: return second >= 0xA0 ? n : 0;
    case 0xED: return second <= 0x9F ? n : 0;
    case 0xF0: return second >= 0x90 ? n : 0;
    case 0xF4: return second <= 0x8F ? n : 0;
    default: return n;
    }
}

std::string Hex2(const char* prefix, unsigned value, int digits) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%s%0*x", prefix, digits, value);
    return buf;
}

} // namespace

namespace {

// VisibleText appended to `out`: runs of characters that need no escape are copied whole.
void AppendVisible(std::string& out, std::string_view text) {
    // Between steps, the characters from run up to i are accepted but not yet copied. They are
    // appended in one piece when an escape is needed or the text ends.
    size_t run = 0; // where the characters copied as they are begin
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is left out of the plain range because it introduces the escapes. Since it
        // is doubled below, a name that contains \n as two characters stays distinct from one with
        // a real line break.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            ++i;
            continue;
        }
        // Most names are kana and kanji: a lead of E1..EC and two continuation bytes is
        // always a well-formed character and never a C1 control.
        if (c >= 0xE1 && c <= 0xEC && text.size() - i >= 3 && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        const std::size_t n = Utf8Length(text.substr(i));
        const bool c1 = c == 0xC2 && n == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0; // U+0080..U+009F
        if (c >= 0x80 && n > 0 && !c1) {
            i += n;
            continue;
        }
        // The pending run must go out before the escape, or the characters would change order.
        out.append(text, run, i - run);
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c1) out += Hex2("\\u", static_cast<unsigned char>(text[i + 1]), 4);
        else out += Hex2("\\x", c, 2);
        // A malformed sequence advances by a single byte, so the bytes after it are judged afresh
        // and a valid character following a stray byte survives. A C1 control advances by its two
        // bytes.
        i += n ? n : 1;
        run = i;
    }
    out.append(text, run, text.size() - run);
}

// The columns of a feed name as shown. The same feeds recur from design to design, so the
// widths are kept by text, per thread; a long run of distinct names starts the list over.
size_t NameColumns(std::string_view shown) {
    // The transparent hash, together with std::equal_to<>, lets a string_view be looked up without
    // building a std::string for each query.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    thread_local std::unordered_map<std::string, size_t, Hash, std::equal_to<>> widths;
    if (const auto it = widths.find(shown); it != widths.end()) return it->second;
    // Clearing keeps memory bounded and loses nothing but speed, since a width can be computed
    // again from its text.
    if (widths.size() >= 4096) widths.clear();
    const size_t w = Columns(shown);
    widths.emplace(shown, w);
    return w;
}

// A name as the text output shows it, padded to `width` columns.
void AppendVisiblePadRight(std::string& out, std::string_view text, size_t width) {
    // Remembers where the name begins, so only the newly added, already escaped part is measured.
    // Measuring the original would misalign names with escapes: a tab takes two columns once shown
    // as \t.
    const size_t start = out.size();
    AppendVisible(out, text);
    const size_t w = NameColumns(std::string_view(out).substr(start));
    if (w < width) out.append(width - w, ' ');
}

} // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendVisible(out, text);
    return out;
}

std::string JsonString(const std::string& text) { return Json(text).dump(-1, ' ', false, kInvalidUtf8); }

// Builds one design as a block of lines: heading, cow, nutrient table, ratios, the
// basal/prod/total table, mix and fed slots. Cell texts come from the shared cell functions; only
// the padding is decided here.
std::string DesignText(const DesignResult& d) {
    const AppState& s = d.State;
    const CowStates& c = s.Cow;
    std::string out;
    out.reserve(4096);
    out += "設計書 " + FormatNumber(d.No, "000") + "  " + VisibleText(d.Title) + "\n";
    out += "体重 " + PlainDouble(c.BW) + "kg  産次 " + PlainDouble(c.San) + "  乳量 " + PlainDouble(c.Milk) +
           "kg  妊娠末期 " + (c.Nin == 1 ? "あり" : "なし") + "  DG " + PlainSingle(c.DG) + "kg\n";
    // An empty cell as wide as the row heads below, so the column heads stand over their columns.
    AppendPadRight(out, "", 8);
    for (int col = 1; col <= 4; ++col) AppendPadLeft(out, kResultColumnHeads[col], 12);
    out += '\n';
    for (int r = 1; r <= kNutrients; ++r) {
        AppendPadRight(out, kNutrientTable[r].RowHead, 8);
        for (int col = 1; col <= 4; ++col) AppendPadLeft(out, ResultCellText(s, r, col), 12);
        out += '\n';
    }
    for (int r = 0; r <= 6; ++r) {
        AppendPadRight(out, kResult2RowHeads[r], 8);
        AppendPadLeft(out, Result2CellText(s, r), 12);
        out += '\n';
    }
    AppendPadRight(out, "", 8);
    for (const char* head : {"基礎", "生産", "全体"}) AppendPadLeft(out, head, 18);
    out += '\n';
    for (int r = 1; r <= 4; ++r) {
        AppendPadRight(out, kHojoRowNames[r].Key, 8);
        for (int col = 1; col <= 3; ++col) AppendPadLeft(out, HojoCellText(s, r, col), 18);
        out += '\n';
    }
    out += "混合";
    for (int i = 0; i <= 12; ++i) {
        out += ' ';
        out += MixKey(i);
        out += '=';
        out += PlainSingle(s.MixValue[i]);
    }
    out += '\n';
    // The callback gets the slot number because the amount text is looked up by number in the
    // state, not taken from the slot itself.
    EachFedSlot(s, [&](int n, const KyuyoSlot& k) {
        out += "  ";
        out += KyuyoNumberText(n);
        out += ' ';
        AppendVisiblePadRight(out, RTrimCtl(k.Name), 36);
        AppendPadLeft(out, KyuyoAmountText(s, n), 8);
        out += '\n';
    });
    // The empty line separates this block from the next design when several are joined.
    out += '\n';
    return out;
}

// Names the columns in exactly the order in which DesignCsvRow writes its values. The two share no
// list of columns, so a change to a loop in one needs the same change in the other.
std::string DesignCsvHeader() {
    std::string out = "no,title,BW,San,Milk,Nin,DG";
    for (int r = 1; r <= kNutrients; ++r)
        for (const char* col : {"req_", "sup_", "suf_"}) out += std::string(",") + col + Key(r);
    for (const char* k : kRatioKeys) out += std::string(",") + k;
    // The item is the outer loop and the part the inner one, giving basal, prod and total of the
    // first item before the next item begins.
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r) out += std::string(",") + kHojoRowNames[c].Json + "_" + kNrRowKeys[r];
    for (int i = 0; i <= kFoodValues; ++i) out += std::string(",mix_") + MixKey(i);
    return out + "\n";
}

std::string DesignCsvRow(const DesignResult& d) {
    const AppState& s = d.State;
    // Escaping comes before quoting: a line break in a title becomes the two characters \n, so
    // each design stays on one line, and CsvField then deals with commas and quotes.
    std::string out = std::to_string(d.No) + "," + CsvField(VisibleText(d.Title)) + "," + ShortestDouble(s.Cow.BW) + "," +
                      ShortestDouble(s.Cow.San) + "," + ShortestDouble(s.Cow.Milk) + "," +
                      std::to_string(s.Cow.Nin) + "," + ShortestSingle(s.Cow.DG);
    for (int r = 1; r <= kNutrients; ++r)
        for (int c = 1; c <= 3; ++c) out += "," + ShortestDouble(s.ResultTable[r][c]);
    // Ratios follow the index order of kRatioKeys, 0 for cost up to 13 for NDF_DM, as the header
    // does.
    for (int i = 0; i <= 13; ++i) out += "," + RatioNumber(s.RatioList, i);
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r) out += "," + NrNumber(s.NrTable, r, c);
    // Writes every element of MixValue, so its size must stay kFoodValues + 1 for the cells to
    // match the mix_ columns of the header.
    for (float m : s.MixValue) out += "," + ShortestSingle(m);
    return out + "\n";
}

std::string DesignJson(const DesignResult& d) {
    const AppState& s = d.State;
    const CowStates& c = s.Cow;
    Json out;
    out["no"] = d.No;
    out["title"] = d.Title;
    out["cow"] = {{"BW", c.BW}, {"San", c.San}, {"Milk", c.Milk}, {"Nin", c.Nin}, {"DG", Single(c.DG)}};
    Json nutrients = Json::array();
    for (int r = 1; r <= kNutrients; ++r) {
        Json n;
        n["name"] = Key(r);
        // Indexed by result column, which counts from 1; the entry at 0 is a filler.
        const char* keys[5] = {"", "req", "sup", "suf", "content"};
        for (int col = 1; col <= 3; ++col) n[keys[col]] = s.ResultTable[r][col];
        // Content figures start at ratio 4, CP_DM, for nutrient 2, hence the offset of 2. The
        // first nutrient gets no numeric content, though its text object below still has a content
        // entry.
        if (r > 1) n["content"] = s.RatioList[r + 2];
        // The reference points into n, and adding a key to an ordered object can move its members.
        // It therefore has to be the last key added to n while the reference is in use.
        Json& texts = n["text"];
        for (int col = 1; col <= 4; ++col) texts[keys[col]] = ResultCellText(s, r, col);
        nutrients.push_back(std::move(n));
    }
    out["nutrients"] = std::move(nutrients);
    // This reference, like those for ratio_texts, nr_table and mix below, must be finished with
    // before the next key is added to out, since that insertion can move the stored members.
    Json& ratios = out["ratios"];
    for (int i = 0; i <= 13; ++i) ratios[kRatioKeys[i]] = RatioValue(s.RatioList, i);
    Json& ratioTexts = out["ratio_texts"];
    // Maps the rows of the second result table to ratio indexes: row 3 is ratio 11, CF_DM, and row
    // 6 is ratio 0, the cost.
    const int rowOfRatio[7] = {1, 2, 3, 11, 12, 13, 0};
    for (int r = 0; r <= 6; ++r) ratioTexts[kRatioKeys[rowOfRatio[r]]] = Result2CellText(s, r);
    Json& nr = out["nr_table"];
    for (int r = 1; r <= 3; ++r) {
        Json& part = nr[kNrRowKeys[r]];
        for (int col = 1; col <= 4; ++col) {
            part[kHojoRowNames[col].Json] = NrValue(s.NrTable, r, col);
            // The indexes are swapped against the line above: NrTable takes part then item,
            // HojoCellText item then part.
            part[std::string(kHojoRowNames[col].Json) + "_text"] = HojoCellText(s, col, r);
        }
    }
    Json& mix = out["mix"];
    for (int i = 0; i <= kFoodValues; ++i) mix[MixKey(i)] = Single(s.MixValue[i]);
    out["cost"] = Single(static_cast<float>(s.RatioList[0]));
    out["cost_text"] = Result2CellText(s, 6);
    // Starting as an explicit array makes a design without feeds give [] instead of null.
    Json feeds = Json::array();
    EachFedSlot(s, [&](int n, const KyuyoSlot& k) {
        feeds.push_back({{"slot", n},
                         {"name", RTrimCtl(k.Name)},
                         {"amount", Single(k.Value[Amount])},
                         {"amount_text", KyuyoAmountText(s, n)},
                         {"pack_size", Single(s.CostTable[n].PackSize)},
                         {"pack_price", Single(s.CostTable[n].PackPrice)}});
    });
    out["feeds"] = std::move(feeds);
    return Dump(out);
}

namespace {

// A status without a case of its own is reported as failed, so a new one has to be added here to
// be told apart.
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

// A price in yen per kg, or null for no limit.
Json PriceJson(double v) { return std::isfinite(v) ? Json(v) : Json(); }

// Slot 0 means the feed is not in the design; it is then identified by its library code. A reader
// finds exactly one of the two keys.
Json FeedId(int slot, int code, const std::string& name) {
    Json out = Json::object();
    if (slot) out["slot"] = slot;
    else out["code"] = code;
    out["name"] = name;
    return out;
}

std::string FeedLabel(int slot, int code, const std::string& name) { return WorthFeedLabel(slot, code, VisibleText(name)); }

// What the bounds and prices are worth, under the table.
std::string WorthText(const OptimizeResult& res) {
    // Each heading appears only if its list has entries, so a result without any of them adds
    // nothing to the report.
    std::string out;
    if (!res.Binding.empty()) {
        out += "効いている条件 (その値を 1% 上げたときの費用の増減):\n";
        for (const BindingBound& b : res.Binding)
            out += "  " + BindingText(b) + "\n";
    }
    if (!res.PriceRanges.empty()) {
        out += "同じ飼料の組み合わせのままでいられる価格 (円/kg):\n";
        for (const PriceRange& p : res.PriceRanges)
            out += "  " + FeedLabel(p.Slot, p.Code, p.Name) + ": " + PriceRangeText(p) + "\n";
    }
    if (!res.EntryPrices.empty()) {
        out += "使われていない飼料が入る価格 (円/kg):\n";
        for (const EntryPrice& e : res.EntryPrices)
            out += "  " + FeedLabel(e.Slot, e.Code, e.Name) + ": " + EntryPriceText(e) + "\n";
    }
    return out;
}

// Column 3 of the result table is the sufficiency, the same figures DesignJson gives as suf.
Json Sufficiency(const AppState& s) {
    Json out = Json::object();
    for (int r = 1; r <= kNutrients; ++r) out[Key(r)] = s.ResultTable[r][3];
    return out;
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
    // The list follows the slots fed before the optimisation; the proposed amount is read from the
    // same slot number in the state after it.
    EachFedSlot(before, [&](int n, const KyuyoSlot& k) {
        out += "  " + KyuyoNumberText(n) + " " + PadRight(VisibleText(RTrimCtl(k.Name)), 37) +
               PadLeft(FormatSingle(k.Value[Amount], "#0.000") + "kg", 10) +
               PadLeft(FormatSingle(after.KyuyoTable[n].Value[Amount], "#0.000") + "kg", 10) + "\n";
    });
    // Free slots are taken from the state before, because the picks occupy them afterwards. Pick i
    // belongs to free slot i, so the first pick is shown in the first free slot; the loop stops at
    // the shorter list.
    const std::vector<int> free = FreeSlots(before);
    for (size_t i = 0; i < r.Result.Picks.size() && i < free.size(); ++i) {
        const LibraryPick& p = r.Result.Picks[i];
        // A picked feed was not in the design before, so its present amount is a dash and not 0.
        out += "  " + KyuyoNumberText(free[i]) + " " +
               PadRight(VisibleText(p.Name) + " (飼料リスト " + FormatNumber(p.Code, "000") + ")", 37) + PadLeft("-", 10) +
               PadLeft(FormatSingle(after.KyuyoTable[free[i]].Value[Amount], "#0.000") + "kg", 10) + "\n";
    }
    for (int i = 1; i <= kNutrients; ++i)
        out += PadRight(kNutrientTable[i].RowHead, 40) + PadLeft(FormatNumber(before.ResultTable[i][3], "##0.0") + "%", 10) +
               PadLeft(FormatNumber(after.ResultTable[i][3], "##0.0") + "%", 10) + "\n";
    out += PadRight("価格 (円/日)", 40) + PadLeft(FormatSingle(static_cast<float>(before.RatioList[0]), "#####0.0"), 10) +
           PadLeft(FormatSingle(static_cast<float>(after.RatioList[0]), "#####0.0"), 10) + "\n";
    return out + WorthText(r.Result);
}

std::string OptimizeJson(const OptimizeReport& r) {
    const OptimizeResult& res = r.Result;
    Json out;
    out["feasible"] = res.Feasible();
    out["status"] = StatusKey(res.Status);
    out["message"] = res.Message;
    Json slots = Json::array();
    EachFedSlot(r.Before, [&](int n, const KyuyoSlot& k) {
        slots.push_back({{"slot", n},
                         {"name", RTrimCtl(k.Name)},
                         {"current", Single(k.Value[Amount])},
                         {"proposed", Single(r.After.KyuyoTable[n].Value[Amount])}});
    });
    out["slots"] = std::move(slots);
    out["sufficiency_before"] = Sufficiency(r.Before);
    out["sufficiency_after"] = Sufficiency(r.After);
    out["cost_before"] = Single(static_cast<float>(r.Before.RatioList[0]));
    out["cost_after"] = Single(static_cast<float>(r.After.RatioList[0]));
    Json binding = Json::array();
    for (const BindingBound& b : res.Binding)
        binding.push_back({{"bound", b.Bound}, {"nutrient", b.Nutrient}, {"yen_per_percent", b.YenPerPercent}});
    out["binding"] = std::move(binding);
    Json ranges = Json::array();
    for (const PriceRange& p : res.PriceRanges) {
        Json one = FeedId(p.Slot, p.Code, p.Name);
        one["low"] = PriceJson(p.Low);
        one["high"] = PriceJson(p.High);
        ranges.push_back(std::move(one));
    }
    out["price_ranges"] = std::move(ranges);
    Json entries = Json::array();
    for (const EntryPrice& e : res.EntryPrices) {
        Json one = FeedId(e.Slot, e.Code, e.Name);
        // An entry price may be absent; it is then written as null, which keeps the key present
        // for every feed.
        one["price"] = e.Price ? Json(*e.Price) : Json();
        entries.push_back(std::move(one));
    }
    out["entry_prices"] = std::move(entries);
    // The added feeds and search_stopped appear only when the library took part, so a reader can
    // tell an empty list of picks from a run without the library.
    if (r.Library) {
        const std::vector<int> free = FreeSlots(r.Before);
        Json added = Json::array();
        for (size_t i = 0; i < res.Picks.size() && i < free.size(); ++i) {
            const LibraryPick& p = res.Picks[i];
            added.push_back({{"code", p.Code},
                             {"name", p.Name},
                             {"slot", free[i]},
                             {"proposed", Single(r.After.KyuyoTable[free[i]].Value[Amount])},
                             {"price", Single(p.Price)}});
        }
        out["added"] = std::move(added);
        out["search_stopped"] = res.EffortOut;
    }
    out["conflicts"] = res.Conflicts;
    // Ends with a line break, which DesignJson leaves to its caller.
    return Dump(out) + "\n";
}

std::string LibraryCsv(const FoodTable& table) {
    std::string out = "code,name";
    for (int i = 1; i <= kFoodValues; ++i) out += std::string(",") + Key(i);
    out += "\n";
    for (int code = 1; code <= kFoods; ++code) {
        const FoodRecord& f = table[code];
        // A blank name marks an unused code and is skipped, so the codes in the output can have
        // gaps.
        if (TrimBlanks(f.FoodName).empty()) continue;
        out += std::to_string(code) + "," + CsvField(VisibleText(f.FoodName));
        // A missing value leaves the field empty but keeps its comma, so later columns stay in
        // place and unknown remains distinct from 0.
        for (int i = 1; i <= kFoodValues; ++i) out += "," + (f.FoodValue[i] ? ShortestSingle(*f.FoodValue[i]) : "");
        out += "\n";
    }
    return out;
}

std::string LibraryJson(const FoodTable& table) {
    // One feed a line, so that a library reads line by line in a terminal.
    std::string out = "[";
    bool first = true;
    for (int code = 1; code <= kFoods; ++code) {
        const FoodRecord& f = table[code];
        if (TrimBlanks(f.FoodName).empty()) continue;
        Json feed;
        feed["code"] = code;
        feed["name"] = f.FoodName;
        // Missing values become null here, so each feed has the same set of keys.
        for (int i = 1; i <= kFoodValues; ++i) feed[Key(i)] = f.FoodValue[i] ? Single(*f.FoodValue[i]) : Json();
        // The separator goes before each feed except the first, which leaves no trailing comma; a
        // table without names gives [].
        out += (first ? "" : ",\n") + Dump(feed);
        first = false;
    }
    return out + "]\n";
}

} // namespace zkt
