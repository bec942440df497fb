#include "spreadsheet/xlsxout/ExcelNumberFormat.h"

#include "spreadsheet/xls/ExcelFormatCode.h"
#include "spreadsheet/xlsx/XlsxFormatCodes.h"

namespace tavlon::xlsxout {
namespace {

// The built-in ids whose format is the same in every Excel but for the locale's own
// separators, dates and currency: 23 to 36 and 50 and up are the East Asian ids, which only
// an Excel of those locales knows, and the office reads them as the plain ids' codes.
bool InternationalId(std::int32_t id) { return id <= 22 || (id >= 37 && id <= 49); }

}  // namespace

std::optional<ExcelNumberFormat> ExcelNumberFormatOf(std::string_view englishCode) {
  for (std::int32_t id = 0; id <= 49; ++id) {
    if (!InternationalId(id)) continue;
    const std::optional<xlsx::OfficeFormat> builtIn = xlsx::BuiltInOfficeFormat(id);
    if (builtIn && builtIn->code == englishCode) return ExcelNumberFormat{id, {}};
  }
  std::optional<std::string> code = xls::ExcelFormatCode(englishCode);
  if (!code) return std::nullopt;
  return ExcelNumberFormat{-1, std::move(*code)};
}

}  // namespace tavlon::xlsxout
