// The copy by header: the header row of the output, and each sheet's header read, placed
// under the matched output columns and measured against the output sheet before any of the
// sheet's cells is written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "merge/MergeEngine.h"
#include "merge/OutputSheet.h"
#include "merge/automation/Argument.h"

namespace tavlon::merge {

using automation::Variant;

void MergeEngine::StartHeaderRow(std::int32_t& OutRow) {
  WriteOutputCell(OutRow, 1, "Value", Variant("workbook"));
  WriteOutputCell(OutRow, 2, "Value", Variant("sheet"));
  OutRow = 2;
}

std::optional<MergeEngine::HeaderPlacing> MergeEngine::PlaceByHeader(
    const Variant& Sheet, const std::string& sheetName, const RowSpan& rows,
    std::int32_t LastColumn, std::int32_t OutRow, const OutputFormat* format) {
  const std::int32_t headerRow = rows.FirstRow;
  std::optional<RowSpan> below;
  if (rows.RowsToCopy > 1) below = RowSpan{headerRow + 1, rows.EndRow, rows.RowsToCopy - 1};

  std::vector<std::string> texts;
  bool anyHeader = false;
  for (std::int64_t k = 1; k <= LastColumn; ++k) {
    texts.push_back(
        HeaderText(Sheet.Get("Cells", {headerRow, static_cast<std::int32_t>(k)}).Get("Value")));
    anyHeader = anyHeader || !texts.back().empty();
  }
  // A sheet with no header is still copied when a value lies below it (under empty-headed
  // columns); one with no value at all, such as a new sheet, leaves no trace.
  if (!anyHeader && !(below && AnyValueIn(Sheet, *below, LastColumn))) return std::nullopt;

  const std::int32_t before = headers_.Count();
  std::vector<std::int32_t> placed = headers_.Place(texts);
  try {
    CheckHeadersFitOutput(sheetName, headers_.Count());
    if (below) CheckSheetFitsOutput(sheetName, *below, LastColumn, OutRow);
  } catch (...) {
    headers_.KeepFirst(before);  // refused whole: its headers were never there
    throw;
  }
  for (std::int32_t& column : placed) column += kNameColumns + 1;

  std::int32_t headerOutRow = 1;
  for (std::int32_t k = 1; k <= LastColumn; ++k) {
    const std::int32_t column = placed[static_cast<std::size_t>(k - 1)];
    const std::string& text = headers_.Text(column - kNameColumns - 1);
    // Only a column new to the output has its header written; an empty header stays empty.
    if (column - kNameColumns - 1 < before || text.empty()) continue;
    CheckText(sheetName, headerRow, k, text, format);
    if (options_.OnHeaderWritten) {
      options_.OnHeaderWritten(workbookPath_, sheetName, headerRow, k, column);
    }
    WriteOutputCell(headerOutRow, column, "Value", Variant(text));
  }
  return HeaderPlacing{std::move(placed), below};
}

bool MergeEngine::AnyValueIn(const Variant& Sheet, const RowSpan& rows, std::int32_t lastColumn) {
  for (std::int64_t r = rows.FirstRow; r <= rows.EndRow; ++r) {
    const auto row = static_cast<std::int32_t>(r);
    for (std::int32_t k = 1; k <= lastColumn;) {
      const std::optional<ColumnRun> run = NextFilledColumns(Sheet, row, k, lastColumn);
      if (!run) break;
      k = run->last + 1;
      if (run->first != run->last) continue;  // empty cells of one format
      const Variant value = Sheet.Get("Cells", {row, run->first}).Get("Value");
      if (!value.IsEmpty() &&
          !(value.Kind() == automation::VariantKind::String && value.String().empty())) {
        return true;
      }
    }
  }
  return false;
}

void MergeEngine::ForgetWorkbookHeaders() {
  std::int32_t headerOutRow = 1;
  for (std::int32_t column = headers_.Count(); column > traces_.headerColumns; --column) {
    WriteOutputCell(headerOutRow, kNameColumns + column, "Value", Variant());
  }
  headers_.KeepFirst(traces_.headerColumns);
}

}  // namespace tavlon::merge
