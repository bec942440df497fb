#include "bench/peers/FloorMerge.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/libreoffice/Session.h"
#include "spreadsheet/libreoffice/UnoProperties.h"
#include "spreadsheet/libreoffice/UnoRuntime.h"
#include "spreadsheet/libreoffice/UnoStrings.h"

namespace tavlon::bench {
namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using namespace tavlon::libreoffice;

Reference<css::container::XIndexAccess> Sheets(const Reference<css::lang::XComponent>& book) {
  return Reference<css::container::XIndexAccess>(
      Reference<css::sheet::XSpreadsheetDocument>(book, UNO_QUERY_THROW)->getSheets(),
      UNO_QUERY_THROW);
}

Reference<css::sheet::XSpreadsheet> SheetAt(const Reference<css::lang::XComponent>& book,
                                            std::int32_t index) {
  return Reference<css::sheet::XSpreadsheet>(Sheets(book)->getByIndex(index), UNO_QUERY_THROW);
}

// Appends the rows of `sheet` to `out` from `outRow` on (0-based), each led by the names.
void CopySheet(const Reference<css::sheet::XSpreadsheet>& sheet, const Any& bookName,
               const Reference<css::sheet::XSpreadsheet>& out, std::int32_t& outRow) {
  const std::optional<CellArea> area =
      QueryContentArea(Reference<css::sheet::XCellRangesQuery>(sheet, UNO_QUERY_THROW));
  if (!area) return;
  const Sequence<Sequence<Any>> values =
      Reference<css::sheet::XCellRangeData>(
          sheet->getCellRangeByPosition(0, 0, area->lastColumn, area->lastRow), UNO_QUERY_THROW)
          ->getDataArray();
  const Any sheetName(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
  const std::int32_t width = area->lastColumn + 3;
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

void FloorMerge(const std::vector<std::filesystem::path>& inputs,
                const std::filesystem::path& output) {
  LocalContext();
  Session session(ServerOptions{});
  session.Require();
  const Reference<css::frame::XComponentLoader>& loader = session.Loader();
  const Reference<css::lang::XComponent> result = loader->loadComponentFromURL(
      "private:factory/scalc", "_blank", 0, Properties({Property("Hidden", Any(true))}));
  const Reference<css::sheet::XSpreadsheet> out = SheetAt(result, 0);
  std::int32_t outRow = 0;
  for (const std::filesystem::path& input : inputs) {
    const Reference<css::lang::XComponent> book = loader->loadComponentFromURL(
        FileUrl(input.string()), "_blank", 0,
        Properties(
            {Property("Hidden", Any(true)), Property("ReadOnly", Any(true)),
             Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE))}));
    const Any bookName(ToOUString(input.filename().string()));
    const std::int32_t sheetCount = Sheets(book)->getCount();
    for (std::int32_t i = 0; i < sheetCount; ++i)
      CopySheet(SheetAt(book, i), bookName, out, outRow);
    Reference<css::util::XCloseable>(book, UNO_QUERY_THROW)->close(true);
  }
  SaveDocument(result, output.string(), kFormatCsv);
  Reference<css::util::XCloseable>(result, UNO_QUERY_THROW)->close(true);
  session.Quit();
}

}  // namespace tavlon::bench
