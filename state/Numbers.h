// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zkt {

// The value of the leading number of a text: leading blanks, an optional sign, digits with
// at most one decimal point; reading stops at the first other character. No number gives 0,
// and so does one beyond double precision (hundreds of digits): the result is always finite.
double NumericValue(std::string_view text);

// A number in single precision, or nullopt when single precision cannot hold it (it would
// round to an infinity, or it is not finite).
std::optional<float> SingleOf(double x);

// A result held in single or double precision that overflowed: an infinity becomes the
// largest finite value of its sign, a value without meaning (NaN) becomes 0, so that
// nothing shown or written is infinite. Finite values in range are only rounded.
float SaturateSingle(double x);
double SaturateDouble(double x);

// A text that is a whole number in full (blanks around it allowed, a fraction rounded half
// to even); nullopt when the text is not a number or leaves the 16-bit range.
std::optional<int> WholeNumberOfText(std::string_view text);

// Nearest whole number, a half going to the even neighbour (76.5 -> 76, 77.5 -> 78).
double RoundHalfEven(double x);

// The nearest whole number for a 16-bit field; a value outside its range (only from a
// damaged or hand-edited file) counts as 0.
int16_t Whole16(double x);

// A number through a display pattern: "0" a digit always shown, "#" a digit shown when
// significant, "." the point, "#" after the point a decimal shown only when not zero.
// Characters before and after the digits are copied; "\" makes the next one literal.
// Digits before the point are never cut. `significant` is the precision the value is
// held in (15 for double, 7 for single); rounding is on that decimal form, half away from zero.
std::string FormatNumber(double value, std::string_view pattern, int significant = 15);
inline std::string FormatSingle(float value, std::string_view pattern) {
    return FormatNumber(value, pattern, 7);
}

// Every text of a number below is a number: an infinity is written as the largest value
// of its precision (15 digits: double, 7: single) and NaN as 0, never as "Inf" or "NaN",
// which no reader would take back.

// Plain decimal text: no leading blank, no trailing zeros, a 0 before the point, never an
// exponent (500, 7.5, 0.6, -120).
std::string PlainDouble(double value); // 15 significant digits
std::string PlainSingle(float value);  // 7 significant digits

// The form of the feed and clip files: no 0 before the point (.55, -.5), exponent form when
// the value is too large or too small for plain decimal at that precision (1E-05, 1E+07).
std::string FileNumber(double value, int significant);
inline std::string FileSingle(float value) { return FileNumber(value, 7); }
inline std::string FileDouble(double value) { return FileNumber(value, 15); }

// The clip file's amounts: plain decimal without the 0 before the point and never an
// exponent (.00005, 12345680), single precision to 7 digits.
std::string PlainFileSingle(float value);

// The printout form: a blank in the place of the sign, the file form, one trailing blank.
std::string PrintNumber(double value, int significant = 15);

// The numeric field of the feed and clip files: plain or exponent form, blanks around it
// allowed; nullopt when the text is not a number at all or lies beyond double precision
// (1E400). Empty text gives 0; a value too small for a double (1E-400) is 0.
std::optional<double> ParseFileNumber(std::string_view text);

} // namespace zkt
