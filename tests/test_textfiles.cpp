// SPDX-License-Identifier: MIT
// The settings, feed and clip files as Linux editors save them: one decoding rule for the
// three, each read as what it is, and written back in code page 932.
#include "files/ClipFile.h"
#include "files/FoodFile.h"
#include "files/SettingsFile.h"
#include "files/TextEncoding.h"
#include "state/Cp932.h"

#include "TempDir.h"
#include "TextFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zkt;
using namespace zkt::test;

namespace {

TextEncoding EncodingOf(Saved as) {
    switch (as) {
    case Saved::Utf8: return TextEncoding::Utf8;
    case Saved::Utf8Bom: return TextEncoding::Utf8Bom;
    case Saved::Utf16Le: return TextEncoding::Utf16Le;
    case Saved::Utf16Be: return TextEncoding::Utf16Be;
    default: return TextEncoding::Cp932;
    }
}

const std::string kSettingsText = "[User]\r\nUserName=ユーザー\r\n\r\n[Files]\r\nFoodFile=/home/牛/Food 飼料.zkf\r\n"
                                  "SekkeiFile=/home/牛/設計 表.zkp\r\n\r\n[Cow states]\r\nBW=480\r\nSan=2\r\n";
const std::string kFeedText = "\"配合飼料\",88,14,11,72,3.2,2.6,.5,.4,8,12,20,62\r\n\"乾草 ソ表\",86,7,4,50,2,1.8,.4,.2,30,35,60,40\r\n";

// A clip file holding Japanese texts in the table and in the feed rows.
std::string ClipText() {
    auto clip = std::make_unique<ClipState>();
    ResetClipLabels(*clip);
    clip->Table[0][1][1] = std::string("搾乳 20kg");
    clip->Feeds[1][0] = std::string("01)配合飼料");
    clip->Feeds[1][1] = 2.5f;
    std::string bytes;
    EXPECT_EQ(FormatClipFile(*clip, bytes), FileStatus::Ok);
    return *DecodeCp932(bytes);
}

} // namespace

TEST(TextFiles, EachFormatIsReadInTheEncodingItWasSavedIn) {
    const std::string clipText = ClipText();
    for (const SavedAs& s : EverySaving()) {
        SCOPED_TRACE(s.name);
        const bool binary = s.as == Saved::Binary;
        {
            SCOPED_TRACE("settings");
            Settings read;
            const SettingsText text = ParseSettings(SavedBytes(s.as, kSettingsText), read);
            if (binary) {
                EXPECT_EQ(text.KeysFound, 0);
            } else {
                EXPECT_EQ(text.Encoding, EncodingOf(s.as));
                EXPECT_EQ(text.KeysFound, 5);
                EXPECT_TRUE(text.AlteredLines.empty());
                EXPECT_EQ(read.UserName, "ユーザー");
                EXPECT_EQ(read.FoodFile, "/home/牛/Food 飼料.zkf");
                EXPECT_EQ(read.SekkeiFile, "/home/牛/設計 表.zkp");
                EXPECT_EQ(read.DefaultCow.BW, 480);
            }
        }
        {
            SCOPED_TRACE("feed file");
            auto table = std::make_unique<FoodTable>();
            FoodFileLoss loss;
            const FileStatus st = ParseFoodFile(SavedBytes(s.as, kFeedText), *table, nullptr, &loss);
            if (binary) {
                EXPECT_EQ(st, FileStatus::BadFormat);
            } else {
                ASSERT_EQ(st, FileStatus::Ok);
                EXPECT_EQ(loss.Encoding, EncodingOf(s.as));
                EXPECT_EQ(loss.Any(), s.as != Saved::Cp932) << "a save changes the file's encoding";
                EXPECT_TRUE(loss.AlteredNameLines.empty());
                EXPECT_EQ((*table)[1].FoodName, "配合飼料");
                EXPECT_EQ((*table)[2].FoodName, "乾草 ソ表");
                EXPECT_EQ((*table)[2].FoodValue[DM], 86.0f);
                std::string written;
                ASSERT_EQ(FormatFoodFile(*table, written), FileStatus::Ok);
                EXPECT_EQ(written, *EncodeCp932(kFeedText)) << "written back in code page 932";
            }
        }
        {
            SCOPED_TRACE("clip file");
            auto clip = std::make_unique<ClipState>();
            ClipFileText text;
            const FileStatus st = ParseClipFileText(SavedBytes(s.as, clipText), *clip, &text);
            if (binary) {
                EXPECT_EQ(st, FileStatus::BadFormat);
            } else {
                ASSERT_EQ(st, FileStatus::Ok);
                EXPECT_EQ(text.Encoding, EncodingOf(s.as));
                EXPECT_EQ(text.AlteredItems, 0);
                EXPECT_EQ(std::get<std::string>(clip->Table[0][1][1]), "搾乳 20kg");
                EXPECT_EQ(std::get<std::string>(clip->Feeds[1][0]), "01)配合飼料");
                EXPECT_EQ(std::get<std::string>(clip->Feeds[1][1]), "2.5");
            }
        }
    }
}

