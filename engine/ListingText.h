#pragma once

#include <span>
#include <string>
#include <string_view>

// The listing's lines as text to take elsewhere: a row's number, the same
// without grouping, and the whole listing aligned. Qt-free; lines are UTF-8
// as listing() writes them.
namespace ovel::engine {

// The number a listing line shows: its text up to the two blanks that set
// off the unit label, without blanks before it. A line without such blanks
// is all number.
std::string_view rowNumber(std::string_view line);

// The number with every thousands separator taken out, for a spreadsheet or
// a shell that reads plain digits; the decimal separator stays. An empty
// separator leaves the number as it is.
std::string withoutGrouping(std::string_view number, std::string_view thousands);

// The lines right-aligned as the window shows them, each padded with blanks
// at the left to the longest line's length in characters, a line each
// ("\n" after every line). No lines give an empty text.
std::string alignedListing(std::span<const std::string> lines);

} // namespace ovel::engine
