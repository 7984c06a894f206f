// SPDX-License-Identifier: MIT
#include "state/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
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

// The powers of ten a double holds exactly, and as whole numbers up to 10^15.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kWholePowers[] = {1,           10,           100,           1000,           10000,
                                          100000,      1000000,      10000000,      100000000,      1000000000,
                                          10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
                                          1000000000000000};

// The decimal form of up to 15 digits found by one exact-operand multiplication or division
// where that settles it: the scaled value lies within a relative 2^-53 of the true one, so
// where it is farther than that from a half, the nearest whole number is the correctly
// rounded digits, as to_chars gives them. False near a half, when the power of ten guessed
// for the value was not the one its digits need, and for values outside 1e-22..1e22.
bool QuickDecimal(double value, int significant, Decimal& d) {
    const double a = std::fabs(value);
    if (significant < 1 || significant > 15 || !(a >= 1e-22 && a < 1e22)) return false;
    int exp = 0; // a guess at the power of ten of a's first digit, checked below
    if (a >= 1) {
        while (exp < 22 && kExactPowers[exp + 1] <= a) ++exp;
    } else {
        while (exp > -22 && a * kExactPowers[-exp] < 1) --exp;
    }
    const int scale = significant - 1 - exp;
    if (scale < -22 || scale > 22) return false;
    const double scaled = scale >= 0 ? a * kExactPowers[scale] : a / kExactPowers[-scale];
    if (!(scaled < 0x1p53)) return false;
    // Truncation is the floor here, and cheaper; both it and the fraction are exact.
    const double whole = static_cast<double>(static_cast<std::uint64_t>(scaled)), fraction = scaled - whole;
    if (!(std::fabs(fraction - 0.5) > scaled * 0x1p-52)) return false;
    const std::uint64_t n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (n < kWholePowers[significant - 1] || n >= kWholePowers[significant]) return false;
    char buf[24];
    char* end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    while (end > buf + 1 && end[-1] == '0') --end;
    d.digits.assign(buf, end);
    d.exp = exp;
    d.negative = std::signbit(value);
    return true;
}

Decimal ToDecimal(double value, int significant) {
    Decimal d;
    if (value == 0) {
        d.digits = "0";
        return d;
    }
    if (QuickDecimal(value, significant, d)) return d;
    d.negative = std::signbit(value) && value != 0;
    // to_chars gives the same correctly rounded digits as printf's %e, ties to even, at a
    // fraction of its cost. Its form is d[.ddd]e[+-]dd.
    char buf[64];
    const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                    std::chars_format::scientific, significant - 1).ptr;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (IsDigit(*p)) d.digits += *p;
    if (p < end) ++p; // 'e'
    const bool expNegative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    for (; p < end; ++p) d.exp = d.exp * 10 + (*p - '0');
    if (expNegative) d.exp = -d.exp;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits == "0") {
        d.exp = 0;
        d.negative = false;
    }
    return d;
}

// No text of a number is NaN or Inf, which no reader takes back: a value that is not
// finite is written as what it saturates to at its precision.
double Finite(double value, int significant) {
    if (std::isfinite(value)) return value;
    return significant <= 7 ? SaturateSingle(value) : SaturateDouble(value);
}

// The digits without an exponent: a 0 before the point, no trailing zeros.
std::string PlainText(double value, int significant) {
    const Decimal d = ToDecimal(Finite(value, significant), significant);
    const std::string_view digits = d.digits;
    const size_t n = digits.size();
    std::string out;
    out.reserve(n + (d.exp < 0 ? 2 - d.exp : d.exp + 3));
    if (d.negative) out += '-';
    if (d.exp >= 0) {
        const size_t intLen = static_cast<size_t>(d.exp) + 1;
        out += digits.substr(0, intLen);
        if (n < intLen) out.append(intLen - n, '0');
        if (n > intLen) {
            out += '.';
            out += digits.substr(intLen);
        }
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-d.exp - 1), '0');
        out += digits;
    }
    return out;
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

// A display pattern as the places of its parts: the literal text before and after the
// digits stays in the pattern, with its escapes, so that reading one costs no allocation.
struct Pattern {
    std::string_view prefix, suffix; // as written, "\\" escapes included
    int intZeros = 0;   // digits always shown before the point
    int fracZeros = 0;  // decimals always shown
    int fracHashes = 0; // decimals shown when not zero
    bool point = false;
};

