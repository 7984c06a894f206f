// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "state/AppState.h"

#include "state/CowInput.h"
#include "state/Ration.h" // PricePerKg, which a design read applies

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace zkt {

inline constexpr int kDesigns = 300;
inline constexpr int kRecordsPerDesign = 21; // a header and one record per slot
inline constexpr std::size_t kSekkeiRecordSize = 90;
inline constexpr std::size_t kSekkeiTextBytes = 34;
inline constexpr std::size_t kSekkeiFileSize = kDesigns * kRecordsPerDesign * kSekkeiRecordSize;
// A longer file keeps what lies beyond its 300 designs, but one of many times the size
// is no design file.
inline constexpr std::size_t kMaxSekkeiFileBytes = 8 << 20;

// The numbers of a design that the windows would not take: a cow value outside its field's
// range (the gain only where the parity takes one), a slot's composition outside 0 to
// kFoodValueMax, an amount outside 0 to under kAmountLimit, a package size or price outside
// 0 to under kPackLimit. A number that is not finite (NaN, infinity) is one of them, though it
// reads as 0.
struct SekkeiOutOfRange {
    std::vector<CowField> Cow;
    bool Nin = false;          // late pregnancy other than 0 or 1 (the printout would say
                               // pregnant where the calculation says not)
    std::vector<int> Feeds;    // slots whose composition is out of range
    std::vector<int> Amounts;  // slots whose amount is
    std::vector<int> Packages; // slots whose package size or price is
    bool Empty() const { return Cow.empty() && !Nin && Feeds.empty() && Amounts.empty() && Packages.empty(); }
};

// One design as the file holds it.
struct SekkeiDesign {
    std::string Title; // as stored, trailing blanks included
    CowStates Cow;
    KyuyoTable Kyuyo;  // slots 1..20; slot 0 is not stored
    CostTable Cost;    // 1..20
};

using SekkeiTitles = std::array<std::string, kDesigns + 1>; // [0] unused

// A design whose title, without trailing blanks, is empty.
bool IsFreeSekkei(const std::string& title);

// The design that a new file holds in every place: blank title, BW 600, San 3, DG 3, no feeds.
SekkeiDesign EmptySekkei();

// Creates (or replaces) a design file of 300 empty designs. Written whole to a temporary
// file and renamed, so a failure leaves no half file.
FileStatus MakeSekkeiFile(const std::string& path);

// The design book's opening of the file in use: a missing file whose folder exists is made
// a new design file of 300 free designs, as MakeSekkeiFile makes it, and `created` says so.
// A file that is there is left as it is (Ok); a folder that does not exist gives NotFound.
FileStatus MakeSekkeiFileIfMissing(const std::string& path, bool& created);

// The design operations. Each opens the file, works on the records of one design (or on
// the titles) and closes it. A file shorter than 300 designs is not an error: what lies
// beyond its end reads as the empty design, and writing there first fills the gap with
// empty designs. The writes change the existing file in place and never shorten it; a
// write that fails puts back what it had changed. A missing file is NotFound, not created;
// a write-protected one ReadOnly. A design number outside 1..300 is OutOfRange. A file
// whose first record holds no zero byte (text, such as a feed file) is BadFormat for all
// of them, and one beyond kMaxSekkeiFileBytes TooLarge; nothing is read or written then.
FileStatus ReadSekkeiTitles(const std::string& path, SekkeiTitles& titles);
FileStatus ReadSekkei(const std::string& path, int n, SekkeiDesign& design);
// The same, and which of its numbers are out of range (kept in `design` as read).
FileStatus ReadSekkei(const std::string& path, int n, SekkeiDesign& design, SekkeiOutOfRange& outOfRange);
FileStatus WriteSekkei(const std::string& path, int n, const SekkeiDesign& design);
// A blank title, the given cow state and 20 empty slots.
FileStatus ClearSekkei(const std::string& path, int n, const CowStates& cow);

// The same on the application state and the file `CurrentSekkeiFile` names. Reading
// replaces the current cow state and slots 1..20 of the ration and their costs, each
// slot's price per kg recomputed from its package, and clears `SekkeiChanged`; on failure
// the state is left as it was. Writing stores the current cow and ration under `title` and
// clears `SekkeiChanged`. Clearing writes the current cow state and changes no flag.
FileStatus ReadSekkeiTitles(const AppState& s, SekkeiTitles& titles);
FileStatus ReadSekkei(AppState& s, int n, std::string& title);
// The design book's read: what is out of range is not taken, and `refused` names it. A cow
// value keeps the current one; a slot whose composition is out of range reads empty; an
// amount, package size or price out of range reads as 0. So the state holds only what its
// windows could have been given, and every number shows whole.
FileStatus ReadSekkei(AppState& s, int n, std::string& title, SekkeiOutOfRange& refused);
FileStatus WriteSekkei(AppState& s, int n, const std::string& title);
FileStatus ClearSekkei(const AppState& s, int n);

} // namespace zkt
