#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/xlsxout/ExcelNumberFormat.h"

namespace tavlon::xlsxout {

// The cell formats (the styles part's cellXfs) of a workbook being written: each a number
// format, and whether its text wraps at line breaks. Index 0 is General, not wrapped, the
// format of a cell without "s". Formats are added as the cells are written; the part is
// made after them.
class XlsxStyles {
 public:
  XlsxStyles();

  // The index of the cell format of `format` (wrapped or not), added if new.
  std::uint32_t CellFormat(const ExcelNumberFormat& format, bool wrapped);

  // The styles part (xl/styles.xml): the custom codes numbered from 164, as Excel numbers
  // them, one font, the two fills and the border every file has, and the cell formats.
  std::string Part() const;

 private:
  struct CellXf {
    std::int32_t numFmtId;
    bool wrapped;
  };
  std::int32_t NumFmtId(const ExcelNumberFormat& format);

  std::vector<std::pair<std::int32_t, std::string>> customCodes_;  // id, code
  std::map<std::string, std::int32_t> idOfCode_;
  std::vector<CellXf> cellXfs_;
  std::map<std::pair<std::int32_t, bool>, std::uint32_t> indexOfXf_;
};

}  // namespace tavlon::xlsxout
