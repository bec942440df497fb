#pragma once

#include <string>

#include "spreadsheet/model/SheetStore.h"
#include "spreadsheet/model/Workbook.h"

namespace tavlon::libreoffice {

// Writes the cells of one sheet to `path` as CSV, in this process (csv::CsvWriter), each
// cell as shown through its number format (numfmt::NumberFormat): what the office's CSV
// filter gives for the same sheet, without the cells going to the office first. Every row
// from the first one to the last one with content holds the fields from column A to the
// last column with content. The file is checked, written and put in place as SaveDocument
// does, and its failures are reported alike.
//
// Returns false, having saved nothing and left a file at `path` as it was, when a cell's
// format is one the renderer cannot show: the office must write the file then.
bool SaveSheetAsCsv(spreadsheet::SheetStore& cells, spreadsheet::NumberFormatTable& formats,
                    const std::string& path);

}  // namespace tavlon::libreoffice
