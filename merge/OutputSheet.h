#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The most characters an Excel cell holds: what an XLS output keeps of a text
// (OutputFormat::textLimit), and where the office cuts the texts it reads from .xlsx files.
inline constexpr std::int32_t kExcelTextLimit = 32'767;

// A sheet whose rows would pass the last row or the last column of the output sheet.
// Like a refusal of the spreadsheet application, it concerns one workbook: the command
// line's --keep-going leaves that workbook out. what() names the sheet (and, once the
// run has named it, the workbook) and the limit passed.
class OutputSheetFull : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A cell whose text is longer than the output's format keeps (OutputFormat::textLimit):
// the format would cut it without a word. A kind of OutputSheetFull, so that --keep-going
// leaves the workbook out; what() names the sheet and the cell (and, once the run has named
// it, the workbook), the text's length and the limit.
class OutputTextTooLong : public OutputSheetFull {
 public:
  using OutputSheetFull::OutputSheetFull;
};

// Throws OutputSheetFull when the rows `rows` of the sheet named `sheetName`, whose used
// range ends at column `lastColumn`, cannot be written from output row `outRow` on: the
// last of them would lie below the output sheet's last row, or the sheet's columns and
// the two name columns would pass its last column. Returns when they fit.
void CheckSheetFitsOutput(const std::string& sheetName, const RowSpan& rows,
                          std::int32_t lastColumn, std::int32_t outRow);

// Throws OutputSheetFull when the sheet named `sheetName`, placed by its header, brings the
// matched output columns to `matchedColumns`, which with the two name columns pass the last
// column of the output sheet. Returns when they fit.
void CheckHeadersFitOutput(const std::string& sheetName, std::int32_t matchedColumns);

// 1048576 as "1,048,576", for messages.
std::string WithThousands(std::int64_t value);

// The length of a UTF-8 text in UTF-16 units, as Excel and the office count a cell's
// characters: a character beyond U+FFFF counts twice.
std::int64_t TextLength(std::string_view utf8);

// A cell's address in A1 style: row 2, column 28 is "AB2".
std::string CellAddress(std::int32_t row, std::int32_t column);

// Whether the office reads the workbook at `path` as an Office Open XML workbook (.xlsx,
// .xlsm, by its extension ignoring ASCII case), whose longer texts it cuts to
// kExcelTextLimit characters as it reads them.
bool ReadAsOfficeOpenXml(const std::string& path);

// The warning for a text of kExcelTextLimit characters read from such a workbook, in the
// cell at `row`, `column` of the sheet named `sheetName`: it may have been longer in the file.
std::string CutOnReadingMessage(const std::string& sheetName, std::int32_t row,
                                std::int32_t column);

// The message of OutputTextTooLong for the text of `length` characters in the cell at
// `row`, `column` of the sheet named `sheetName`, where a file of the output format
// labelled `formatLabel` ("XLS") keeps `limit` characters of a cell.
std::string TextTooLongMessage(const std::string& sheetName, std::int32_t row, std::int32_t column,
                               std::int64_t length, std::string_view formatLabel,
                               std::int32_t limit);

}  // namespace tavlon::merge
