#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/xlsx/XlsxFormatCodes.h"
#include "spreadsheet/xlsx/XlsxParts.h"

namespace tavlon::xlsx {

// The office's format of a cell style, by the style's index. Throws OfficeNeeded when the
// style's format has no office code known here, or the style does not exist.
using StyleFormatOf = std::function<OfficeFormat(std::int32_t style)>;

// The office's format of the cell style `style` of an Excel workbook: its numFmtId's
// built-in format, or the office's code for its custom code. Style 0, which a workbook
// without styles gives every cell, is the general format.
OfficeFormat ExcelStyleFormat(const StyleFormats& styles, std::int32_t style);

// The number formats of one workbook read here: a key for each office code its cells show,
// the general format being key 0. Keys are made as the cells' styles are resolved; after
// that the table is only read.
class XlsxFormatTable : public spreadsheet::NumberFormatTable {
 public:
  // `bookName` names the workbook in errors; it must outlive the table. `source` words what
  // the workbook was read from ("an .xlsx file").
  XlsxFormatTable(StyleFormatOf formatOf, const std::string& bookName, std::string source);

  // The key of the cell style `style`. Throws OfficeNeeded as `formatOf` does.
  std::int32_t KeyOfStyle(std::int32_t style);
  // The key of the truth value format.
  std::int32_t LogicalKey();

  std::string Code(std::int32_t key) override;
  std::int16_t Kind(std::int32_t key) override;
  // Only the codes the workbook's cells have, and the truth value format: any other fails,
  // naming the workbook, as the workbook cannot be saved anyway.
  std::int32_t Key(const std::string& code) override;
  // The general and the truth value format only; any other kind fails, naming the workbook.
  std::int32_t StandardKey(std::int16_t kind) override;

 private:
  std::int32_t Add(const OfficeFormat& format);
  [[noreturn]] void Refuse(const std::string& format) const;

  StyleFormatOf formatOf_;
  const std::string& bookName_;
  std::string source_;
  std::vector<OfficeFormat> formats_;  // by key
  std::map<std::string, std::int32_t> keyOfCode_;
  std::map<std::int32_t, std::int32_t> keyOfStyle_;
};

}  // namespace tavlon::xlsx
