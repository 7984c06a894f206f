// SPDX-License-Identifier: MIT
// The feed file: a file that is read gives finite values and names that can be written,
// its writing reads back to the same feeds, and zkt-calc's listing of it is valid JSON.
#include "FuzzCheck.h"
#include "JsonCheck.h"
#include "cli/ZktCalcFormat.h"
#include "files/FoodFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

using namespace zkt;

namespace {

void CheckFinite(const FoodTable& t) {
    for (const FoodRecord& f : t)
        for (const auto& v : f.FoodValue) FUZZ_CHECK(!v || std::isfinite(*v));
}

// The feeds a write keeps: those with DM above 0, in code order.
std::vector<const FoodRecord*> Kept(const FoodTable& t) {
    std::vector<const FoodRecord*> out;
    for (int code = 1; code <= kFoods; ++code)
        if (t[code].ValueOrZero(DM) > 0) out.push_back(&t[code]);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto first = std::make_unique<FoodTable>();
    if (ParseFoodFile(fuzz::Text(data, size), *first) != FileStatus::Ok) return 0;
    CheckFinite(*first);
    FUZZ_CHECK(test::JsonCheck::Valid(LibraryJson(*first)));
    LibraryCsv(*first);

    std::string written;
    FUZZ_CHECK(FormatFoodFile(*first, written) == FileStatus::Ok);
    auto second = std::make_unique<FoodTable>();
    FUZZ_CHECK(ParseFoodFile(written, *second) == FileStatus::Ok);
    CheckFinite(*second);
    const auto kept = Kept(*first);
    const auto read = Kept(*second);
    FUZZ_CHECK(kept.size() == read.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // A double quote has no place in the file and is written as an apostrophe.
        std::string name = kept[i]->FoodName;
        std::replace(name.begin(), name.end(), '"', '\'');
        FUZZ_CHECK(read[i]->FoodName == name);
    }
    // Values are written to 7 digits, which cannot hold every float: a value may move once
    // to its 7-digit neighbour; from then on the file is stable.
    fuzz::CheckStable(*second, FormatFoodFile,
                      [](std::string_view bytes, FoodTable& table) { return ParseFoodFile(bytes, table); });
    return 0;
}
