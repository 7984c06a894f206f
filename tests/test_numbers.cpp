// SPDX-License-Identifier: MIT
#include "state/Numbers.h"
#include "state/Text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace zkt;

// The texts of numbers before they were computed without to_chars where it cannot matter:
// kept as the oracle that the program's texts must agree with to the character.
namespace oracle {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first digit stands before the point, so the value is d.ddd x 10^exp: 480.25 is "48025" with
// exp 2, and 0.05 is "5" with exp -2.
struct Decimal {
    bool negative = false;
    std::string digits; // no trailing zeros, "0" for zero
    int exp = 0;
};

// The value must be finite, because to_chars writes "inf" or "nan" without a single digit; the
// callers pass it through Finite first. At three digits 0.000125 is written as 1.25e-04 and
// becomes "125" with exp -4.
Decimal ToDecimal(double value, int significant) {
    Decimal d;
    // signbit is also set for -0.0, and the second test keeps zero from carrying a minus.
    d.negative = std::signbit(value) && value != 0;
    // to_chars gives the same correctly rounded digits as printf's %e, ties to even, at a
    // fraction of its cost. Its form is d[.ddd]e[+-]dd.
    char buf[64];
    // One digit stands before the point, hence significant - 1 after it. At 17 digits the longest
    // text, with an exponent such as e-324, takes 23 characters, and fabs leaves the sign out of
    // it.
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
    // The precision tells the type: seven digits or fewer mean a single. Only NaN and the
    // infinities get here, so 1e39 at seven digits is written as it is, though no single holds it.
    return significant <= 7 ? SaturateSingle(value) : SaturateDouble(value);
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    // The carry runs from the last digit to the left and stops at the first digit that is not 9:
    // "199" becomes "200".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Only a string of nines gets this far. "99" is "00" by now and becomes "100", one digit
    // longer than it was.
    digits.insert(digits.begin(), '1');
}

// |value| x 10^decimals rounded half away from zero, as decimal digits.
std::string ScaledDigits(const Decimal& d, int decimals) {
    // How many of the digits stay in front of the cut. 2.675 with two decimals keeps 3: "267" is
    // left, the next digit is 5, and the result is "268". The decimal digits decide here, not the
    // binary value, which lies just under 2.675.
    const int keep = d.exp + 1 + decimals;
    // The first digit lies at least one place beyond the cut, so the value is under a tenth of the
    // last place and cannot round up: 0.001 with one decimal.
    if (keep < 0) return "0";
    // The first digit is the one just behind the cut and decides alone: with one decimal 0.05
    // gives "1", which is 0.1, and 0.04 gives "0".
    if (keep == 0) return d.digits[0] >= '5' ? "1" : "0";
    const int n = static_cast<int>(d.digits.size());
    std::string out = d.digits.substr(0, std::min(n, keep));
    // Places the digits do not reach are zeros: 2.5 with three decimals is "25" and becomes
    // "2500".
    if (n < keep) out.append(keep - n, '0');
    // Looking at the first dropped digit alone is enough to round half away from zero, as the sign
    // is kept apart. 9.96 with one decimal goes from "99" to "100"; the caller splits from the
    // right, so the carry lands in the integer part.
    if (n > keep && d.digits[keep] >= '5') Increment(out);
    return out;
}

// A pattern taken apart: "###0.0 g " has one integer zero, one fixed decimal and the suffix " g ".
// A '#' before the point leaves no trace here, since integer digits are shown in full anyway.
struct Pattern {
    std::string prefix, suffix;
    int intZeros = 0;   // digits always shown before the point
    int fracZeros = 0;  // decimals always shown
    int fracHashes = 0; // decimals shown when not zero
    bool point = false;
};

// Reads the pattern once from left to right, and the part only moves forward. Once literal text
// has followed the number, later '#', '0' and '.' are text too: "##,##0.0" has the suffix
// ",##0.0".
Pattern ParsePattern(std::string_view p) {
    Pattern out;
    enum { Prefix, Number, Suffix } part = Prefix;
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        // A second point no longer belongs to the number and ends it, so "0.0.0" has one decimal
        // and the suffix ".0".
        const bool numeric = c == '#' || c == '0' || (c == '.' && !out.point);
        if (part != Suffix && numeric) {
            part = Number;
            // Behind the point zeros and hashes are only counted, and their order is lost:
            // "#0.0#0" has two fixed decimals and one optional one.
            if (c == '.') out.point = true;
            else if (out.point) (c == '0' ? out.fracZeros : out.fracHashes)++;
            else if (c == '0') out.intZeros++;
            continue;
        }
        if (part == Number) part = Suffix;
        std::string& literal = part == Prefix ? out.prefix : out.suffix;
        // A backslash makes the next character text. In the prefix this keeps a '#' or '0' from
        // starting the number, so "\#0.0" has the prefix "#". As the last character of the pattern
        // it stands for itself.
        if (c == '\\' && i + 1 < p.size()) literal += p[++i];
        else literal += c;
    }
    return out;
}

