#pragma once

#include <cstdint>
#include <string>

// The letters by which A1 names call a column.
namespace tavlon::spreadsheet {

// Appends the letters of the 1-based `column` ("A" for 1, "Z", "AA", ..., "XFD" for 16,384).
// REQUIRES: column >= 1.
void AppendColumnLetters(std::string& out, std::int32_t column);

// The letters of the 1-based `column`, as AppendColumnLetters writes them.
std::string ColumnLetters(std::int32_t column);

}  // namespace tavlon::spreadsheet
