// SPDX-License-Identifier: MIT
#pragma once

#include "calc/Optimize.h"
#include "state/AppState.h"

#include <string>
#include <string_view>

namespace zkt {

// One design after it has been read and calculated, as the main window would hold it.
struct DesignResult {
    int No = 0;
    std::string Title; // trailing blanks removed
    AppState State;    // cow, ration and every result table after CalcRation
};

// A block of the grids' cell texts, readable in a terminal.
std::string DesignText(const DesignResult& d);

// One CSV row per design at full precision; the header names are fixed for scripts.
std::string DesignCsvHeader();
std::string DesignCsvRow(const DesignResult& d);

// One JSON object per design: numbers at full precision with the grid texts beside them.
std::string DesignJson(const DesignResult& d);

// A least-cost search on one design: the ration as read and as proposed, both calculated.
struct OptimizeReport {
    int No = 0;
    std::string Title;
    AppState Before, After;
    OptimizeResult Result;
    bool Library = false; // candidates came from a feed library
};
std::string OptimizeText(const OptimizeReport& r);
// feasible, status, message, slots (current and proposed kg), the sufficiency of each
// nutrient before and after, the cost per day before and after, what the bounds and prices
// are worth (binding, price_ranges, entry_prices), from a library the feeds it adds
// (added, search_stopped), and the conflicts.
std::string OptimizeJson(const OptimizeReport& r);

// The feed library: code, name and the twelve values of every feed that is not free.
std::string LibraryCsv(const FoodTable& table);
std::string LibraryJson(const FoodTable& table);

// Shortest text that reads back to the same number.
std::string ShortestDouble(double v);
std::string ShortestSingle(float v);

// A CSV field, quoted when it holds a comma, a double quote or a line end.
std::string CsvField(const std::string& text);
// Text from a file as the text and CSV output show it, so that it can neither move the
// terminal's cursor nor split a CSV row: tab, LF and CR as \t \n \r, the other control
// characters below 32 and DEL as \x1b and the like, C1 controls as \u0085 and the like,
// a byte that is not UTF-8 as \xff and the like, and a backslash doubled so that every
// escape reads back to one text.
std::string VisibleText(std::string_view text);
// A JSON string literal.
std::string JsonString(const std::string& text);

} // namespace zkt