// Rounds to all the decimals the pattern can show, as one run of digits, then splits that run and
// drops what need not be shown. 2.25 with "0.0##" is "2250", split into "2" and "250", and ends as
// "2.25".
std::string FormatNumber(double value, std::string_view pattern, int significant) {
    const Pattern p = ParsePattern(pattern);
    const Decimal d = ToDecimal(Finite(value, significant), significant);
    const int decimals = p.fracZeros + p.fracHashes;
    std::string n = ScaledDigits(d, decimals);
    // The split below needs at least as many digits as decimals, or the unsigned subtraction would
    // wrap. 0.05 with "#0.00" comes as "5" and is filled to "05".
    if (static_cast<int>(n.size()) < decimals) n.insert(0, decimals - n.size(), '0');
    std::string intPart = n.substr(0, n.size() - decimals);
    std::string fracPart = n.substr(n.size() - decimals);
    // Judged on the rounded digits and not on the value, so that -0.001 with "#0.00" is written
    // without a minus.
    const bool zero = n.find_first_not_of('0') == std::string::npos;
    const size_t lead = intPart.find_first_not_of('0');
    // All leading zeros go first and the pattern's own are put back after it. With no '0' before
    // the point nothing returns, so 0 with "###" is an empty text.
    intPart = lead == std::string::npos ? "" : intPart.substr(lead);
    if (static_cast<int>(intPart.size()) < p.intZeros)
        intPart.insert(0, p.intZeros - intPart.size(), '0');
    // Only the optional decimals may disappear, from the right, and the loop stops at the first
    // digit that is not zero.
    while (static_cast<int>(fracPart.size()) > p.fracZeros && fracPart.back() == '0')
        fracPart.pop_back();
    std::string out = p.prefix;
    // The minus stands between the prefix and the digits: -1.5 with "$#0.00" is "$-1.50".
    if (d.negative && !zero) out += '-';
    out += intPart;
    // The point stays even when no decimal is left behind it: 3 with "0.#" is "3.".
    if (p.point) out += "." + fracPart;
    return out + p.suffix;
}


// Integer and fraction digits of a decimal without an exponent.
void SplitPlain(const Decimal& d, std::string& intPart, std::string& fracPart) {
    // For 480.25 exp is 2, so three digits form the integer part "480" and "25" is the fraction.
    // For 1e20 the single digit is filled up with twenty zeros.
    const int n = static_cast<int>(d.digits.size());
    if (d.exp >= 0) {
        const int intLen = d.exp + 1;
        intPart = d.digits.substr(0, std::min(n, intLen));
        if (n < intLen) intPart.append(intLen - n, '0');
        fracPart = n > intLen ? d.digits.substr(intLen) : "";
    } else {
        intPart = "0";
        // The zeros between the point and the first digit: 0.00001 has exp -5, so four of them
        // stand before the 1.
        fracPart = std::string(-d.exp - 1, '0') + d.digits;
    }
}

// Writes out every place and never uses an exponent, so the text can be long: the largest double
// takes 309 digits.
std::string PlainText(double value, int significant) {
    value = Finite(value, significant);
    const Decimal d = ToDecimal(value, significant);
    std::string i, f;
    SplitPlain(d, i, f);
    return (d.negative ? "-" : "") + i + (f.empty() ? "" : "." + f);
}

