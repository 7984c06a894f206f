// SPDX-License-Identifier: MIT
// The clip file: whatever is read can be written, reads back to the same texts, and
// amounts stored as numbers are written in plain decimal.
#include "FuzzCheck.h"
#include "files/ClipFile.h"
#include "state/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <memory>

using namespace zkt;

namespace {

std::string TextOf(const ClipCell& c) {
    if (const auto* t = std::get_if<std::string>(&c)) return *t;
    if (const auto* f = std::get_if<float>(&c)) return PlainFileSingle(*f);
    return "";
}

template <class F> void EachCell(ClipState& a, const ClipState& b, F f) {
    for (int row = 0; row < kClipRows; ++row)
        for (int n = 1; n <= kClipSlots; ++n)
            for (int v = 1; v <= kClipViews; ++v) f(a.Table[row][n][v], b.Table[row][n][v]);
    for (int r = 1; r <= kClipFeedRows; ++r)
        for (int c = 0; c <= kClipSlots; ++c) f(a.Feeds[r][c], b.Feeds[r][c]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto first = std::make_unique<ClipState>();
    // A short file keeps what was read, and the clip can still be saved.
    ParseClipFile(fuzz::Text(data, size), *first);
    // Amounts the clip stores from a ration are numbers, not texts.
    for (int r = 1; r <= kClipFeedRows; ++r)
        for (int c = 1; c <= kClipSlots; ++c)
            if (const auto* t = std::get_if<std::string>(&first->Feeds[r][c]); t && !t->empty())
                if (const auto n = ParseFileNumber(*t))
                    if (const auto f = SingleOf(*n)) first->Feeds[r][c] = *f;

    std::string written;
    FUZZ_CHECK(FormatClipFile(*first, written) == FileStatus::Ok);
    auto second = std::make_unique<ClipState>();
    FUZZ_CHECK(ParseClipFile(written, *second) == FileStatus::Ok);
    EachCell(*second, *first, [](const ClipCell& read, const ClipCell& was) {
        FUZZ_CHECK(std::holds_alternative<std::string>(read));
        std::string text = TextOf(was);
        std::replace(text.begin(), text.end(), '"', '\''); // no escape for a double quote
        FUZZ_CHECK(std::get<std::string>(read) == text);
    });
    // Read back, everything is text: from then on the file is stable.
    fuzz::CheckStable(*second, FormatClipFile, ParseClipFile);
    return 0;
}