Pattern ParsePattern(std::string_view p) {
    Pattern out;
    enum { Prefix, Number, Suffix } part = Prefix;
    size_t numberStart = p.size();
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        const bool numeric = c == '#' || c == '0' || (c == '.' && !out.point);
        if (part != Suffix && numeric) {
            if (part == Prefix) numberStart = i;
            part = Number;
            if (c == '.') out.point = true;
            else if (out.point) (c == '0' ? out.fracZeros : out.fracHashes)++;
            else if (c == '0') out.intZeros++;
            continue;
        }
        if (part == Number) {
            part = Suffix;
            out.suffix = p.substr(i);
            break;
        }
        if (c == '\\' && i + 1 < p.size()) ++i;
    }
    out.prefix = p.substr(0, numberStart);
    return out;
}

// A literal part of a pattern without its escapes: "\\" makes the next character literal.
char* CopyLiteral(char* out, std::string_view literal) {
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) ++i;
        *out++ = literal[i];
    }
    return out;
}

// |value| x 10^decimals rounded half away from zero, as FormatNumber rounds it (on the
// decimal form of `significant` digits), when that can be told without the decimal form:
// the decimal form lies within a relative 5 x 10^-significant of the value, so where the
// scaled value is farther than that from a half, both round to the same whole number.
// False near a half (0.125 to two places, a single-precision 0.05 to one) and for values
// too large for a whole double; the decimal form decides those.
bool QuickScaled(double magnitude, int decimals, int significant, std::uint64_t& scaled) {
    // 5 x 10^-significant and a little more, for 1..17 digits.
    static constexpr double kHalfUnit[] = {0,       5.05e-1,  5.05e-2,  5.05e-3,  5.05e-4,  5.05e-5,
                                           5.05e-6, 5.05e-7,  5.05e-8,  5.05e-9,  5.05e-10, 5.05e-11,
                                           5.05e-12, 5.05e-13, 5.05e-14, 5.05e-15, 5.05e-16, 5.05e-17};
    if (decimals < 0 || decimals > 15 || significant < 1 || significant > 17) return false;
    const double s = magnitude * kExactPowers[decimals];
    if (!(s < 0x1p52)) return false;
    // Truncation is the floor of a positive value; it and the fraction are exact below 2^52.
    const double whole = static_cast<double>(static_cast<std::uint64_t>(s)), fraction = s - whole;
    // The decimal form's error, with room for the one rounding of the product.
    const double margin = s * (kHalfUnit[significant] + 4e-16);
    if (!(std::fabs(fraction - 0.5) > margin)) return false;
    scaled = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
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
    // Out of range leaves the value at 0, the value of a text without a number.
    const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
    return r.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

std::optional<float> SingleOf(double x) {
    const float f = static_cast<float>(x);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

float SaturateSingle(double x) {
    if (std::isnan(x)) return 0.0f;
    constexpr double max = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(x, -max, max));
}

double SaturateDouble(double x) {
    if (std::isnan(x)) return 0.0;
    constexpr double max = std::numeric_limits<double>::max();
    return std::clamp(x, -max, max);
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
    // The digits are gathered on the way: a value of at most 15 significant digits and a
    // power of ten up to 22 is computed exactly rounded by one multiplication or division
    // (both operands exact), which is what a feed file is made of and far faster.
    size_t i = 0, mantissaDigits = 0;
    std::uint64_t mantissa = 0;
    int significant = 0; // digits from the first non-zero one
    int scale = 0;       // the power of ten that the digits are multiplied by
    auto take = [&](char c) {
        ++mantissaDigits;
        if (significant > 0 || c != '0') ++significant;
        if (significant <= 15) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    };
    while (i < s.size() && IsDigit(s[i])) take(s[i++]);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) take(s[i++]), --scale;
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        const size_t expStart = j;
        int exponent = 0;
        for (; j < s.size() && IsDigit(s[j]); ++j)
            if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
        if (j == expStart) return std::nullopt;
        scale += expNegative ? -exponent : exponent;
        i = j;
    }
    if (i != s.size()) return std::nullopt;
    double value = 0;
    if (significant == 0) {
        value = 0;
    } else if (significant <= 15 && scale >= -22 && scale <= 22) {
        const double m = static_cast<double>(mantissa);
        value = scale >= 0 ? m * kExactPowers[scale] : m / kExactPowers[-scale];
    } else {
        std::string number = "0" + std::string(s); // "0.5" for ".5"
        const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
        // Out of range either way: beyond the largest double is no number we can hold,
        // below the smallest it is 0.
        if (r.ec == std::errc::result_out_of_range) {
            if (scale + significant > 0) return std::nullopt;
            value = 0.0;
        }
        if (!std::isfinite(value)) return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<int> WholeNumberOfText(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    if (b == text.size()) return std::nullopt;
    const auto v = ParseFileNumber(text);
    if (!v) return std::nullopt;
    const double r = RoundHalfEven(*v);
    if (!(r >= INT16_MIN && r <= INT16_MAX)) return std::nullopt;
    return static_cast<int>(r);
}

// rint rounds in the current mode (to nearest, ties to even) like nearbyint, without the
// cost of saving the floating-point environment.
double RoundHalfEven(double x) { return std::rint(x); }

int16_t Whole16(double x) {
    const double r = RoundHalfEven(x);
    return r >= INT16_MIN && r <= INT16_MAX ? static_cast<int16_t>(r) : 0;
}

std::string FormatNumber(double value, std::string_view pattern, int significant) {
    const Pattern p = ParsePattern(pattern);
    const int decimals = p.fracZeros + p.fracHashes;
    value = Finite(value, significant);
    // The digits before the point without leading zeros, the decimals, and whether all are 0.
    std::string_view intPart, fracPart;
    bool zero = false, negative = false;
    char intBuf[24], fracBuf[24];
    std::string slow;
    std::uint64_t scaled = 0;
    if (QuickScaled(std::fabs(value), decimals, significant, scaled)) {
        const std::uint64_t unit = kWholePowers[decimals];
        std::uint64_t whole = scaled / unit, fraction = scaled % unit;
        char* b = std::end(intBuf);
        for (; whole != 0; whole /= 10) *--b = static_cast<char>('0' + whole % 10);
        intPart = std::string_view(b, static_cast<size_t>(std::end(intBuf) - b));
        for (int i = decimals - 1; i >= 0; --i, fraction /= 10) fracBuf[i] = static_cast<char>('0' + fraction % 10);
        fracPart = std::string_view(fracBuf, static_cast<size_t>(decimals));
        zero = scaled == 0;
        negative = value < 0;
    } else {
        const Decimal d = ToDecimal(value, significant);
        slow = ScaledDigits(d, decimals);
        if (static_cast<int>(slow.size()) < decimals) slow.insert(0, decimals - slow.size(), '0');
        const std::string_view n = slow;
        intPart = n.substr(0, n.size() - decimals);
        fracPart = n.substr(n.size() - decimals);
        zero = n.find_first_not_of('0') == std::string_view::npos;
        const size_t lead = intPart.find_first_not_of('0');
        intPart = lead == std::string_view::npos ? std::string_view() : intPart.substr(lead);
        negative = d.negative;
    }
    while (static_cast<int>(fracPart.size()) > p.fracZeros && fracPart.back() == '0') fracPart.remove_suffix(1);
    const size_t intZeros = static_cast<size_t>(p.intZeros) > intPart.size() ? p.intZeros - intPart.size() : 0;

    // Written in place: the literals lose their escapes, so the text is at most this long.
    const size_t bound = p.prefix.size() + 1 + intZeros + intPart.size() + 1 + fracPart.size() + p.suffix.size();
    char local[128];
    std::string large;
    if (bound > sizeof local) large.resize(bound);
    char* const begin = bound > sizeof local ? large.data() : local;
    char* o = CopyLiteral(begin, p.prefix);
    if (negative && !zero) *o++ = '-';
    o = std::fill_n(o, intZeros, '0');
    o = std::copy(intPart.begin(), intPart.end(), o);
    if (p.point) {
        *o++ = '.';
        o = std::copy(fracPart.begin(), fracPart.end(), o);
    }
    o = CopyLiteral(o, p.suffix);
    return std::string(begin, o);
}

std::string PlainDouble(double value) { return PlainText(value, 15); }
std::string PlainSingle(float value) { return PlainText(value, 7); }

std::string FileNumber(double value, int significant) {
    const Decimal d = ToDecimal(Finite(value, significant), significant);
    const int n = static_cast<int>(d.digits.size());
    // Built in one buffer: the feed file writes 3,600 of these.
    char out[64];
    char* o = out;
    if (d.negative) *o++ = '-';
    if (d.exp <= -5 || d.exp >= significant) {
        *o++ = d.digits[0];
        if (n > 1) {
            *o++ = '.';
            for (int i = 1; i < n; ++i) *o++ = d.digits[i];
        }
        o += std::snprintf(o, out + sizeof out - o, "E%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
    } else if (d.exp >= 0) {
        for (int i = 0; i <= d.exp; ++i) *o++ = i < n ? d.digits[i] : '0';
        if (n > d.exp + 1) {
            *o++ = '.';
            for (int i = d.exp + 1; i < n; ++i) *o++ = d.digits[i];
        }
    } else {
        *o++ = '.';
        for (int i = -1; i > d.exp; --i) *o++ = '0';
        for (int i = 0; i < n; ++i) *o++ = d.digits[i];
    }
    return std::string(out, o);
}

std::string PlainFileSingle(float value) {
    std::string text = PlainText(value, 7);
    const size_t zero = text[0] == '-' ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
    return text;
}

std::string PrintNumber(double value, int significant) {
    const std::string text = FileNumber(std::fabs(value), significant);
    return (value < 0 ? "-" : " ") + text + " ";
}

} // namespace zkt
