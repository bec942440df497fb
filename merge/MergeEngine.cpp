// The merge run: the guarded walk over the file list and the clean-up that ends every run.
#include "merge/MergeEngine.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "merge/OutputPath.h"
#include "merge/OutputSheet.h"
#include "merge/RowArithmetic.h"
#include "merge/RunErrors.h"
#include "merge/automation/Argument.h"
#include "merge/automation/OleErrors.h"

namespace tavlon::merge {

using automation::ByRef;
using automation::Variant;

MergeEngine::MergeEngine(MergeState& state, RunHost& host, RunView& view, Dialogs& dialogs,
                         MergeOptions options)
    : state_(state), host_(host), view_(view), dialogs_(dialogs), options_(std::move(options)) {}

void MergeEngine::CallExcel() {
  // Before the guarded section: the caption shows even if the output cannot be made.
  view_.SetButton1Caption("中止");

  std::exception_ptr failure;
  try {
    Run();
  } catch (...) {
    failure = std::current_exception();
  }

  // The clean-up discards the output unless FinishOutput saved it. Each step may raise;
  // that error then replaces the run's and the later steps are not taken.
  try {
    state_.OutBook.Put("Saved", true);
    state_.OutBook.Call("Close");
    state_.ExcelApp.Call("Quit");
  } catch (...) {
    if (failure) RethrowCleanUpFailure(failure);
    throw;
  }
  host_.RequestEnd();

  if (failure) std::rethrow_exception(failure);
}

void MergeEngine::Run() {
  state_.OutBook = state_.ExcelApp.Get("WorkBooks").Get("Add");
  std::int32_t OutRow = 1;
  if (options_.MatchHeaders) StartHeaderRow(OutRow);
  const int N = host_.FileCount();
  for (int i = 0; i < N; ++i) {
    const FileRow row = host_.File(i);
    std::string path = JoinPath(row.Folder, row.Name);
    if (state_.StopRequested == 1) break;
    if (options_.OnWorkbookFailed) {
      CopyWorkbookOrLeaveOut(i, path, OutRow);
    } else {
      CopyWorkbook(i, path, OutRow);
    }
  }
  // Also after a stop: what was copied up to it is saved.
  FinishOutput();
}

void MergeEngine::CopyWorkbook(int index, std::string& path, std::int32_t& OutRow) {
  workbookPath_ = path;
  workbookIndex_ = index;
  // Whatever fails while this workbook is open, read or closed, the message names it.
  try {
    OpenCopyAndClose(index, path, OutRow);
  } catch (...) {
    RethrowNamingWorkbook(path);
  }
}

void MergeEngine::OpenCopyAndClose(int index, std::string& path, std::int32_t& OutRow) {
  // No macro or event of the workbook may run while it opens.
  traces_.eventsOff = true;
  state_.ExcelApp.Put("EnableEvents", false);
  state_.SrcBook = state_.ExcelApp.Get("WorkBooks").Call("Open", {ByRef(path)});
  traces_.open = true;
  state_.ExcelApp.Put("EnableEvents", true);
  traces_.eventsOff = false;

  view_.SetLabel2Caption(state_.SrcBook.Get("Name").ToText());
  // The list is read again for the bar; it cannot change during a run.
  view_.SetProgressBar3Position(ProgressPosition(index + 1, host_.FileCount()));
  view_.Repaint();

  Xls2Xls(OutRow);

  // A Close that fails is not tried again when the workbook is left out.
  traces_.open = false;
  state_.SrcBook.Call("Close");
}

void MergeEngine::CopyWorkbookOrLeaveOut(int index, std::string& path, std::int32_t& OutRow) {
  const std::int32_t startRow = OutRow;
  traces_ = WorkbookTraces{};
  traces_.headerColumns = headers_.Count();
  // A text of a workbook left out is not in the output.
  const std::optional<LongText> longTextBefore = longText_;
  try {
    CopyWorkbook(index, path, OutRow);
  } catch (const automation::EOleError& error) {
    // Every failure inside one workbook arrives as an automation error naming it, memory
    // running out among them (RethrowNamingWorkbook). An application that has gone ends
    // the run all the same: leaving the workbook out would ask it for more.
    if (ApplicationIsGone(error) || !options_.OnWorkbookFailed(path, error)) throw;
    LeaveOutNamingWorkbook(startRow, path);
    OutRow = startRow;
    longText_ = longTextBefore;
  } catch (const OutputSheetFull& error) {
    // Refused before any of the sheet's cells (or the cell's text) were written; the
    // workbook's earlier sheets and cells go with it.
    if (!options_.OnWorkbookFailed(path, error)) throw;
    LeaveOutNamingWorkbook(startRow, path);
    OutRow = startRow;
    longText_ = longTextBefore;
  }
}

void MergeEngine::LeaveOutNamingWorkbook(std::int32_t startRow, const std::string& path) {
  try {
    LeaveOut(startRow);
  } catch (...) {
    RethrowNamingWorkbook(path);
  }
}

void MergeEngine::LeaveOut(std::int32_t startRow) {
  if (traces_.eventsOff) state_.ExcelApp.Put("EnableEvents", true);
  if (traces_.open) state_.SrcBook.Call("Close");
  traces_.eventsOff = traces_.open = false;
  if (options_.MatchHeaders) ForgetWorkbookHeaders();
  if (traces_.lastRow < startRow) return;

  // An untouched cell reports the format an unwritten cell has. The rows below the last
  // one written are untouched (earlier workbooks wrote above startRow), and so are the
  // columns right of the last one written from startRow on; the probe must lie inside
  // the sheet, which the workbook may have filled to its last row.
  std::optional<Variant> untouchedFormat;
  if (traces_.lastRow < kOutputSheetRows) {
    untouchedFormat = OutputCellFormat(traces_.lastRow + 1, 1);
  } else if (traces_.lastColumn < kOutputSheetColumns) {
    untouchedFormat = OutputCellFormat(startRow, traces_.lastColumn + 1);
  }
  // Emptied rather than left for later rows to overwrite: a later row may be shorter.
  // Without a probe (the workbook reached the sheet's last row and last column) the cells
  // are emptied and keep their formats. Cells that were never given a value or a format
  // other than the general one are passed over where the application tells where they are.
  const Variant output = state_.OutBook.Get("Worksheets", {1});
  const std::int32_t lastRow = traces_.lastRow;
  const std::int32_t lastColumn = traces_.lastColumn;
  for (std::int64_t row = startRow; row <= lastRow; ++row) {
    std::int32_t target = static_cast<std::int32_t>(row);
    for (std::int32_t column = 1; column <= lastColumn;) {
      const std::optional<ColumnRun> run = NextFilledColumns(output, target, column, lastColumn);
      if (!run) break;
      const std::int32_t count = run->last - run->first + 1;
      if (untouchedFormat) {
        WriteOutputCells(target, run->first, count, "NumberFormatLocal", *untouchedFormat);
      }
      // Several cells together are empty ones of one format.
      if (count == 1) WriteOutputCell(target, run->first, "Value", Variant());
      column = run->last + 1;
    }
  }
}

Variant MergeEngine::OutputCellFormat(std::int32_t row, std::int32_t column) {
  return state_.OutBook.Get("Worksheets", {1})
      .Get("Cells", {ByRef(row), column})
      .Get("NumberFormatLocal");
}

void MergeEngine::WriteOutputCell(std::int32_t& OutRow, std::int32_t column, const char* member,
                                  const Variant& value) {
  // Counted before the call: a write that fails may still have reached the cell.
  traces_.lastRow = std::max(traces_.lastRow, OutRow);
  traces_.lastColumn = std::max(traces_.lastColumn, column);
  state_.OutBook.Get("Worksheets", {1}).Get("Cells", {ByRef(OutRow), column}).Put(member, value);
}

void MergeEngine::WriteOutputCells(std::int32_t& OutRow, std::int32_t column, std::int32_t count,
                                   const char* member, const Variant& value) {
  if (count == 1) return WriteOutputCell(OutRow, column, member, value);
  traces_.lastRow = std::max(traces_.lastRow, OutRow);
  traces_.lastColumn = std::max(traces_.lastColumn, column + count - 1);
  state_.OutBook.Get("Worksheets", {1})
      .Get("Cells", {ByRef(OutRow), column})
      .Get("Resize", {1, count})
      .Put(member, value);
}

}  // namespace tavlon::merge
