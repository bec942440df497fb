// One bulk read and one bulk write per sheet: the floor that the merge run's member calls
// are measured against.
#include "bench/server/BulkMerge.h"

#include <optional>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/uno/UnoProperties.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"

namespace tavlon::bench {
namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using namespace tavlon::libreoffice;

Reference<css::sheet::XSpreadsheet> SheetAt(const Reference<css::lang::XComponent>& document,
                                            std::int32_t index) {
  Reference<css::container::XIndexAccess> sheets(
      Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(),
      UNO_QUERY_THROW);
  return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(index), UNO_QUERY_THROW);
}

std::int32_t SheetCount(const Reference<css::lang::XComponent>& document) {
  return Reference<css::container::XIndexAccess>(
             Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(),
             UNO_QUERY_THROW)
      ->getCount();
}

// Appends the rows of `sheet` to the output at `outRow`, each led by the two names.
void CopySheet(const Reference<css::sheet::XSpreadsheet>& sheet, const Any& bookName,
               const Reference<css::sheet::XSpreadsheet>& out, std::int32_t& outRow) {
  std::optional<CellArea> area =
      QueryContentArea(Reference<css::sheet::XCellRangesQuery>(sheet, UNO_QUERY_THROW));
  if (!area) return;
  Sequence<Sequence<Any>> values =
      Reference<css::sheet::XCellRangeData>(
          sheet->getCellRangeByPosition(0, 0, area->lastColumn, area->lastRow), UNO_QUERY_THROW)
          ->getDataArray();
  Any sheetName(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
  std::int32_t width = area->lastColumn + 3;
  Sequence<Sequence<Any>> rows(values.getLength());
  for (std::int32_t r = 0; r < values.getLength(); ++r) {
    Sequence<Any> row(width);
    Any* cells = row.getArray();
    cells[0] = bookName;
    cells[1] = sheetName;
    for (std::int32_t c = 0; c < values[r].getLength(); ++c) cells[c + 2] = values[r][c];
    rows.getArray()[r] = row;
  }
  Reference<css::sheet::XCellRangeData>(
      out->getCellRangeByPosition(0, outRow, width - 1, outRow + values.getLength() - 1),
      UNO_QUERY_THROW)
      ->setDataArray(rows);
  outRow += values.getLength();
}

}  // namespace

Reference<css::lang::XComponent> BulkMerge(const Reference<css::frame::XComponentLoader>& loader,
                                           const std::vector<std::filesystem::path>& inputs) {
  Reference<css::lang::XComponent> output = loader->loadComponentFromURL(
      "private:factory/scalc", "_blank", 0, Properties({Property("Hidden", Any(true))}));
  Reference<css::sheet::XSpreadsheet> out = SheetAt(output, 0);
  std::int32_t outRow = 0;
  for (const std::filesystem::path& input : inputs) {
    Reference<css::lang::XComponent> document = loader->loadComponentFromURL(
        FileUrl(input.string()), "_blank", 0,
        Properties(
            {Property("Hidden", Any(true)), Property("ReadOnly", Any(true)),
             Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE))}));
    Any bookName(ToOUString(input.filename().string()));
    const std::int32_t sheetCount = SheetCount(document);
    for (std::int32_t i = 0; i < sheetCount; ++i) {
      CopySheet(SheetAt(document, i), bookName, out, outRow);
    }
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
  }
  return output;
}

}  // namespace tavlon::bench
