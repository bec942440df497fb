#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "spreadsheet/model/Workbook.h"

// What a workbook of the object model holds, as short texts that the readers' tests compare.
namespace tavlon::testsupport {

// "B2" as the 0-based row 1 and column 1.
std::pair<std::int32_t, std::int32_t> CellAt(const std::string& cell);

// A cell as the model reads it: its content and its format code ("Double(1.5) General").
std::string CellText(spreadsheet::Workbook& book, std::int32_t sheet, const std::string& cell);

// Each sheet in order, a line of its name and content area, "first row,column:last
// row,column" (0-based) or "none" ("一覧 1,1:4,7").
std::string SheetsText(spreadsheet::Workbook& book);

}  // namespace tavlon::testsupport
