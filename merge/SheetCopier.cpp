// The sheet copier: every kept row of every (chosen) sheet of the source workbook, cell by cell,
// into the output sheet, with the stop tested before every sheet, row and cell, and each
// sheet measured against the output sheet before its first cell is written, and each text
// against the output's format before it is written. A row's empty cells of the general format
// are passed over where the application tells where its other cells are.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "merge/MergeEngine.h"
#include "merge/OutputFormats.h"
#include "merge/OutputPath.h"
#include "merge/OutputSheet.h"
#include "merge/RowArithmetic.h"
#include "merge/RunErrors.h"
#include "merge/automation/Argument.h"
#include "merge/automation/OleErrors.h"

namespace tavlon::merge {

using automation::ByRef;
using automation::Variant;

void MergeEngine::Xls2Xls(std::int32_t& OutRow) {
  const OutputFormat* format = IntendedFormat();
  view_.SetProgressBar2Position(0);
  if (!options_.SheetChosen) {
    const std::int32_t SheetCount = state_.SrcBook.Get("Worksheets").Get("Count").ToInteger();
    for (std::int64_t i = 1; i <= SheetCount; ++i) {
      if (state_.StopRequested == 1) return;
      CopySheet(static_cast<std::int32_t>(i), std::nullopt, 0, format, OutRow);
    }
    return;
  }
  const std::vector<std::int32_t> chosen = ChosenSheets();
  if (chosen.empty() && options_.OnNoSheetChosen) options_.OnNoSheetChosen(workbookPath_);
  const auto count = static_cast<std::int32_t>(chosen.size());
  for (std::int32_t n = 0; n < count; ++n) {
    if (state_.StopRequested == 1) return;
    CopySheet(chosen[static_cast<std::size_t>(n)], n + 1, count, format, OutRow);
  }
}

std::vector<std::int32_t> MergeEngine::ChosenSheets() {
  std::vector<std::int32_t> chosen;
  const std::int32_t SheetCount = state_.SrcBook.Get("Worksheets").Get("Count").ToInteger();
  for (std::int64_t i = 1; i <= SheetCount; ++i) {
    const auto index = static_cast<std::int32_t>(i);
    if (options_.SheetChosen(state_.SrcBook.Get("Worksheets", {index}).Get("Name").ToText(), index,
                             SheetCount)) {
      chosen.push_back(index);
    }
  }
  return chosen;
}

void MergeEngine::CopySheet(std::int32_t index, std::optional<std::int32_t> ordinal,
                            std::int32_t count, const OutputFormat* format, std::int32_t& OutRow) {
  const Variant Sheet = state_.SrcBook.Get("Worksheets", {index});
  const std::string sheetName = Sheet.Get("Name").ToText();
  view_.SetLabel1Caption(sheetName);

  // The last row and column count from the sheet's first row and column, wherever the
  // used range begins. Rows(n) gets the count exactly as it was returned.
  const Variant rowCount = Sheet.Get("UsedRange").Get("Rows").Get("Count");
  const std::int32_t LastRow =
      Sheet.Get("UsedRange").Get("Rows", {rowCount}).Get("Row").ToInteger();
  const Variant columnCount = Sheet.Get("UsedRange").Get("Columns").Get("Count");
  const std::int32_t LastColumn =
      Sheet.Get("UsedRange").Get("Columns", {columnCount}).Get("Column").ToInteger();

  // The sheet bar counts the sheet being started: among the chosen ones, else against the
  // count fetched afresh.
  view_.SetProgressBar2Position(
      ordinal ? ProgressPosition(*ordinal, count)
              : ProgressPosition(index, state_.SrcBook.Get("Worksheets").Get("Count").ToInteger()));
  view_.SetProgressBar1Position(0);
  view_.Repaint();

  std::optional<RowSpan> rows = KeptRows(Sheet, LastRow, LastColumn);
  if (!rows) return;  // nothing left between the skipped head and tail
  std::vector<std::int32_t> outputColumns;
  if (options_.MatchHeaders) {
    std::optional<HeaderPlacing> placing =
        PlaceByHeader(Sheet, sheetName, *rows, LastColumn, OutRow, format);
    if (!placing || !placing->rows) return;  // no value, or a header and no row
    rows = placing->rows;
    outputColumns = std::move(placing->outputColumns);
  } else {
    // Known before any cell is written: a sheet that cannot fit is refused whole, so the
    // output holds none of it and no write lands past the sheet's edge.
    CheckSheetFitsOutput(sheetName, *rows, LastColumn, OutRow);
  }
  if (options_.OnSheetRowsStart) {
    options_.OnSheetRowsStart(workbookPath_, sheetName, rows->FirstRow, OutRow, outputColumns);
  }
  for (std::int64_t r = rows->FirstRow; r <= rows->EndRow; ++r) {
    if (state_.StopRequested == 1) break;  // the sheet loop returns at its own test
    CopyRow(Sheet, sheetName, static_cast<std::int32_t>(r), LastColumn, OutRow, format,
            outputColumns);
    view_.SetProgressBar1Position(
        ProgressPosition(static_cast<std::int32_t>(r - rows->FirstRow + 1), rows->RowsToCopy));
  }
}

std::optional<RowSpan> MergeEngine::KeptRows(const Variant& Sheet, std::int32_t LastRow,
                                             std::int32_t LastColumn) {
  if (!options_.UntilBlank) return SheetRows(state_.SkipFirst, state_.SkipLast, LastRow);
  const std::optional<RowSpan> head = SheetRows(state_.SkipFirst, 0, LastRow);
  if (!head) return std::nullopt;
  // The table ends before its first row of no value; the notes below it are no rows of it.
  std::int32_t tableEnd = head->EndRow;
  for (std::int64_t r = head->FirstRow; r <= head->EndRow; ++r) {
    const auto row = static_cast<std::int32_t>(r);
    if (!AnyValueIn(Sheet, RowSpan{row, row, 1}, LastColumn)) {
      tableEnd = row - 1;
      break;
    }
  }
  return SheetRows(state_.SkipFirst, state_.SkipLast, tableEnd);
}

void MergeEngine::CopyRow(const Variant& Sheet, const std::string& sheetTitle, std::int32_t r,
                          std::int32_t LastColumn, std::int32_t& OutRow,
                          const OutputFormat* outputFormat,
                          const std::vector<std::int32_t>& outputColumns) {
  // Each value is read before the output sheet is fetched; the names are read afresh for
  // every row.
  const Variant bookName =
      options_.WorkbookColumnTexts.empty()
          ? state_.SrcBook.Get("Name")
          : Variant(options_.WorkbookColumnTexts.at(static_cast<std::size_t>(workbookIndex_)));
  WriteOutputCell(OutRow, 1, "Value", bookName);
  const Variant sheetName = Sheet.Get("Name");
  WriteOutputCell(OutRow, 2, "Value", sheetName);

  // Empty cells of the general format are passed over: copying them changes nothing, and a
  // row of a stray cell far right would otherwise cost its width.
  for (std::int32_t k = 1; k <= LastColumn;) {
    // The only place where window events run: an Abort click arrives here.
    view_.ProcessMessages();
    if (state_.StopRequested == 1) break;
    const std::optional<ColumnRun> run = NextFilledColumns(Sheet, r, k, LastColumn);
    if (!run) break;
    if (run->first == run->last) {
      CopyCell(Sheet, sheetTitle, r, run->first, OutRow, outputFormat, outputColumns);
    } else {
      CopyFormatRun(Sheet, r, *run, OutRow, outputColumns);
    }
    k = run->last + 1;
  }
  // Also after a stop inside the row: the cut row stays, and the counter points past it.
  OutRow = RowOrColumnNumber(std::int64_t{OutRow} + 1);
}

void MergeEngine::CopyCell(const Variant& Sheet, const std::string& sheetTitle, std::int32_t r,
                           std::int32_t column, std::int32_t& OutRow,
                           const OutputFormat* outputFormat,
                           const std::vector<std::int32_t>& outputColumns) {
  const std::int32_t outColumn = OutputColumn(column, outputColumns);
  // The format goes before the value, so the value lands in a cell already formatted.
  const Variant format = Sheet.Get("Cells", {r, column}).Get("NumberFormatLocal");
  WriteOutputCell(OutRow, outColumn, "NumberFormatLocal", format);
  const Variant value = Sheet.Get("Cells", {r, column}).Get("Value");
  if (value.Kind() == automation::VariantKind::String) {
    CheckText(sheetTitle, r, column, value.String(), outputFormat);
  }
  WriteOutputCell(OutRow, outColumn, "Value", value);
}

void MergeEngine::CopyFormatRun(const Variant& Sheet, std::int32_t r, const ColumnRun& run,
                                std::int32_t& OutRow,
                                const std::vector<std::int32_t>& outputColumns) {
  // Empty cells of one format: the format goes to the cells they go to, at once where those
  // lie side by side.
  const Variant format = Sheet.Get("Cells", {r, run.first}).Get("NumberFormatLocal");
  for (std::int32_t first = run.first; first <= run.last;) {
    std::int32_t last = first;
    while (last < run.last &&
           OutputColumn(last + 1, outputColumns) == OutputColumn(last, outputColumns) + 1) {
      ++last;
    }
    WriteOutputCells(OutRow, OutputColumn(first, outputColumns), last - first + 1,
                     "NumberFormatLocal", format);
    first = last + 1;
  }
}

std::int32_t MergeEngine::OutputColumn(std::int32_t column,
                                       const std::vector<std::int32_t>& outputColumns) {
  return outputColumns.empty() ? RowOrColumnNumber(std::int64_t{column} + 2)
                               : outputColumns[static_cast<std::size_t>(column - 1)];
}

std::optional<MergeEngine::ColumnRun> MergeEngine::NextFilledColumns(const Variant& Sheet,
                                                                     std::int32_t row,
                                                                     std::int32_t column,
                                                                     std::int32_t lastColumn) {
  if (column > lastColumn) return std::nullopt;
  if (filledCellsServed_) {
    std::optional<Variant> cells;
    try {
      cells = Sheet.Get("NextFilledCells", {row, column});
    } catch (const automation::EOleException& error) {
      // An application without the member (as Excel is) has every cell walked.
      if (error.ErrorCode() != automation::hresult::kUnknownName) throw;
      filledCellsServed_ = false;
    }
    if (cells) {
      if (cells->IsEmpty()) return std::nullopt;
      const std::int32_t first = cells->Get("Column").ToInteger();
      if (first > lastColumn) return std::nullopt;
      const std::int64_t last = std::int64_t{first} + cells->Get("Count").ToInteger() - 1;
      return ColumnRun{first, static_cast<std::int32_t>(std::min<std::int64_t>(last, lastColumn))};
    }
  }
  return ColumnRun{column, column};
}

const OutputFormat* MergeEngine::IntendedFormat() const {
  if (options_.OutputPath) return FindOutputFormatByExtension(PathExtension(*options_.OutputPath));
  return &OutputFormatAt(host_.OutputFormatIndex());
}

void MergeEngine::CheckText(const std::string& sheetName, std::int32_t row, std::int32_t column,
                            const std::string& text, const OutputFormat* format) {
  // A text has no more UTF-16 units than bytes: most texts are passed at a glance.
  if (text.size() < static_cast<std::size_t>(kExcelTextLimit)) return;
  const std::int64_t length = TextLength(text);
  if (format != nullptr && format->textLimit > 0 && length > format->textLimit) {
    throw OutputTextTooLong(
        TextTooLongMessage(sheetName, row, column, length, format->label, format->textLimit));
  }
  if (length > kExcelTextLimit && !longText_) {
    longText_ = LongText{workbookPath_, sheetName, row, column, length};
  }
  if (length == kExcelTextLimit && options_.OnWarning && ReadAsOfficeOpenXml(workbookPath_)) {
    options_.OnWarning(NamingFile(workbookPath_, CutOnReadingMessage(sheetName, row, column)));
  }
}

}  // namespace tavlon::merge
