#include "spreadsheet/libreoffice/SylkFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/libreoffice/EnglishFormatCodes.h"
#include "spreadsheet/libreoffice/IoErrors.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"
#include "spreadsheet/model/ServerErrors.h"
#include "spreadsheet/output/OutputFile.h"
#include "spreadsheet/sylk/SylkFormats.h"

namespace tavlon::libreoffice {
namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using spreadsheet::Fail;
using spreadsheet::Quoted;
using sylk::AddSylkFormats;
using sylk::SylkCellFormats;
using sylk::SylkCellNumbers;
namespace fs = std::filesystem;

// Rows read by one call for the numbers: a call carries a bounded number of cells.
constexpr std::int32_t kBandRows = 4096;

// The first sheet of `document` and the area of its cells with content; no sheet when the
// document has none, no area when the sheet is empty.
struct FirstSheet {
  Reference<css::sheet::XSpreadsheet> sheet;
  std::optional<CellArea> area;
};

FirstSheet FindFirstSheet(const Reference<css::lang::XComponent>& document) {
  Reference<css::sheet::XSpreadsheetDocument> spreadsheet(document, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(spreadsheet->getSheets(), UNO_QUERY_THROW);
  if (sheets->getCount() == 0) return {};
  FirstSheet first;
  first.sheet.set(sheets->getByIndex(0), UNO_QUERY_THROW);
  first.area =
      QueryContentArea(Reference<css::sheet::XCellRangesQuery>(first.sheet, UNO_QUERY_THROW));
  return first;
}

SylkCellFormats FirstSheetFormats(const Reference<css::lang::XComponent>& document,
                                  const FirstSheet& first) {
  SylkCellFormats formats;
  if (!first.area) return formats;
  const CellArea& area = *first.area;

  EnglishFormatCodes codes(
      Reference<css::util::XNumberFormatsSupplier>(document, UNO_QUERY_THROW)->getNumberFormats());
  // Each group holds the cells that share all their attributes, the format among them.
  Reference<css::sheet::XUniqueCellFormatRangesSupplier> supplier(
      first.sheet->getCellRangeByPosition(area.firstColumn, area.firstRow, area.lastColumn,
                                          area.lastRow),
      UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> groups = supplier->getUniqueCellFormatRanges();
  // Each question to the office is a remote call: the count is asked once.
  const std::int32_t groupCount = groups->getCount();
  for (std::int32_t g = 0; g < groupCount; ++g) {
    Reference<css::sheet::XSheetCellRanges> group(groups->getByIndex(g), UNO_QUERY_THROW);
    std::int32_t key = 0;
    Reference<css::beans::XPropertySet>(group, UNO_QUERY_THROW)
        ->getPropertyValue("NumberFormat") >>= key;
    std::string code = codes.Of(key);
    if (code == "General") continue;
    for (const css::table::CellRangeAddress& a : group->getRangeAddresses()) {
      formats.Add(a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1, code);
    }
  }
  return formats;
}

// The numbers of the first sheet's cells, as the office holds them (numbers, dates and
// times, formulas with a number as result), read a band of rows at a time over the columns
// that hold any: the office's SYLK writer cuts them to 15 significant digits.
SylkCellNumbers FirstSheetNumbers(const FirstSheet& first) {
  SylkCellNumbers numbers;
  if (!first.area) return numbers;
  const CellArea& area = *first.area;
  using namespace css::sheet::CellFlags;
  Reference<css::sheet::XCellRangesQuery> query(
      first.sheet->getCellRangeByPosition(area.firstColumn, area.firstRow, area.lastColumn,
                                          area.lastRow),
      UNO_QUERY_THROW);
  std::map<std::int32_t, CellArea> bands;  // by band number: the rectangle around its parts
  for (const css::table::CellRangeAddress& a :
       query->queryContentCells(VALUE | DATETIME | FORMULA)->getRangeAddresses()) {
    for (std::int32_t band = a.StartRow / kBandRows; band <= a.EndRow / kBandRows; ++band) {
      const std::int32_t firstRow = std::max(a.StartRow, band * kBandRows);
      const std::int32_t lastRow = std::min(a.EndRow, band * kBandRows + kBandRows - 1);
      auto [entry, added] =
          bands.try_emplace(band, CellArea{firstRow, a.StartColumn, lastRow, a.EndColumn});
      if (added) continue;
      CellArea& bounds = entry->second;
      bounds.firstRow = std::min(bounds.firstRow, firstRow);
      bounds.lastRow = std::max(bounds.lastRow, lastRow);
      bounds.firstColumn = std::min(bounds.firstColumn, a.StartColumn);
      bounds.lastColumn = std::max(bounds.lastColumn, a.EndColumn);
    }
  }
  for (const auto& [band, bounds] : bands) {
    const css::uno::Sequence<css::uno::Sequence<css::uno::Any>> data =
        Reference<css::sheet::XCellRangeData>(
            first.sheet->getCellRangeByPosition(bounds.firstColumn, bounds.firstRow,
                                                bounds.lastColumn, bounds.lastRow),
            UNO_QUERY_THROW)
            ->getDataArray();
    for (std::int32_t r = 0; r < data.getLength(); ++r) {
      const css::uno::Sequence<css::uno::Any>& row = data[r];
      for (std::int32_t c = 0; c < row.getLength(); ++c) {
        // A text, and an empty cell, give no number.
        double number = 0;
        if (row[c] >>= number) {
          numbers.Add(bounds.firstRow + r + 1, bounds.firstColumn + c + 1, number);
        }
      }
    }
  }
  return numbers;
}

}  // namespace

void AddFormatsToSylkFile(const Reference<css::lang::XComponent>& document, const fs::path& file,
                          const fs::path& target) {
  const FirstSheet first = FindFirstSheet(document);
  const SylkCellFormats formats = FirstSheetFormats(document, first);
  const SylkCellNumbers numbers = FirstSheetNumbers(first);
  if (formats.Codes().empty() && numbers.Empty()) return;

  std::string sylk;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) FailSaving(target, errno, "reading the office's SYLK file back");
    sylk.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) FailSaving(target, errno, "reading the office's SYLK file back");
  }
  sylk = AddSylkFormats(sylk, formats, numbers);

  // Written over the office's file in place: it is the temporary file that replaces the
  // output only when it is complete (see SaveDocument), so a failure here leaves the output
  // as it was.
  try {
    output::OutputFile out(file);
    out.Write(sylk);
    out.Close();
  } catch (const std::system_error& error) {
    FailSaving(target, error.code().value(), "adding its number formats");
  }
}

}  // namespace tavlon::libreoffice
