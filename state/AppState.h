// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace zkt {

// Positions of the twelve composition values in every feed and slot, plus the amount fed
// that only a ration slot carries. The first eight are also the nutrient rows of the results.
enum FoodValueIndex : int {
    DM = 1, CP, DCP, TDN, DE, ME, Ca, P, CF, ADF, NDF, Price, Amount
};
constexpr int kNutrients = 8;   // DM .. P
constexpr int kFoodValues = 12; // DM .. Price
constexpr int kSlots = 20;      // ration slots 1..20; slot 0 is scratch
constexpr int kFoods = 300;     // library codes 1..300

struct CowStates {
    double BW = 0;     // kg
    double San = 0;    // parity
    double Milk = 0;   // kg/day
    int16_t Nin = 0;   // 1 late pregnancy
    float DG = 0;      // kg/day, only for parity 0 and 1
};

struct KyuyoSlot {
    std::string Name;            // UTF-8 in memory, CP932 in files
    std::array<float, 14> Value{}; // 1..12 FoodValue, 13 amount fed; [0] unused
    bool HasFeed() const { return Value[DM] > 0; }
};
using KyuyoTable = std::array<KyuyoSlot, kSlots + 1>; // 0 scratch, 1..20 ration

// What the windows take for a slot's numbers, and so what a design read must hold: the
// composition editor's values 1..11 from 0 to kFoodValueMax; amounts and package sizes and
// prices from 0 to under their limit (an amount of 10000 would lose its first digit in its
// cell; the price window takes 6 characters).
inline constexpr float kFoodValueMax = 110;
inline constexpr float kAmountLimit = 10000;
inline constexpr float kPackLimit = 1000000;

struct CostEntry {
    float PackSize = 0;  // kg per package
    float PackPrice = 0; // yen per package
};
using CostTable = std::array<CostEntry, kSlots + 1>; // [0] unused

// [row 1..8 nutrient][column 1 requirement, 2 supply, 3 sufficiency %]
using ResultTable = std::array<std::array<double, 4>, kNutrients + 1>;
// 0 cost/day, 1 NR, 2 DM/BW, 3 LDM/DM, 4..10 CP..P in DM, 11 CF/DM, 12 ADF/DM, 13 NDF/DM
using RatioList = std::array<double, 14>;
// [row 1 basal, 2 production, 3 whole][column 1 NR, 2 DM/BW, 3 TDN/BW, 4 DCP/W]
using NrTable = std::array<std::array<double, 5>, 4>;
// 0 total amount, 1..12 the ration as one feed in FoodValue order
using MixValue = std::array<float, 13>;

struct FoodRecord {
    std::string FoodName;                          // at most 34 CP932 bytes
    std::array<std::optional<float>, 13> FoodValue{}; // 1..12; empty only in free positions
    float ValueOrZero(int i) const { return FoodValue[i].value_or(0.0f); }
    bool operator==(const FoodRecord&) const = default;
};
using FoodTable = std::array<FoodRecord, kFoods + 1>; // [0] unused

// What the settings file holds.
struct Settings {
    std::string UserName;
    std::string FoodFile;
    std::string SekkeiFile;
    CowStates DefaultCow;
    int16_t FoodFileSave = 0; // 1: do not save the library at exit
    int16_t ClipOption = 0;
    float Mt = 0, Ml = 0; // main window, twips
    float Gt = 0, Gl = 0; // graph window
    float Kt = 0, Kl = 0; // auxiliary table window
    float Ct = 0, Cl = 0; // clip window
};

// What the print dialog and the preview keep for the run; never in the settings file.
struct PrintHeader {
    std::string Year, Month, Day; // as typed
    std::string Name;             // the farmer
};
struct WindowPlace {
    double Top = 0, Left = 0, Width = 0, Height = 0; // twips; 0 before the first opening
};
// Where the feed picker stood, its size and its first visible line at its last closing, for
// its next opening in the run; 0 until then.
struct PickerPlace {
    float Top = 0;       // twips
    int32_t Left = 0;    // twips
    float Width = 0;     // twips
    int32_t Height = 0;  // twips
    int16_t ListTop = 0; // first visible line of the list
};

// The one working state of a run. Routines take it as a parameter so that tests can
// work on a local copy.
struct AppState {
    zkt::Settings Settings;

    std::string CurUserName;
    std::string CurrentFoodFile;
    std::string CurrentSekkeiFile;
    zkt::CowStates Cow; // the cow being worked on

    zkt::FoodTable FoodTable;
    FoodRecord EditEntry;
    int EditCode = 0;

    zkt::KyuyoTable KyuyoTable;
    zkt::CostTable CostTable;
    zkt::ResultTable ResultTable{};
    zkt::RatioList RatioList{};
    zkt::NrTable NrTable{};
    zkt::MixValue MixValue{};
    int KyuyoNo = 0;
    // The design last read or written in the design book: its number (0 before the first)
    // and its title as one line without trailing blanks. Printing names its PDF after it.
    int SekkeiNo = 0;
    std::string SekkeiTitle;
    int FoodListIndex = 0; // the feed selection dialog's library line at its last close

    bool FoodChanged = false;
    bool SekkeiChanged = false;
    // Files whose present content the program did not take in whole (a feed file it could
    // not read): each is kept as a backup beside itself before the program first replaces it.
    std::set<std::string> KeepOnReplace;
    bool ShowNR = false;

    zkt::PrintHeader PrintHeader;
    WindowPlace PreviewPlace;
    PickerPlace KyuyoPlace;
};

} // namespace zkt
