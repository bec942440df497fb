/*
 * Refuses a sheet that would run past the output sheet's edge, and words the messages about cell
 * texts that reach or pass a length limit. The two checks add up the space needed and either
 * return or throw OutputSheetFull; CheckSheetFitsOutput runs before the sheet's first cell is
 * written. For texts only the wording is made here: the copier measures with TextLength, then
 * decides whether to throw or to warn. Nothing here keeps state or calls the spreadsheet
 * application.
 */
#include "merge/OutputSheet.h"

#include "merge/OutputPath.h"
#include "merge/automation/AsciiCase.h"

namespace tavlon::merge {

std::string WithThousands(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Commas go in from the right, so an insertion never shifts the places still to come: 1048576
  // gets one at 4, then one at 1. The index is signed because it runs below zero, and stopping at
  // 0 keeps 999 from becoming ",999".
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return value < 0 ? "-" + digits : digits;
}

// Counts by lead bytes, without decoding: "é" (two bytes) gives 1, and a four-byte emoji gives 2,
// the size of its surrogate pair.
std::int64_t TextLength(std::string_view utf8) {
  std::int64_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // a character starts here
    if (byte >= 0xF0) ++units;           // and needs two UTF-16 units
  }
  return units;
}

std::string CellAddress(std::int32_t row, std::int32_t column) {
  std::string letters;
  // The letters have no zero digit, so 1 is taken off before each division: 28 gives B and leaves
  // 1, which gives A, hence "AB"; 26 gives Z and ends there.
  for (std::int64_t n = column; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters + std::to_string(row);
}

bool ReadAsOfficeOpenXml(const std::string& path) {
  const std::string extension = PathExtension(path);
  return automation::EqualsIgnoringAsciiCase(extension, ".xlsx") ||
         automation::EqualsIgnoringAsciiCase(extension, ".xlsm");
}

std::string CutOnReadingMessage(const std::string& sheetName, std::int32_t row,
                                std::int32_t column) {
  return "sheet \"" + sheetName + "\": cell " + CellAddress(row, column) + " holds a text of " +
         WithThousands(kExcelTextLimit) +
         " characters, the most that LibreOffice reads from a cell of an .xlsx file (and all "
         "that Excel holds); if the file holds more there, the rest was cut off";
}

std::string TextTooLongMessage(const std::string& sheetName, std::int32_t row, std::int32_t column,
                               std::int64_t length, std::string_view formatLabel,
                               std::int32_t limit) {
  return "sheet \"" + sheetName + "\": cell " + CellAddress(row, column) + " holds a text of " +
         WithThousands(length) + " characters, and an " + std::string(formatLabel) +
         " file keeps at most " + WithThousands(limit) + " characters of a cell";
}

void CheckSheetFitsOutput(const std::string& sheetName, const RowSpan& rows,
                          std::int32_t lastColumn, std::int32_t outRow) {
  // 64-bit sums: the row counter and the column count may be anywhere in their range.
  const std::string sheet = "sheet \"" + sheetName + "\": ";
  const std::int64_t columnsNeeded = std::int64_t{lastColumn} + kNameColumns;
  if (columnsNeeded > kOutputSheetColumns) {
    throw OutputSheetFull(sheet + "its " + WithThousands(lastColumn) +
                          " columns and the two name columns pass the last column of the " +
                          "output sheet, column " + WithThousands(kOutputSheetColumns) + " (XFD)");
  }
  // The first row lands on outRow itself, hence the minus 1: one row written at 1,048,576 still
  // fits, two do not.
  const std::int64_t lastOutRow = std::int64_t{outRow} + rows.RowsToCopy - 1;
  if (lastOutRow > kOutputSheetRows) {
    const char* noun = rows.RowsToCopy == 1 ? " row" : " rows";
    throw OutputSheetFull(sheet + "its " + WithThousands(rows.RowsToCopy) + noun +
                          ", written from output row " + WithThousands(outRow) +
                          " on, pass the last row of the output sheet, row " +
                          WithThousands(kOutputSheetRows));
  }
}

void CheckHeadersFitOutput(const std::string& sheetName, std::int32_t matchedColumns) {
  // matchedColumns is the output's total, not this sheet's own width; 16,382 is the most that
  // passes.
  const std::int64_t columnsNeeded = std::int64_t{matchedColumns} + kNameColumns;
  if (columnsNeeded > kOutputSheetColumns) {
    throw OutputSheetFull("sheet \"" + sheetName + "\": its headers bring the output to " +
                          WithThousands(matchedColumns) +
                          " header columns, which with the two name columns pass the last " +
                          "column of the output sheet, column " +
                          WithThousands(kOutputSheetColumns) + " (XFD)");
  }
}

}  // namespace tavlon::merge