// Switches to the exponent form by the size of the rounded value. At seven digits 0.0001 is
// ".0001" but 0.00001 is "1E-05", and 1234567 stays plain while 12345678 becomes "1.234568E+07".
// Zero has exp 0 and is written "0", not as a bare point.
std::string FileNumber(double value, int significant) {
    const Decimal d = ToDecimal(Finite(value, significant), significant);
    const int n = static_cast<int>(d.digits.size());
    // Built in one buffer: the feed file writes 3,600 of these.
    char out[64];
    // A fixed buffer is enough because the plain form is limited to exponents from -4 to
    // significant - 1; anything larger or smaller takes the short exponent form.
    char* o = out;
    if (d.negative) *o++ = '-';
    if (d.exp <= -5 || d.exp >= significant) {
        *o++ = d.digits[0];
        if (n > 1) {
            *o++ = '.';
            for (int i = 1; i < n; ++i) *o++ = d.digits[i];
        }
        // The exponent has at least two digits and may have three, as in E+300. The count snprintf
        // returns leaves out the terminating null, so o ends right behind the text.
        o += std::snprintf(o, out + sizeof out - o, "E%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
    } else if (d.exp >= 0) {
        // When the digits run out before the point is reached, zeros follow: 500 is "5" with exp
        // 2.
        for (int i = 0; i <= d.exp; ++i) *o++ = i < n ? d.digits[i] : '0';
        if (n > d.exp + 1) {
            *o++ = '.';
            for (int i = d.exp + 1; i < n; ++i) *o++ = d.digits[i];
        }
    } else {
        *o++ = '.';
        // One zero for each place between the point and the first digit: three for 0.0001, whose
        // exp is -4.
        for (int i = -1; i > d.exp; --i) *o++ = '0';
        for (int i = 0; i < n; ++i) *o++ = d.digits[i];
    }
    return std::string(out, o);
}

std::string PlainFileSingle(float value) {
    std::string text = PlainText(value, 7);
    // Skips the minus, so that "-0.5" loses its zero as "0.5" does. The text "0" has no point
    // behind it and is left whole.
    const size_t zero = text[0] == '-' ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
    return text;
}

} // namespace oracle

