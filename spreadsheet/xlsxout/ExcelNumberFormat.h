#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlon::xlsxout {

// A number format as an .xlsx file names it: a built-in format by its id alone, which each
// Excel shows in the reader's own locale as it shows the source's (14, the short date, is
// 2023/3/15 in a Japanese Excel), or a custom code of the file's own.
struct ExcelNumberFormat {
  std::int32_t builtInId = -1;  // -1: a custom code
  std::string code;             // the custom code; empty for a built-in format
  friend bool operator==(const ExcelNumberFormat&, const ExcelNumberFormat&) = default;
};

// The .xlsx format of the format whose code in the office's English-US syntax is
// `englishCode` ("M/D/YYYY", "0.00%", "BOOLEAN"): Excel's built-in format when the code is
// the one the office reads for that built-in id (xlsx::BuiltInOfficeFormat; the lowest id
// when several share it), else the code in Excel's syntax (xls::ExcelFormatCode). nullopt
// when the Excel form of the code is not known here.
std::optional<ExcelNumberFormat> ExcelNumberFormatOf(std::string_view englishCode);

}  // namespace tavlon::xlsxout
