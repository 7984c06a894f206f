// SPDX-License-Identifier: MIT
// The numeric value of a text, the file numbers and the display patterns. The input is a
// text, then optionally a line end and a display pattern.
#include "FuzzCheck.h"
#include "state/Numbers.h"

#include <cstdint>
#include <optional>
#include <string>

using namespace zkt;

namespace {

bool IsPlain(const std::string& t) { return t.find_first_not_of("-0123456789.") == std::string::npos; }

// A float through one of its texts and back, twice: seven digits cannot hold every float,
// so the first reading may move a value to a neighbour (1.0000001E+28 reads back as
// 9.999999E+27, the float nearest to 1E+28); the text of that neighbour is then stable.
template <class Write, class Read> void CheckSingleText(float f, Write write, Read read) {
    const auto once = read(write(f));
    FUZZ_CHECK(once);
    const std::string text = write(*once);
    const auto twice = read(text);
    FUZZ_CHECK(twice && write(*twice) == text);
}

std::optional<float> ReadFile(const std::string& t) {
    const auto n = ParseFileNumber(t);
    return n ? SingleOf(*n) : std::nullopt;
}

void CheckSingle(float f) {
    FUZZ_CHECK(IsPlain(PlainSingle(f)));
    FUZZ_CHECK(IsPlain(PlainFileSingle(f)));
    CheckSingleText(f, PlainSingle, [](const std::string& t) { return SingleOf(NumericValue(t)); });
    CheckSingleText(f, FileSingle, ReadFile);
    CheckSingleText(f, PlainFileSingle, ReadFile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const std::size_t cut = input.find('\n');
    const std::string_view text = input.substr(0, cut);
    const std::string_view pattern = cut == std::string_view::npos ? "#0.00" : input.substr(cut + 1);

    const double v = NumericValue(text);
    FUZZ_CHECK(std::isfinite(v));
    const std::string plain = PlainDouble(v);
    FUZZ_CHECK(IsPlain(plain));
    FUZZ_CHECK(PlainDouble(NumericValue(plain)) == plain);
    if (const auto f = SingleOf(v)) CheckSingle(*f);

    if (const auto n = ParseFileNumber(text)) {
        FUZZ_CHECK(std::isfinite(*n));
        const std::string file = FileDouble(*n);
        const auto back = ParseFileNumber(file);
        FUZZ_CHECK(back && FileDouble(*back) == file);
        if (const auto f = SingleOf(*n)) CheckSingle(*f);
    }
    if (const auto w = WholeNumberOfText(text)) FUZZ_CHECK(*w >= INT16_MIN && *w <= INT16_MAX);

    // A pattern of any form shows a finite value as a number, never as NaN or Inf (the
    // letters that could spell them are taken out of the pattern's own text).
    if (pattern.size() <= 64) {
        std::string p(pattern);
        std::erase_if(p, [](char c) { return c == 'N' || c == 'I'; });
        for (double x : {v, SaturateDouble(v * 1e300), -v / 3}) {
            const std::string shown = FormatNumber(x, p);
            FUZZ_CHECK(shown.find("NaN") == std::string::npos && shown.find("Inf") == std::string::npos);
        }
    }
    return 0;
}
