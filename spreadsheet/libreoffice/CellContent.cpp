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
};

constexpr std::array<ErrorName, 7> kErrors = {{
    {521, spreadsheet::cellerror::kNull},
    {532, spreadsheet::cellerror::kDiv0},
    {519, spreadsheet::cellerror::kValue},
    {524, spreadsheet::cellerror::kRef},
    {525, spreadsheet::cellerror::kName},
    {503, spreadsheet::cellerror::kNum},
    {32767, spreadsheet::cellerror::kNA},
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
  const std::string_view formula = spreadsheet::ErrorFormula(error);
  return rtl::OUString(formula.data(), static_cast<sal_Int32>(formula.size()),
                       RTL_TEXTENCODING_ASCII_US);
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
