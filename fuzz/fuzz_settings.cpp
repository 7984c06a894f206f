// SPDX-License-Identifier: MIT
// The settings file: whatever it holds reads into finite values and texts that can be
// written back, and what is written reads back to the same file.
#include "FuzzCheck.h"
#include "files/SettingsFile.h"

#include <cstdint>

using namespace zkt;

namespace {

void CheckFinite(const Settings& s) {
    for (double v : {s.DefaultCow.BW, s.DefaultCow.San, s.DefaultCow.Milk}) FUZZ_CHECK(std::isfinite(v));
    for (float v : {s.DefaultCow.DG, s.Mt, s.Ml, s.Gt, s.Gl, s.Kt, s.Kl, s.Ct, s.Cl}) FUZZ_CHECK(std::isfinite(v));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Settings first;
    ParseSettings(fuzz::Text(data, size), first);
    CheckFinite(first);
    FileStatus status;
    const std::string written = FormatSettings(first, status);
    FUZZ_CHECK(status == FileStatus::Ok);
    FUZZ_CHECK(written.find('\0') == std::string::npos);

    Settings second;
    ParseSettings(written, second);
    CheckFinite(second);
    FUZZ_CHECK(second.UserName == first.UserName);
    FUZZ_CHECK(second.FoodFile == first.FoodFile);
    FUZZ_CHECK(second.SekkeiFile == first.SekkeiFile);
    FUZZ_CHECK(second.DefaultCow.Nin == first.DefaultCow.Nin);
    FUZZ_CHECK(second.FoodFileSave == first.FoodFileSave);
    FUZZ_CHECK(second.ClipOption == first.ClipOption);
    // Numbers are written to 15 and 7 digits, which cannot hold every double and float: a
    // value may move once to its neighbour of that many digits; from then on the file
    // is stable.
    const std::string again = FormatSettings(second, status);
    Settings third;
    ParseSettings(again, third);
    FUZZ_CHECK(FormatSettings(third, status) == again);
    return 0;
}
