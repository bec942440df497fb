/*
 * Words cells and sheets of a workbook for comparison: CellText finds its cell through CellAt, and
 * SheetsText has AreaText describe each sheet's content area.
 */
#include "tests/support/WorkbookTexts.h"

#include "merge/automation/Variant.h"

namespace tavlon::testsupport {

std::pair<std::int32_t, std::int32_t> CellAt(const std::string& cell) {
  std::int32_t column = 0;
  std::size_t i = 0;
  // Letters count as base 26 digits from 1 to 26: "AB12" gives 1, then 1 * 26 + 2 = 28, so column
  // 27 and row 11 from 0. Digits sort below 'A' and end the loop. Letters must be capitals, and
  // std::stoi throws when no row number follows.
  for (; i < cell.size() && cell[i] >= 'A'; ++i) column = column * 26 + (cell[i] - 'A' + 1);
  return {std::stoi(cell.substr(i)) - 1, column - 1};
}

std::string CellText(spreadsheet::Workbook& book, std::int32_t sheet, const std::string& cell) {
  auto [row, column] = CellAt(cell);
  spreadsheet::SheetStore& cells = book.SheetAt(sheet).Cells();
  return automation::Describe(cells.Content(row, column)) + " " +
         book.Formats().Code(cells.FormatKey(row, column));
}

namespace {

std::string AreaText(spreadsheet::Workbook& book, std::int32_t sheet) {
  std::optional<spreadsheet::CellArea> area = book.SheetAt(sheet).Cells().ContentArea();
  if (!area) return "none";
  return std::to_string(area->firstRow) + "," + std::to_string(area->firstColumn) + ":" +
         std::to_string(area->lastRow) + "," + std::to_string(area->lastColumn);
}

}  // namespace

std::string SheetsText(spreadsheet::Workbook& book) {
  std::string text;
  for (std::int32_t sheet = 0; sheet < book.SheetCount(); ++sheet) {
    text += book.SheetAt(sheet).Name() + " " + AreaText(book, sheet) + "\n";
  }
  return text;
}

}  // namespace tavlon::testsupport
