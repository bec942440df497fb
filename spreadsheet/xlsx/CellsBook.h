#pragma once

#include <string>

#include "spreadsheet/cache/ReadOnlyBook.h"
#include "spreadsheet/xlsx/XlsxFormatTable.h"
#include "spreadsheet/xlsx/XlsxParts.h"
#include "spreadsheet/xlsx/XlsxSheetCells.h"

namespace tavlon::xlsx {

// A workbook that a reader of this process has read into sheets of cells (SheetCells), whose
// styles name the number formats of `StyleFormats` by index, as Excel's files do, or whose
// formats the reader tells by style index (StyleFormatOf): each sheet
// is served from a cached copy of its cells, the format of any cell answered from its own
// style, its row's or its column's. Like every workbook read here, it is open for reading
// only.
class CellsBook : public spreadsheet::ReadOnlyBook {
 public:
  // `source` words what the workbook was read from in errors ("an .xlsx file").
  CellsBook(std::string name, std::string source, StyleFormats styles);
  // A workbook whose styles' formats `formatOf` tells (an OpenDocument's cell styles).
  CellsBook(std::string name, std::string source, StyleFormatOf formatOf);

  // Adds a sheet after the others. Resolves its formats now: a format that cannot be served
  // as the office would raises OfficeNeeded here, before the workbook is handed out. In a
  // workbook of the 1904 date system (`date1904`), the numbers of date and time cells move
  // into the 1900 system, so that each keeps its day.
  void AddCellsSheet(const std::string& sheetName, SheetCells cells, bool date1904);

  spreadsheet::NumberFormatTable& Formats() override { return formats_; }

 private:
  XlsxFormatTable formats_;
};

}  // namespace tavlon::xlsx
