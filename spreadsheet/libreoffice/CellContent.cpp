#include "spreadsheet/libreoffice/CellContent.h"

#include <algorithm>
#include <array>

#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/table/CellContentType.hpp>

#include "spreadsheet/libreoffice/UnoStrings.h"

namespace tavlon::libreoffice {
namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

struct ErrorName {
  std::uint16_t office;  // css::sheet::FormulaError
  std::int32_t excel;    // Excel's xlErr number
  const char* formula;
};

// The office's Excel 97 filter writes a formula of an error constant as #N/A. Where a
// plain calculation gives the error in both the office and Excel, that formula is used
// instead, so that the error survives an .xls file; the others stay constants.
constexpr std::int32_t kErrorBase = static_cast<std::int32_t>(0x800A0000);
constexpr std::array<ErrorName, 7> kErrors = {{
    {521, 2000, "=#NULL!"},
    {532, 2007, "=1/0"},
    {519, 2015, "=\"a\"+1"},
    {524, 2023, "=#REF!"},
    {525, 2029, "=#NAME?"},
    {503, 2036, "=10^400"},
    {32767, 2042, "=NA()"},
}};

}  // namespace

automation::ErrorCode ErrorFromOffice(std::uint16_t officeError) {
  for (const ErrorName& name : kErrors) {
    if (name.office == officeError) return {kErrorBase | name.excel};
  }
  return {kErrorBase | 2015};
}

bool IsCellError(automation::ErrorCode error) {
  return std::any_of(kErrors.begin(), kErrors.end(), [&](const ErrorName& name) {
    return (kErrorBase | name.excel) == error.scode;
  });
}

rtl::OUString ErrorFormula(automation::ErrorCode error) {
  for (const ErrorName& name : kErrors) {
    if ((kErrorBase | name.excel) == error.scode)
      return rtl::OUString::createFromAscii(name.formula);
  }
  return "=#VALUE!";
}

std::optional<CellArea> QueryContentArea(const Reference<css::sheet::XCellRangesQuery>& range) {
  using namespace css::sheet::CellFlags;
  Reference<css::sheet::XSheetCellRanges> cells =
      range->queryContentCells(VALUE | DATETIME | STRING | FORMULA);
  std::optional<CellArea> area;
  for (const css::table::CellRangeAddress& address : cells->getRangeAddresses()) {
    if (!area) {
      area = CellArea{address.StartRow, address.StartColumn, address.EndRow, address.EndColumn};
      continue;
    }
    area->firstRow = std::min(area->firstRow, address.StartRow);
    area->firstColumn = std::min(area->firstColumn, address.StartColumn);
    area->lastRow = std::max(area->lastRow, address.EndRow);
    area->lastColumn = std::max(area->lastColumn, address.EndColumn);
  }
  return area;
}

CellContent ReadCell(const Reference<css::table::XCell>& cell) {
  css::table::CellContentType type = cell->getType();
  if (type == css::table::CellContentType_EMPTY) return {};
  if (type == css::table::CellContentType_FORMULA) {
    if (std::int32_t error = cell->getError(); error != 0) {
      return ErrorFromOffice(static_cast<std::uint16_t>(error));
    }
  }
  // The data array gives a formula's result as it is, where the cell's text would be the
  // result as formatted.
  Reference<css::sheet::XCellRangeData> data(cell, UNO_QUERY_THROW);
  css::uno::Any value = data->getDataArray()[0][0];
  double number = 0;
  if (value >>= number) return number;
  rtl::OUString text;
  value >>= text;
  return ToUtf8(text);
}

}  // namespace tavlon::libreoffice
