// SPDX-License-Identifier: MIT
#include "state/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zkt {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A finite value as significant digits and a decimal exponent: |value| = d.ddd x 10^exp.
struct Decimal {
    bool negative = false;
    std::string digits; // no trailing zeros, "0" for zero
    int exp = 0;
};

Decimal ToDecimal(double value, int significant) {
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
    std::string_view s(buf);
    const auto e = s.find('e');
    for (char c : s.substr(0, e))
        if (IsDigit(c)) d.digits += c;
    d.exp = std::atoi(buf + e + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits == "0") {
        d.exp = 0;
        d.negative = false;
    }
    return d;
}

// Integer and fraction digits of a decimal without an exponent.
void SplitPlain(const Decimal& d, std::string& intPart, std::string& fracPart) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exp >= 0) {
        const int intLen = d.exp + 1;
        intPart = d.digits.substr(0, std::min(n, intLen));
        if (n < intLen) intPart.append(intLen - n, '0');
        fracPart = n > intLen ? d.digits.substr(intLen) : "";
    } else {
        intPart = "0";
        fracPart = std::string(-d.exp - 1, '0') + d.digits;
    }
}

std::string NonFinite(double value) {
    return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
}

std::string PlainText(double value, int significant) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Decimal d = ToDecimal(value, significant);
    std::string i, f;
    SplitPlain(d, i, f);
    return (d.negative ? "-" : "") + i + (f.empty() ? "" : "." + f);
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |value| x 10^decimals rounded half away from zero, as decimal digits.
std::string ScaledDigits(const Decimal& d, int decimals) {
    const int keep = d.exp + 1 + decimals;
    if (keep < 0) return "0";
    if (keep == 0) return d.digits[0] >= '5' ? "1" : "0";
    const int n = static_cast<int>(d.digits.size());
    std::string out = d.digits.substr(0, std::min(n, keep));
    if (n < keep) out.append(keep - n, '0');
    if (n > keep && d.digits[keep] >= '5') Increment(out);
    return out;
}

struct Pattern {
    std::string prefix, suffix;
    int intZeros = 0;   // digits always shown before the point
    int fracZeros = 0;  // decimals always shown
    int fracHashes = 0; // decimals shown when not zero
    bool point = false;
};

Pattern ParsePattern(std::string_view p) {
    Pattern out;
    enum { Prefix, Number, Suffix } part = Prefix;
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        const bool numeric = c == '#' || c == '0' || (c == '.' && !out.point);
        if (part != Suffix && numeric) {
            part = Number;
            if (c == '.') out.point = true;
            else if (out.point) (c == '0' ? out.fracZeros : out.fracHashes)++;
            else if (c == '0') out.intZeros++;
            continue;
        }
        if (part == Number) part = Suffix;
        std::string& literal = part == Prefix ? out.prefix : out.suffix;
        if (c == '\\' && i + 1 < p.size()) literal += p[++i];
        else literal += c;
    }
    return out;
}

} // namespace

double NumericValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    bool point = false, digits = false;
    number += '0'; // so that ".5" parses
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) digits = true;
        else if (c == '.' && !point) point = true;
        else break;
        number += c;
    }
    if (!digits) return 0;
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

std::optional<double> ParseFileNumber(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    if (b == e) return 0.0;
    std::string_view s = text.substr(b, e - b);
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Only digits, one point and an exponent; from_chars alone would take "inf" and "nan".
    size_t i = 0, mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t expStart = j;
        while (j < s.size() && IsDigit(s[j])) ++j;
        if (j == expStart) return std::nullopt;
        i = j;
    }
    if (i != s.size()) return std::nullopt;
    std::string number = "0" + std::string(s); // "0.5" for ".5"
    double value = 0;
    const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
    if (r.ec == std::errc::result_out_of_range) value = HUGE_VAL;
    return negative ? -value : value;
}

std::optional<int> WholeNumberOfText(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    if (b == text.size()) return std::nullopt;
    const auto v = ParseFileNumber(text);
    if (!v) return std::nullopt;
    const double r = RoundHalfEven(*v);
    if (!(r >= -32768 && r <= 32767)) return std::nullopt;
    return static_cast<int>(r);
}

// rint rounds in the current mode (to nearest, ties to even) like nearbyint, without the
// cost of saving the floating-point environment.
double RoundHalfEven(double x) { return std::rint(x); }

std::string FormatNumber(double value, std::string_view pattern, int significant) {
    const Pattern p = ParsePattern(pattern);
    if (!std::isfinite(value)) return p.prefix + NonFinite(value) + p.suffix;
    const Decimal d = ToDecimal(value, significant);
    const int decimals = p.fracZeros + p.fracHashes;
    std::string n = ScaledDigits(d, decimals);
    if (static_cast<int>(n.size()) < decimals) n.insert(0, decimals - n.size(), '0');
    std::string intPart = n.substr(0, n.size() - decimals);
    std::string fracPart = n.substr(n.size() - decimals);
    const bool zero = n.find_first_not_of('0') == std::string::npos;
    const size_t lead = intPart.find_first_not_of('0');
    intPart = lead == std::string::npos ? "" : intPart.substr(lead);
    if (static_cast<int>(intPart.size()) < p.intZeros)
        intPart.insert(0, p.intZeros - intPart.size(), '0');
    while (static_cast<int>(fracPart.size()) > p.fracZeros && fracPart.back() == '0')
        fracPart.pop_back();
    std::string out = p.prefix;
    if (d.negative && !zero) out += '-';
    out += intPart;
    if (p.point) out += "." + fracPart;
    return out + p.suffix;
}

std::string PlainDouble(double value) { return PlainText(value, 15); }
std::string PlainSingle(float value) { return PlainText(value, 7); }

std::string FileNumber(double value, int significant) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Decimal d = ToDecimal(value, significant);
    const std::string sign = d.negative ? "-" : "";
    if (d.exp <= -5 || d.exp >= significant) {
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
        const std::string rest = d.digits.substr(1);
        return sign + d.digits.substr(0, 1) + (rest.empty() ? "" : "." + rest) + exp;
    }
    std::string i, f;
    SplitPlain(d, i, f);
    if (f.empty()) return sign + i;
    return sign + (i == "0" ? "" : i) + "." + f;
}

std::string PrintNumber(double value, int significant) {
    const std::string text = FileNumber(std::fabs(value), significant);
    return (value < 0 ? "-" : " ") + text + " ";
}

} // namespace zkt
