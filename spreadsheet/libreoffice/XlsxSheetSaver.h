#pragma once

#include <string>

#include "spreadsheet/cache/HeldFormatTable.h"
#include "spreadsheet/model/SheetStore.h"

namespace tavlon::libreoffice {

// Writes the cells of one sheet, named `sheetName`, to `path` as an Excel 2007 (.xlsx)
// workbook, in this process (xlsxout::XlsxBookWriter), streamed row by row: the cells the
// office's .xlsx export would write for them (each cell with content, and each empty cell of
// a format other than General, up to the last row and column with content), with every
// number exactly as held (the fewest digits that read back as the same double, where the
// office keeps 15), each format a built-in one by its id (xlsxout::ExcelNumberFormatOf),
// texts inline with their line breaks as LFs and their rows as tall as the office makes
// them, truth values and errors as themselves. `formats` gives each format key's English-US
// code and kind. The file is checked, written and put in place as SaveDocument does, and its
// failures are reported alike.
//
// Returns false, having saved nothing and left a file at `path` as it was, when the Excel
// form of a format's code is not known here: the office must write the file then.
bool SaveSheetAsXlsx(spreadsheet::SheetStore& cells, spreadsheet::HeldFormatTable& formats,
                     const std::string& sheetName, const std::string& path);

}  // namespace tavlon::libreoffice
