#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "merge/RowArithmetic.h"

// How much the output sheet holds, and the test made before a sheet's rows are written to
// it, so that a sheet that cannot fit is refused whole, naming itself and the limit it
// passes, instead of failing on the first cell past the edge.
namespace tavlon::merge {

// The first sheet of a new workbook of the spreadsheet application: rows 1 to 1,048,576
// and columns 1 to 16,384 (A to XFD), as both servers make it (tests/conformance holds
// them to it). Known here rather than asked, so that the run makes no call more.
inline constexpr std::int32_t kOutputSheetRows = 1'048'576;
inline constexpr std::int32_t kOutputSheetColumns = 16'384;

// Each output row starts with the workbook's name and the sheet's name.
inline constexpr std::int32_t kNameColumns = 2;

// A sheet whose rows would pass the last row or the last column of the output sheet.
// Like a refusal of the spreadsheet application, it concerns one workbook: the command
// line's --keep-going leaves that workbook out. what() names the sheet (and, once the
// run has named it, the workbook) and the limit passed.
class OutputSheetFull : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws OutputSheetFull when the rows `rows` of the sheet named `sheetName`, whose used
// range ends at column `lastColumn`, cannot be written from output row `outRow` on: the
// last of them would lie below the output sheet's last row, or the sheet's columns and
// the two name columns would pass its last column. Returns when they fit.
void CheckSheetFitsOutput(const std::string& sheetName, const RowSpan& rows,
                          std::int32_t lastColumn, std::int32_t outRow);

// 1048576 as "1,048,576", for messages.
std::string WithThousands(std::int64_t value);

}  // namespace tavlon::merge
