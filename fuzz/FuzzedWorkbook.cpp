#include "fuzz/FuzzedWorkbook.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/model/SheetStore.h"
#include "spreadsheet/xlsx/OfficeNeeded.h"

namespace tavlon::fuzz {
namespace {

// A merge reads every row of a used range; the fuzzer reads the first ones, so that an input
// with one cell at the sheet's last row costs no more than one with a few rows: the cost of
// a whole range is the benchmarks' to measure.
constexpr std::int32_t kRowsRead = 2'000;

// Something to do with a value, so that reading it cannot be left out.
volatile std::size_t sink = 0;

void ReadSheet(spreadsheet::Workbook& book, spreadsheet::Worksheet& sheet) {
  sink = sheet.Name().size();
  spreadsheet::SheetStore& cells = sheet.Cells();
  const std::optional<spreadsheet::CellArea> area = cells.ContentArea();
  if (!area) return;
  const std::int32_t lastRow = std::min(area->lastRow, area->firstRow + kRowsRead - 1);
  for (std::int32_t row = area->firstRow; row <= lastRow; ++row) {
    spreadsheet::ForEachFilledRun(
        cells, row, area->firstColumn, area->lastColumn, 0, [&](const spreadsheet::CellRun& run) {
          const spreadsheet::CellContent content = cells.Content(row, run.firstColumn);
          sink = sink + static_cast<std::size_t>(content.IsEmpty());
          sink = sink + book.Formats().Code(run.formatKey).size();
          sink = sink + static_cast<std::size_t>(book.Formats().Kind(run.formatKey));
        });
  }
}

}  // namespace

void ReadWhole(spreadsheet::Workbook& book) {
  for (std::int32_t i = 0; i < book.SheetCount(); ++i) ReadSheet(book, book.SheetAt(i));
}

void ReadOrRefuse(const std::function<std::shared_ptr<spreadsheet::Workbook>()>& read) {
  try {
    const std::shared_ptr<spreadsheet::Workbook> book = read();
    if (book) ReadWhole(*book);
  } catch (const xlsx::OfficeNeeded&) {
    // The office's to read: a refusal, not a fault.
  } catch (const automation::EOleError&) {
    // A file that cannot be read, named in the error: a refusal, not a fault.
  }
}

}  // namespace tavlon::fuzz
