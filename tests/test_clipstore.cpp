// SPDX-License-Identifier: MIT
#include "calc/CalcRation.h"
#include "calc/ClipStore.h"
#include "tests/WorkedExample.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zkt;
using zkt::test::PutFeed;
using zkt::test::WorkedExample;

namespace {

// Keeps three kinds of cell apart: text, unset and number. A test can thus tell an empty cell that
// was stored from one never touched.
std::string Text(const ClipCell& c) {
    if (const auto* t = std::get_if<std::string>(&c)) return *t;
    return IsUnset(c) ? "<unset>" : "<number>";
}

// A clip as a new window leaves it: bare labels, nothing stored.
std::unique_ptr<ClipState> NewClip() {
    auto clip = std::make_unique<ClipState>();
    ResetClipLabels(*clip);
    return clip;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

} // namespace

TEST(ClipStore, WorkedExampleInThreeViews) {
    AppState s = WorkedExample();
    CalcRation(s);
    auto clip = NewClip();
    StoreClipSlot(*clip, s, 3);
    // Column 0 is a filler so that the index is the view number: 1 required, 2 given, 3 given as a
    // percentage of required. The percentages come from unrounded values: 4.20 of 3.21 would be
    // 130.8, but the cell says 131.0.
    const char* const expected[kClipRows][4] = {
        {"", "0.0 kg", "0.0 kg", "0.0 kg"}, // the milk yield in every view
        {"", "6.56", "6.92", "105.5"},
        {"", "522.7", "620.0", "118.6"},
        {"", "247.5", "400.0", "161.6"},
        {"", "3.21", "4.20", "131.0"},
        {"", "14.16", "18.40", "130.0"},
        {"", "11.61", "14.80", "127.5"},
        {"", "15.4", "29.6", "191.9"}, // 191.948
        {"", "16.5", "22.6", "137.5"},
        {"", "280.0", "280.0", "280.0"},
    };
    for (int row = 0; row < kClipRows; ++row)
        for (int v = 1; v <= kClipViews; ++v) EXPECT_EQ(Text(clip->Table[row][3][v]), expected[row][v]) << row << "/" << v;
    for (int n : {1, 2, 4, 8}) EXPECT_TRUE(IsUnset(clip->Table[1][n][1])) << "other slots untouched";

    EXPECT_EQ(Text(clip->Feeds[1][0]), "01)乾草");
    EXPECT_EQ(Text(clip->Feeds[11][0]), "11)配合飼料");
    EXPECT_EQ(Text(clip->Feeds[2][0]), "02)");
    // Amounts are stored as numbers, while the nutrient cells above hold finished text. Column 3
    // of the feed table belongs to slot 3, column 0 to the labels that the slots share.
    EXPECT_EQ(std::get<float>(clip->Feeds[1][3]), 6.0f);
    EXPECT_EQ(std::get<float>(clip->Feeds[11][3]), 2.0f);
    // The cell holds empty text; an unset one would give "<unset>" here.
    EXPECT_EQ(Text(clip->Feeds[2][3]), "") << "no amount is an empty cell, not a zero";
    EXPECT_EQ(ClipFeedText(clip->Feeds[1][3]), "6.0");
    EXPECT_EQ(ClipFeedText(clip->Feeds[2][3]), "");
}

// 10.25 and 10.75 are exact in binary, so they are true ties and go to the even tenth, 10.2 and
// 10.8. 10.35f lies slightly above the tie and goes up to 10.4.
TEST(ClipStore, CostIsRoundedToTheTenthHalfToEven) {
    const struct {
        float price;
        const char* text;
    } cases[] = {{10.25f, "10.2"}, {10.35f, "10.4"}, {10.75f, "10.8"}, {0, "0.0"}, {1234.56f, "1234.6"}};
    for (const auto& c : cases) {
        AppState s;
        s.Cow = {500, 3, 0, 0, 0};
        // The feed is set up so that the cost comes out as the price itself, which makes the
        // rounding visible.
        PutFeed(s, 5, "f", {86, 5, 2.5f, 46, 2, 1.6f, 0.3f, 0.2f, 30, 36, 61, c.price}, 1);
        CalcRation(s);
        auto clip = NewClip();
        StoreClipSlot(*clip, s, 1);
        EXPECT_EQ(Text(clip->Table[9][1][1]), c.text) << c.price;
    }
}

// The question is asked when a row of the clip has a name that differs from the ration's in that
// row, trailing blanks aside. A row without a name in the clip never asks, whatever the ration
// holds there.
TEST(ClipStore, FeedQuestion) {
    const AppState ration = WorkedExample(); // 乾草 in row 1, 配合飼料 in row 11
    const struct {
        const char* what;
        int row;
        std::string label;
        bool asks;
    } cases[] = {
        {"bare labels", 1, "01)", false},
        {"same names", 1, "01)乾草", false},
        {"same name with trailing blanks", 1, "01)乾草   ", false},
        {"the ration has a feed where the clip has none", 2, "02)", false},
        {"another feed in the row", 1, "01)稲わら", true},
        {"the clip has a feed where the ration has none", 5, "05)稲わら", true},
        {"a label shorter than its number", 5, "05", false},
    };
    for (const auto& c : cases) {
        auto clip = NewClip();
        clip->Feeds[1][0] = std::string("01)乾草");
        clip->Feeds[11][0] = std::string("11)配合飼料");
        // This goes last, since a case for row 1 replaces the matching name set just above. A
        // label of two characters is shorter than the "05)" in front of a name and must count as
        // no name.
        clip->Feeds[c.row][0] = c.label;
        EXPECT_EQ(ClipFeedsDiffer(*clip, ration), c.asks) << c.what;
    }
}

// Amounts show at least one decimal and at most three: 3 gives "3.0", 1.2345 gives "1.235". Text
// that is a number as a whole gets the same form, because a clip read from a file holds its
// amounts as text; other text, blanks included, passes unchanged.
TEST(ClipStore, LowerGridTexts) {
    const struct {
        ClipCell cell;
        const char* text;
    } cases[] = {
        {ClipCell{}, ""},
        {std::string(), ""},
        {3.0f, "3.0"},
        {2.25f, "2.25"},
        {1.2345f, "1.235"},
        {std::string("2.5"), "2.5"},
        {std::string(".5"), "0.5"},
        {std::string("12"), "12.0"},
        {std::string("01)乾草"), "01)乾草"},
        {std::string("kg"), "kg"},
        {std::string("  "), "  "},
    };
    for (const auto& c : cases) EXPECT_EQ(ClipFeedText(c.cell), c.text) << c.text;
}

TEST(ClipStore, ClipboardTextAfterClearAll) {
    auto clip = NewClip();
    ClearClipAll(*clip);
    // An empty label and eight tabs, one before each slot. The milk yields are empty after the
    // clearing.
    const std::string header = Repeat("\t", 8) + "\r";
    std::string nutrients;
    for (const char* label : {"DM", "CP", "DCP", "TDN", "DE", "ME", "Ca", "P", "価格"})
        nutrients += label + Repeat("\t", 8) + "\r";
    // With bare labels there are no feed lines, so all that is left of that block is the empty
    // line that separates it. The flag decides on which side of the nutrients it falls.
    EXPECT_EQ(ClipClipboardText(*clip, false), header + nutrients + "\r");
    EXPECT_EQ(ClipClipboardText(*clip, true), header + "\r" + nutrients);
    EXPECT_EQ(ClipClipboardText(*clip, false).find('\n'), std::string::npos) << "lines end with CR alone";
}

TEST(ClipStore, ClipboardTextOfStoredSlots) {
    AppState s = WorkedExample();
    CalcRation(s);
    auto clip = NewClip();
    StoreClipSlot(*clip, s, 1);
    // Slot 2 gets other amounts of the same feeds. The results are calculated again before the
    // store so that they match: 7.5 kg of 86 % DM is the 6.45 expected below.
    s.KyuyoTable[1].Value[Amount] = 7.5f;
    s.KyuyoTable[11].Value[Amount] = 0;
    CalcRation(s);
    StoreClipSlot(*clip, s, 2);
    clip->ClipView = 2;
    const std::string text = ClipClipboardText(*clip, false);
    // The tabs of slots 3 to 8, which hold nothing.
    const std::string rest = Repeat("\t", 6);
    EXPECT_EQ(text.substr(0, text.find('\r') + 1), "\t0.0 kg\t0.0 kg" + rest + "\r");
    EXPECT_NE(text.find("\rDM\t6.92\t6.45" + rest + "\r"), std::string::npos) << text;
    // The feed block after the empty line: only rows with a name, the name without its number.
    const std::string feeds = "\r\r乾草\t6.0\t7.5" + rest + "\r配合飼料\t2.0\t" + rest + "\r";
    EXPECT_EQ(text.substr(text.size() - feeds.size()), feeds);
    const std::string first = ClipClipboardText(*clip, true);
    // find giving 0 means that the text starts with this.
    EXPECT_EQ(first.find("\t0.0 kg\t0.0 kg" + rest + "\r乾草\t6.0\t7.5"), 0u) << "feed block right after the header";
    EXPECT_NE(first.find("配合飼料\t2.0\t" + rest + "\r\rDM\t"), std::string::npos);
}
