#include "merge/OutputSheet.h"

namespace tavlon::merge {

std::string WithThousands(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return value < 0 ? "-" + digits : digits;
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
  const std::int64_t lastOutRow = std::int64_t{outRow} + rows.RowsToCopy - 1;
  if (lastOutRow > kOutputSheetRows) {
    const char* noun = rows.RowsToCopy == 1 ? " row" : " rows";
    throw OutputSheetFull(sheet + "its " + WithThousands(rows.RowsToCopy) + noun +
                          ", written from output row " + WithThousands(outRow) +
                          " on, pass the last row of the output sheet, row " +
                          WithThousands(kOutputSheetRows));
  }
}

}  // namespace tavlon::merge
