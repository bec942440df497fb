#include "spreadsheet/libreoffice/CellContent.h"

#include <algorithm>
#include <array>

#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/table/CellContentType.hpp>

#include "spreadsheet/libreoffice/uno/UnoStrings.h"
#include "spreadsheet/model/CellErrors.h"

namespace tavlon::libreoffice {
namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

struct ErrorName {
  std::uint16_t office;  // css::sheet::FormulaError
  std::int32_t excel;    // Excel's error number (cellerror)
  const char* formula;
};

// The office's Excel 97 filter writes a formula of an error constant as #N/A. Where a
// plain calculation gives the error in both the office and Excel, that formula is used
// instead, so that the error survives an .xls file; the others stay constants.
constexpr std::array<ErrorName, 7> kErrors = {{
    {521, spreadsheet::cellerror::kNull, "=#NULL!"},
    {532, spreadsheet::cellerror::kDiv0, "=1/0"},
    {519, spreadsheet::cellerror::kValue, "=\"a\"+1"},
    {524, spreadsheet::cellerror::kRef, "=#REF!"},
    {525, spreadsheet::cellerror::kName, "=#NAME?"},
    {503, spreadsheet::cellerror::kNum, "=10^400"},
    {32767, spreadsheet::cellerror::kNA, "=NA()"},
}};

}  // namespace

automation::ErrorCode ErrorFromOffice(std::uint16_t officeError) {
  for (const ErrorName& name : kErrors) {
    if (name.office == officeError) return spreadsheet::CellError(name.excel);
  }
  return spreadsheet::CellError(spreadsheet::cellerror::kValue);
}

bool OfficeMayReformat(const CellContent& content) {
  return content.Kind() == automation::VariantKind::String ||
         content.Kind() == automation::VariantKind::Error;
}

rtl::OUString ErrorFormula(automation::ErrorCode error) {
  for (const ErrorName& name : kErrors) {
    if (spreadsheet::CellError(name.excel) == error)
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
