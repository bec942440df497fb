#pragma once

#include <string>

#include "spreadsheet/cache/HeldFormatTable.h"
#include "spreadsheet/model/SheetStore.h"

namespace tavlon::libreoffice {

// Writes the cells of one sheet, named `sheetName`, to `path` as an Excel 97 workbook, in
// this process (xls::XlsBookWriter): the same values, kinds, number formats, used range and
// heights of rows with line breaks that the office's Excel 97 export gives for the same
// cells, without the cells going to the office first. `formats` gives each format key's
// English-US code and kind. Texts keep their line breaks as the office keeps them, each an
// LF. The file is checked, written and put in place as SaveDocument does, and
// its failures, the format's row and column limits among them, are reported alike.
//
// Returns false, having saved nothing and left a file at `path` as it was, when the Excel
// form of a format's code is not known here (xls::ExcelFormatCode): the office must write
// the file then.
bool SaveSheetAsXls(spreadsheet::SheetStore& cells, spreadsheet::HeldFormatTable& formats,
                    const std::string& sheetName, const std::string& path);

}  // namespace tavlon::libreoffice