// Characters code page 932 cannot hold are never dropped silently: they become "?" and are
// counted, so the user can be told. Text that is plain code page 932 stays code page 932,
// even where its bytes would also be valid UTF-8 (half-width katakana).
TEST(TextFiles, WhatCodePage932CannotHoldIsReported) {
    auto table = std::make_unique<FoodTable>();
    FoodFileLoss loss;
    ASSERT_EQ(ParseFoodFile("\"牛🐄\",88,1,2,3,4,5,6,7,8,9,10,11\r\n\"é\",88,1,2,3,4,5,6,7,8,9,10,11\r\n", *table, nullptr,
                            &loss),
              FileStatus::Ok);
    EXPECT_EQ(loss.Encoding, TextEncoding::Utf8);
    EXPECT_EQ(loss.AlteredNameLines, (std::vector<int>{1, 2}));
    EXPECT_EQ((*table)[1].FoodName, "牛?");

    Settings s;
    const SettingsText text = ParseSettings("UserName=牛🐄\nBW=1\n", s);
    EXPECT_EQ(text.AlteredLines, std::vector<int>{1});
    EXPECT_EQ(s.UserName, "牛?");

    // What code page 932 holds only as a look-alike is read as a save will write it, and
    // reported: the text on screen is the text that comes back.
    ASSERT_EQ(ParseFoodFile("\"大麦 £1\",88,1,2,3,4,5,6,7,8,9,10,11\r\n\"〜−\",88,1,2,3,4,5,6,7,8,9,10,11\r\n", *table,
                            nullptr, &loss),
              FileStatus::Ok);
    EXPECT_EQ(loss.AlteredNameLines, (std::vector<int>{1, 2}));
    EXPECT_EQ((*table)[1].FoodName, "大麦 ￡1");
    EXPECT_EQ((*table)[2].FoodName, *DecodeCp932(*EncodeCp932("〜−")));
    std::string clipText = ClipText();
    clipText.replace(clipText.find("搾乳"), std::string("搾乳").size(), "£¢¬");
    auto clip = std::make_unique<ClipState>();
    ClipFileText clipInfo;
    ASSERT_EQ(ParseClipFileText(SavedBytes(Saved::Utf16Le, clipText), *clip, &clipInfo), FileStatus::Ok);
    EXPECT_EQ(std::get<std::string>(clip->Table[0][1][1]), "￡￠￢ 20kg");
    EXPECT_EQ(clipInfo.AlteredItems, 1);
    std::string saved;
    ASSERT_EQ(FormatClipFile(*clip, saved), FileStatus::Ok);
    auto again = std::make_unique<ClipState>();
    ASSERT_EQ(ParseClipFileText(saved, *again, &clipInfo), FileStatus::Ok);
    EXPECT_EQ(std::get<std::string>(again->Table[0][1][1]), "￡￠￢ 20kg");

    const std::string katakana = *EncodeCp932("\"ﾍｲ\",88,1,2,3,4,5,6,7,8,9,10,11\r\n"); // CD B2: also UTF-8 "Ͳ"
    ASSERT_EQ(ParseFoodFile(katakana, *table, nullptr, &loss), FileStatus::Ok);
    EXPECT_EQ(loss.Encoding, TextEncoding::Cp932);
    EXPECT_EQ((*table)[1].FoodName, "ﾍｲ");
    EXPECT_FALSE(loss.Any());
    // Plain ASCII is code page 932 as well; a UTF-16 mark over an odd byte is no UTF-16.
    EXPECT_EQ(DecodeTextFile("BW=1\r\n").Encoding, TextEncoding::Cp932);
    EXPECT_EQ(DecodeTextFile(std::string_view("\xFF\xFE" "B\0W", 5)).Encoding, TextEncoding::Cp932);
}

class TextFilesOnDisk : public TempDirTest {};

// A settings file none of whose lines holds a known key is unreadable and changes nothing.
TEST_F(TextFilesOnDisk, SettingsWithoutAnyKnownKeyAreUnreadable) {
    for (const std::string& bytes : {BinaryBytes(), std::string("[User]\r\nusername=x\r\n"), std::string()}) {
        Put(PathOf("zkt_win.ini"), bytes);
        Settings s;
        s.FoodFile = "kept";
        EXPECT_EQ(ReadSettings(dir.string(), s), SettingsRead::Unreadable);
        EXPECT_EQ(s.FoodFile, "kept");
    }
}
