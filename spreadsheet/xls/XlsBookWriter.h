#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/xls/BiffWriter.h"
#include "spreadsheet/xls/SharedStringsWriter.h"

namespace tavlon::xls {

// An Excel 97 (BIFF8) workbook stream of one worksheet, laid out as the office's export lays
// one out: the workbook globals (fonts, number formats, the style and cell XF records, the
// styles, the sheet's BOUNDSHEET, the shared strings), then the worksheet.
class XlsBookWriter {
 public:
  // `excelCodes`: the number format codes that the cells use, in Excel's syntax, "General"
  // first. Each gets a FORMAT record, from id 164 on, in this order.
  explicit XlsBookWriter(std::vector<std::string> excelCodes);

  // The index of the cell XF record of the format `excelCodes[format]`, its text wrapped
  // (as the office writes a text with a line break) or not: XF 15 for the general format
  // unwrapped.
  std::uint16_t CellXf(std::size_t format, bool wrapped);
  SharedStringsWriter& Strings() { return strings_; }

  // The whole stream: the globals, then `worksheet` (see WorksheetWriter), named
  // `sheetName`.
  std::string Stream(const std::string& sheetName, const BiffStream& worksheet) const;

 private:
  std::vector<std::string> excelCodes_;
  std::map<std::pair<std::size_t, bool>, std::uint16_t> cellXfs_;  // by format and wrapping
  SharedStringsWriter strings_;
};

}  // namespace tavlon::xls