// Reading stops at the first character that does not fit, and what came before counts. Exponents
// are not read, so "1e5" is 1. A blank after the sign ends the number before it has a digit, so "-
// 5" is 0.
TEST(NumericValue, LeadingNumberOfText) {
    const struct { const char* text; double value; } cases[] = {
        {"480", 480},      {" 480", 480},     {"480kg", 480},   {"", 0},
        {"kg", 0},         {".", 0},          {"1.2.3", 1.2},   {"-3.5", -3.5},
        {"+2", 2},         {".5", 0.5},       {"  -.5x", -0.5}, {"1e5", 1},
        {"- 5", 0},        {"12 34", 12},     {"\t7", 7},       {"-", 0},
        {"0.6", 0.6},      {"000123", 123},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

// Blanks around the number are allowed and other text is not. Fractions are rounded with halves to
// even, so 1.5 is 2 but 0.5 is 0. "99999" has no result either, although the whole text is a
// number.
TEST(WholeNumberOfText, WholeTextMustBeANumber) {
    const struct { const char* text; std::optional<int> value; } cases[] = {
        {"1", 1},  {" 1 ", 1},  {"0", 0},  {"1.5", 2},  {"0.5", 0},  {"-2", -2},
        {"abc", std::nullopt}, {"1x", std::nullopt}, {"", std::nullopt},
        {"99999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumberOfText(c.text), c.value) << '"' << c.text << '"';
}

// This differs from FormatNumber, which takes a shown tie away from zero. The halves used here are
// exact in binary, so they are true ties.
TEST(RoundHalfEven, HalvesGoToEven) {
    const struct { double in, out; } cases[] = {
        {76.5, 76}, {77.5, 78}, {2.5, 2}, {3.5, 4}, {0.49, 0}, {0.51, 1}, {-1.5, -2}, {-2.5, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// These texts are written by hand and so check the rules without the oracle, which could share a
// mistake with the program.
TEST(FormatNumber, Patterns) {
    const struct { double value; const char* pattern; const char* text; } cases[] = {
        {6.5593, "#0.00kg", "6.56kg"},
        {0, "#0.00kg", "0.00kg"},
        {1008.74, "###0.0 g ", "1008.7 g "},
        {522.74, "###0.0 g ", "522.7 g "},
        {0, "###0.0 g ", "0.0 g "},
        {14.1585, "#0.00Mcal", "14.16Mcal"},
        {105.498, "##0.0", "105.5"},
        {1234.5, "##0.0", "1234.5"}, // digits before the point are never cut
        {0, "##0.0", "0.0"},
        {6, "#0.0#", "6.0"},
        {2.25, "#0.0#", "2.25"},
        {1.126, "#0.0#", "1.13"},
        {3, "0.0##", "3.0"},
        {2.25, "0.0##", "2.25"},
        {1.23456, "0.0##", "1.235"},
        {4.8, "00.0", "04.8"},
        {17.4, "00.0", "17.4"},
        {123.4, "00.0", "123.4"},
        {0, "00.0", "00.0"},
        {88, "##0.0#", "88.0"},
        {3.62, "##0.0#", "3.62"},
        {88.5, " ##0.0#", " 88.5"},
        {0.36, " ##0.0#", " 0.36"},
        {2100, " ##0.0#", " 2100.0"},
        {280, "#####0.0", "280.0"},
        {1234567.84, "#####0.0", "1234567.8"},
        {9.5, "00.00", "09.50"},
        {7, "000", "007"},
        {300, "000", "300"},
        {1234, "000", "1234"},
        {60, "###", "60"},
        {0, "###", ""},
        {9.5, "#0.00 ", "9.50 "},
        {0.352, "#0.00( \\0.2- \\0.6)", "0.35( 0.2- 0.6)"},
        {17.4, "#0.00( 9.2-12.8)", "17.40( 9.2-12.8)"},
        {0.84, "#0.00(    -    )", "0.84(    -    )"},
        {-1.5, "#0.00", "-1.50"},
        {-0.001, "#0.00", "0.00"}, // no minus on a value that shows as zero
        {0.125, "#0.00", "0.13"},  // a shown tie goes away from zero
        {0.995, "#0.00", "1.00"},  // carry into the integer digits
        {99.96, "##0.0", "100.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " with " << c.pattern;
}

TEST(FormatNumber, SingleRoundsItsOwnDecimalForm) {
    // 2.125f is exact; 1.005f is 1.00499999... in binary but was typed as 1.005.
    EXPECT_EQ(FormatSingle(2.125f, "#0.0#"), "2.13");
    // At seven digits the value is 1.005 again, a tie at the second decimal, and goes up. At
    // fifteen digits it would be 1.00499999523163 and give "1.0".
    EXPECT_EQ(FormatSingle(1.005f, "#0.0#"), "1.01");
    EXPECT_EQ(FormatSingle(0.6f, "#0.0#"), "0.6");
}

// Every pattern the program uses, and some that only the rules allow.
const char* const kPatternsInUse[] = {
    "###",      "######0.0", "#####0.0", "####0.0", "###0.0 g ", "###0.00", "##0.0",    "##0.0 g ", "##0.0#",
    " ##0.0#",  "##0.00",    "#0.0",     "#0.0#",   "#0.00 ",    "#0.00",   "#0.000",   "#0.00kg",  "#0.00Mcal",
    "0.0",      "0.0##",     "0.00",     "0",       "00",        "00.0",    "00.00",    "000",
};
// Among these are escapes at either end, a second point, a comma inside the number, text alone,
// more decimals than a double has digits, and characters of several bytes, which must come through
// whole.
const char* const kPatternsAllowed[] = {
    "",          "kg",          "#",         ".",            "#.##",    "0.#",       "0.000000", "#0.0000000000",
    "\\#0.0",    "#0.0\\",      "a\\0b#.0c", "#0.00( \\0.2- \\0.6)", "0.0.0",   "#0.0#0",    "\\",        "x\\",
    "##,##0.0",  "0.0000000000000000000", "$#0.00 円", "0.00000000000000",
};

// Values at the edges of the rounding: halves at each place, decimal fractions that
// binary holds just under or just over (0.05, 0.15, 2.675, 1.005), single-precision values
// whose decimal form is the tie, signs, zeros, the very large and small, and what is not
// finite (written as the largest value of its precision or 0).
std::vector<double> AwkwardValues() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,   -0.0,    0.5,     1.5,    2.5,   0.05,   0.15,   0.25,   0.35,    0.45,
                             0.125, 0.375,   2.675,   1.005,  1.115, 0.995,  9.995,  99.95,  99.96,   999.95,
                             1e-7,  -1e-7,   5e-324,  1e-300, 1e15,  1e16,   4.5e15, 1e20,   1e300,   1.7e308,
                             -2.5,  -0.05,   -0.005,  -0.001, 0.049999999999999996, 0.050000000000000003,
                             123456789012345.6, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1234567.85, inf, -inf,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
    // Widened to double, 0.05f is 0.0500000007450581 at fifteen digits and no tie; at seven digits
    // it is 0.05 and a tie at one decimal.
    for (float f : {0.05f, 0.15f, 0.25f, 0.35f, 2.675f, 1.005f, 0.6f, 12.345f, 16777216.0f, 3.4e38f, 1e-7f})
        v.push_back(f);
    for (double scale : {1.0, 10.0, 100.0, 1000.0, 1e4, 1e5})
        for (int k = 0; k < 40; ++k) {
            v.push_back((k + 0.5) / scale);
            v.push_back(-(k + 0.5) / scale);
            // The neighbours on both sides of the half. At 15 digits 0.49999999999999994 reads as
            // 0.5 again and rounds up, while at 17 digits it stays below the half and rounds down.
            // The 1e9 only gives the direction.
            v.push_back(std::nextafter((k + 0.5) / scale, 0.0));
            v.push_back(std::nextafter((k + 0.5) / scale, 1e9));
            v.push_back(static_cast<float>((k + 0.5) / scale));
        }
    return v;
}

TEST(FormatNumber, AwkwardValuesAsTheDecimalFormRoundsThem) {
    std::vector<std::string_view> patterns(std::begin(kPatternsInUse), std::end(kPatternsInUse));
    patterns.insert(patterns.end(), std::begin(kPatternsAllowed), std::end(kPatternsAllowed));
    // Every mismatch is counted but only the first nine are printed; the check after the loops
    // fails for any number of them.
    int wrong = 0;
    for (double v : AwkwardValues())
        for (std::string_view pattern : patterns)
            for (int significant : {15, 7, 1, 3, 16, 17}) {
                // The value is rounded twice, first to the significant digits and then to the
                // pattern's decimals: 2.675 at one digit is 3, so "#0.00" shows "3.00". Seven
                // digits or fewer also choose the single-precision limits for what is not finite.
                const std::string expected = oracle::FormatNumber(v, pattern, significant);
                if (FormatNumber(v, pattern, significant) != expected && ++wrong < 10)
                    ADD_FAILURE() << v << " with " << pattern << " at " << significant << ": " << expected;
            }
    EXPECT_EQ(wrong, 0);
}

// Random values of every magnitude the results take, and near-halves, through every
// pattern in use, in double and in single precision.
TEST(FormatNumber, RandomValuesAsTheDecimalFormRoundsThem) {
    // The fixed seed gives the same values in each run with the same library, so a failure can be
    // repeated.
    std::mt19937_64 rng(20261221);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> exponent(-8, 16);
    int wrong = 0;
    for (int i = 0; i < 15000; ++i) {
        double v = unit(rng) * std::pow(10.0, exponent(rng));
        if (i % 4 == 1) v = std::round(v * 1000) / 1000 + 0.0005; // near a half at three places
        if (i % 4 == 2) v = std::round(v * 100) / 100;            // a decimal of two places
        if (i % 3 == 0) v = -v;
        // Drawn on each pass, used or not, so the values that follow do not depend on how often
        // the bits are needed.
        const std::uint64_t bits = rng();
        // Random bits can also form a NaN, an infinity or a subnormal number. memcpy is the
        // defined way to turn them into a double.
        if (i % 97 == 0) std::memcpy(&v, &bits, sizeof v); // any double at all
        const float f = static_cast<float>(v);
        for (std::string_view pattern : kPatternsInUse) {
            const std::string expected = oracle::FormatNumber(v, pattern, 15);
            if (FormatNumber(v, pattern) != expected && ++wrong < 10)
                ADD_FAILURE() << std::hexfloat << v << " with " << pattern << ": " << expected;
            // The single is widened without loss, and the seven digits make its short decimal form
            // count.
            const std::string expectedSingle = oracle::FormatNumber(f, pattern, 7);
            if (FormatSingle(f, pattern) != expectedSingle && ++wrong < 10)
                ADD_FAILURE() << std::hexfloat << f << "f with " << pattern << ": " << expectedSingle;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The plain and file forms round to 15 or 7 digits, ties to even on the binary value:
// values at the powers of ten, exact ties at the last digit, and everything above.
TEST(NumberTexts, AsTheDecimalFormOfToCharsWritesThem) {
    std::vector<double> values = AwkwardValues();
    for (int k = -22; k <= 22; ++k) {
        const double p = std::pow(10.0, k);
        // Just below a power of ten, rounding can add a digit and change the form. The double
        // under 1e15 is 999999999999999.875; at 15 digits it must become "1E+15".
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.99999999999999994,
                         p * 9.9999999999999995, p * 9.9999995, static_cast<double>(static_cast<float>(p)),
                         static_cast<double>(std::nextafter(static_cast<float>(p), 0.0f))})
            values.push_back(v);
    }
    // At 15 digits 100000000000000.5 goes down to 100000000000000, and at seven 1234567.5 goes up
    // to 1234568, each to the even digit. The small ones are ties at one digit: 2.5 becomes 2.
    for (double tie : {100000000000000.5, 123456789012345.5, 99999999999999.25, 1234567.5, 8388609.0, 9999999.5,
                       0.5, 2.5, 16777215.0})
        values.push_back(tie);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    // The range passes both limits between the plain and the exponent form at every precision
    // checked.
    std::uniform_int_distribution<int> exponent(-25, 25);
    for (int i = 0; i < 20000; ++i) {
        double v = unit(rng) * std::pow(10.0, exponent(rng));
        if (i % 3 == 1) v = std::round(v * 1e6) / 1e6;
        if (i % 2 == 0) v = -v;
        if (i % 50 == 0) {
            const std::uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
        }
        values.push_back(v);
    }
    int wrong = 0;
    // Failures print the value in hexadecimal, which gives the exact double where a decimal text
    // could hide the last bits.
    const auto check = [&wrong](const std::string& got, const std::string& expected, const char* what, double v) {
        if (got != expected && ++wrong < 10) ADD_FAILURE() << what << " " << std::hexfloat << v << ": " << expected;
    };
    for (double v : values) {
        const float f = static_cast<float>(v);
        check(PlainDouble(v), oracle::PlainText(v, 15), "PlainDouble", v);
        check(PlainSingle(f), oracle::PlainText(f, 7), "PlainSingle", f);
        check(PlainFileSingle(f), oracle::PlainFileSingle(f), "PlainFileSingle", f);
        for (int significant : {1, 3, 7, 15, 16, 17})
            check(FileNumber(v, significant), oracle::FileNumber(v, significant), "FileNumber", v);
        check(FileSingle(f), oracle::FileNumber(f, 7), "FileSingle", f);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PlainText, DoubleAndSingle) {
    EXPECT_EQ(PlainDouble(500), "500");
    EXPECT_EQ(PlainDouble(7.5), "7.5");
    EXPECT_EQ(PlainDouble(0), "0");
    EXPECT_EQ(PlainDouble(-0.0), "0");
    EXPECT_EQ(PlainDouble(-0.5), "-0.5");
    // The sum is 0.30000000000000004 in binary; fifteen digits round the tail away.
    EXPECT_EQ(PlainDouble(0.1 + 0.2), "0.3");
    EXPECT_EQ(PlainDouble(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(PlainDouble(0.00001), "0.00001");
    EXPECT_EQ(PlainDouble(1e20), "100000000000000000000");
    EXPECT_EQ(PlainDouble(480.25), "480.25");
    EXPECT_EQ(PlainSingle(0.6f), "0.6");
    EXPECT_EQ(PlainSingle(1000.0f), "1000");
    EXPECT_EQ(PlainSingle(-120.0f), "-120");
    EXPECT_EQ(PlainSingle(1.0f / 3), "0.3333333");
    EXPECT_EQ(PlainSingle(3.0f), "3");
}

TEST(PlainText, ReadsBackThroughNumericValue) {
    for (double v : {500.0, 0.6, 1.0 / 3, 123456.789, 0.00001, -42.5}) {
        EXPECT_DOUBLE_EQ(NumericValue(PlainDouble(v)), std::stod(PlainDouble(v)));
        // The tolerance grows with the value, since fifteen digits lose a tail in proportion to
        // it: for 1/3 the loss is about 3.3e-16 and the limit 3.3e-15.
        EXPECT_NEAR(NumericValue(PlainDouble(v)), v, std::fabs(v) * 1e-14);
    }
    // Seven digits are what the file keeps; a value typed with at most seven reads back exactly.
    for (float v : {0.6f, 2.9f, 0.3333333f, 1000.0f, -120.5f})
        EXPECT_EQ(static_cast<float>(NumericValue(PlainSingle(v))), v);
}

TEST(FileNumber, NoZeroBeforeThePointAndExponentForm) {
    // The singles are widened to double on the way in, and seven digits bring back the short form:
    // 0.55f is 0.550000011920929 at fifteen.
    const struct { double value; int digits; const char* text; } cases[] = {
        {0.55f, 7, ".55"},   {-0.5, 7, "-.5"},       {88, 7, "88"},
        {0, 7, "0"},         {0.5, 7, ".5"},         {86.5f, 7, "86.5"},
        {1e-5f, 7, "1E-05"}, {0.0001f, 7, ".0001"},  {2.5e-7, 7, "2.5E-07"},
        {12345678.0f, 7, "1.234568E+07"}, {1234567.0f, 7, "1234567"},
        {0.3f, 7, ".3"},     {1e15, 15, "1E+15"},    {123456789012345.0, 15, "123456789012345"},
        {1.0 / 3, 15, ".333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNumber(c.value, c.digits), c.text) << c.value;
}

TEST(NumberTexts, NeverInfOrNaN) {
    const double inf = HUGE_VAL, nan = std::nan("");
    EXPECT_EQ(PlainSingle(static_cast<float>(inf)), "340282300000000000000000000000000000000");
    EXPECT_EQ(PlainSingle(static_cast<float>(nan)), "0");
    EXPECT_EQ(PlainDouble(-inf).substr(0, 16), "-179769313486232");
    // The minus and the 309 digits of the largest double.
    EXPECT_EQ(PlainDouble(-inf).size(), 310u);
    EXPECT_EQ(FileSingle(static_cast<float>(-inf)), "-3.402823E+38");
    EXPECT_EQ(FileDouble(nan), "0");
    EXPECT_EQ(PlainFileSingle(static_cast<float>(inf)), "340282300000000000000000000000000000000");
    EXPECT_EQ(FormatNumber(nan, "#0.00kg"), "0.00kg");
    EXPECT_EQ(FormatSingle(static_cast<float>(inf), "0").size(), 39u);
}

TEST(PlainFileSingle, NoZeroBeforeThePointAndNeverAnExponent) {
    // Only seven digits are kept, and zeros fill the rest: 12345678 is "12345680". 1e-5 stays
    // ".00001" where FileNumber writes "1E-05".
    const struct { float value; const char* text; } cases[] = {
        {0.5f, ".5"},        {-0.5f, "-.5"},          {2.5f, "2.5"},       {12, "12"},
        {0, "0"},            {0.00005f, ".00005"},    {1e-5f, ".00001"},   {-2.5e-7f, "-.00000025"},
        {12345678.0f, "12345680"}, {1e10f, "10000000000"}, {0.3f, ".3"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainFileSingle(c.value), c.text) << c.value;
    // What it writes reads back as the file numbers do, to the same text again.
    for (const auto& c : cases)
        EXPECT_EQ(PlainFileSingle(static_cast<float>(*ParseFileNumber(c.text))), c.text) << c.value;
}

TEST(PrintNumber, BlankForTheSignAndTrailingBlank) {
    EXPECT_EQ(PrintNumber(450), " 450 ");
    EXPECT_EQ(PrintNumber(0.5), " .5 ");
    EXPECT_EQ(PrintNumber(-2), "-2 ");
    EXPECT_EQ(PrintNumber(0), " 0 ");
    // The precision has to be given for a single: at fifteen digits 0.6f would be
    // .600000023841858.
    EXPECT_EQ(PrintNumber(0.6f, 7), " .6 ");
}

// The whole text must be a number, unlike NumericValue, which takes 1.2 from "1.2.3". A blank text
// counts as 0, and an exponent needs both digits before it and digits after the E.
TEST(ParseFileNumber, EveryWrittenForm) {
    const struct { const char* text; std::optional<double> value; } cases[] = {
        {".5", 0.5},   {"88", 88},      {"1E-05", 1e-5}, {"-.5", -0.5},  {" 3", 3},
        {"", 0},       {"  ", 0},       {"0.55", 0.55},  {"1.5E+07", 1.5e7}, {"2e3", 2000},
        {"abc", std::nullopt}, {"e5", std::nullopt}, {"inf", std::nullopt},
        {"1.2.3", std::nullopt}, {"1E", std::nullopt}, {"+7", 7},
    };
    for (const auto& c : cases) {
        const auto v = ParseFileNumber(c.text);
        // Stops the test on a difference, so that below both values are there to be read or
        // neither is.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << '"' << c.text << '"';
        }
    }
    // These values have at most seven digits of their own, so the text holds them fully. A single
    // in general needs nine to come back exactly.
    for (float f : {0.55f, 1e-5f, 12345670.0f, 0.3f, 86.5f, 3.62f})
        EXPECT_EQ(static_cast<float>(*ParseFileNumber(FileSingle(f))), f) << FileSingle(f);
}

TEST(ParseFileNumber, ExactlyRoundedAndOutOfRange) {
    // Compared without tolerance. 1E22 is the last power of ten a double holds exactly and 1E23
    // must be rounded. 9007199254740993 lies midway between two doubles. The huge exponent of a
    // zero must not overflow while it is read.
    const struct { const char* text; double value; } cases[] = {
        {"0.1", 0.1},
        {"2.892857", 2.892857},
        {"-85.35", -85.35},
        {"1E22", 1e22},
        {"1E23", 1e23},
        {"123456789012345", 123456789012345.0},
        {"9007199254740993", 9007199254740992.0}, // beyond 15 digits: the tie goes to even
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {".000000000000000000000000001", 1e-27},
        {"0E999999999999", 0},
        {"1E-400", 0}, // below the smallest double
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFileNumber(c.text), c.value) << '"' << c.text << '"';
    // Beyond the largest double there is no value to hold: not a number, never an infinity.
    for (const char* text : {"1E400", "-1E400", "1797693134862315800000000000000000000000000000000000000000000000000000000000000"
                                                "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                                "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                                "00000000000000000000000000000000000000000000000000000000000000000000000000000"})
        EXPECT_EQ(ParseFileNumber(text), std::nullopt) << text;
}

TEST(NumericValue, AlwaysFinite) {
    // Hundreds of digits overflow a double: like a text without a number, the value is 0.
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(NumericValue(huge), 0);
    EXPECT_EQ(NumericValue("-" + huge + "kg"), 0);
    EXPECT_EQ(NumericValue("0." + std::string(400, '0') + "1"), 0);
    // The size decides, not the length of the text: 301 digits still fit a double.
    EXPECT_EQ(NumericValue("1" + std::string(300, '0')), 1e300);
}

// A value out of range gives nothing here, where SaturateSingle gives the largest single: 1e39 is
// the case that tells them apart. The limits themselves still belong to the range.
TEST(SingleOf, WhatSinglePrecisionHolds) {
    const double max = std::numeric_limits<float>::max();
    EXPECT_EQ(SingleOf(0.1), 0.1f);
    EXPECT_EQ(SingleOf(max), std::numeric_limits<float>::max());
    EXPECT_EQ(SingleOf(-max), -std::numeric_limits<float>::max());
    EXPECT_EQ(SingleOf(1e39), std::nullopt);
    EXPECT_EQ(SingleOf(-1e39), std::nullopt);
    EXPECT_EQ(SingleOf(HUGE_VAL), std::nullopt);
    EXPECT_EQ(SingleOf(std::nan("")), std::nullopt);
    EXPECT_EQ(SingleOf(1e-50), 0.0f); // too small is 0, which single precision holds
}

// The two functions part at 1e39, which is too large for a single but an ordinary double and so is
// kept by SaturateDouble.
TEST(Saturate, InfinitiesBecomeTheLargestValueAndNaNZero) {
    const float fmax = std::numeric_limits<float>::max();
    const double dmax = std::numeric_limits<double>::max();
    const struct { double in; float single; double dbl; } cases[] = {
        {2.5, 2.5f, 2.5},
        {1e39, fmax, 1e39},
        {-1e39, -fmax, -1e39},
        {HUGE_VAL, fmax, dmax},
        {-HUGE_VAL, -fmax, -dmax},
        {std::nan(""), 0, 0},
        {0.1, 0.1f, 0.1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaturateSingle(c.in), c.single) << c.in;
        EXPECT_EQ(SaturateDouble(c.in), c.dbl) << c.in;
    }
}

// Blanks at the front and inside stay. The Japanese texts end in bytes of 0x80 and above, which
// are negative where char is signed; a plain comparison with the blank would cut them off.
TEST(RTrimCtl, RemovesTrailingControlsAndBlanks) {
    const struct { const char* in; const char* out; } cases[] = {
        {"abc  ", "abc"}, {"abc\t\r\n", "abc"}, {"", ""}, {"   ", ""}, {"\x01\x1f ", ""},
        {"ソ ", "ソ"}, {"a b", "a b"}, {" a", " a"}, {"表\x20\x20", "表"}, {"牧草!", "牧草!"},
    };
    for (const auto& c : cases) EXPECT_EQ(RTrimCtl(c.in), c.out) << '"' << c.in << '"';
}

// JoinPath puts in a slash only where the directory does not end in one. An empty directory adds
// none, since "/Food.zkf" would point to the root.
TEST(Text, TrimAndJoin) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("    "), "");
    EXPECT_EQ(JoinPath("/opt/zkt", "zkt_win.ini"), "/opt/zkt/zkt_win.ini");
    EXPECT_EQ(JoinPath("/opt/zkt/", "zkt_win.ini"), "/opt/zkt/zkt_win.ini");
    EXPECT_EQ(JoinPath("/", "a"), "/a");
    EXPECT_EQ(JoinPath("", "Food.zkf"), "Food.zkf");
}
