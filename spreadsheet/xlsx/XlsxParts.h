#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/xlsx/XlsxPackage.h"

// The parts of an .xlsx package that say what its sheets hold, apart from the sheets' own
// cells (XlsxSheetCells): which part is the workbook, its sheets in order, the shared
// strings and the number formats of the cell styles. Each reader throws OfficeNeeded when
// the part holds what it cannot serve as the office would.
namespace tavlon::xlsx {

// A relationship of a part: its type (the full URI) and the part it leads to.
struct Relationship {
  std::string type;
  std::string target;  // resolved from the package's root (ResolveTarget)
};

// The relationships of the part `source`, by id; none when it has no relationships part.
std::map<std::string, Relationship> ReadRelationships(const XlsxPackage& package,
                                                      std::string_view source);

// The workbook part the package's root relationships name ("xl/workbook.xml" mostly).
// Throws OfficeNeeded when there is none, or when it is written in strict namespaces.
std::string FindWorkbookPart(const XlsxPackage& package);

// A sheet of the workbook, in the workbook's order.
struct SheetEntry {
  std::string name;
  std::string part;  // the worksheet's part, from the package's root
};

struct WorkbookEntries {
  std::vector<SheetEntry> worksheets;  // chart and dialog sheets left out, hidden ones kept
  bool date1904 = false;
};

// The worksheets the workbook part lists. Throws OfficeNeeded when it lists more sheets than
// the reader takes in (ReaderLimits.h), or names one part for two sheets.
WorkbookEntries ReadWorkbook(const XlsxPackage& package, const std::string& workbookPart);

// The shared strings, by index; a rich text's runs joined into one text. The part is found
// through the workbook's relationships. Throws OfficeNeeded when its strings, or the bytes of
// their texts, are more than the reader takes in (ReaderLimits.h): counted as they are read,
// before they are held.
std::vector<std::string> ReadSharedStrings(const XlsxPackage& package,
                                           const std::string& workbookPart);

// The number format of each cell style (cellXfs, by index): its numFmtId, and the code the
// workbook gives the custom ones (numFmts, by id).
struct StyleFormats {
  std::vector<std::int32_t> formatIdByStyle;
  std::map<std::int32_t, std::string> customCodes;
};

StyleFormats ReadStyleFormats(const XlsxPackage& package, const std::string& workbookPart);

}  // namespace tavlon::xlsx
