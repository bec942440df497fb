#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "merge/Dialogs.h"
#include "merge/HeaderColumns.h"
#include "merge/MergeState.h"
#include "merge/OutputFormats.h"
#include "merge/RowArithmetic.h"
#include "merge/RunHost.h"
#include "merge/RunView.h"
#include "merge/automation/Variant.h"

namespace tavlon::merge {

// Departures from the window's behaviour that the command line asks for. The defaults
// give the window's behaviour.
struct MergeOptions {
  // When set, the output is saved to this path, judged by its extension like a name
  // chosen in the save dialog, and the dialog is never shown.
  std::optional<std::string> OutputPath;

  // When set, a workbook that cannot be opened or read is handed here (its full path and
  // the error) instead of ending the run; returning true leaves that workbook out (none
  // of its rows stays in the output) and the run goes on with the next one; returning
  // false ends the run as without this option.
  std::function<bool(const std::string& path, const std::exception& error)> OnWorkbookFailed;

  // When set, told of what the run finds doubtful but copies all the same, in a message
  // that names the workbook, the sheet and the cell: a text of a .xlsx or .xlsm workbook
  // that is 32,767 characters long, where the office cuts longer texts as it reads them.
  std::function<void(const std::string& message)> OnWarning;

  // When set, only the sheets it accepts are copied, and the sheet bar counts those alone:
  // it is asked of every sheet, with the name that Worksheets(i).Name reads, i (from 1) and
  // the workbook's sheet count, before the first sheet is copied. Unset, every sheet is
  // copied.
  std::function<bool(const std::string& sheetName, std::int32_t index, std::int32_t count)>
      SheetChosen;

  // When set with SheetChosen, told (with the workbook's full path) of a workbook that has
  // no sheet it accepts; the run goes on.
  std::function<void(const std::string& path)> OnNoSheetChosen;

  // When set, told before the first row of a sheet is copied: the workbook's full path,
  // the sheet's name, its first row copied and the output row it goes to. The sheet's
  // later rows follow one output row each. `outputColumns` holds the output column of each
  // of the sheet's columns (from column 1 on) when MatchHeaders placed them; empty when
  // column k goes to output column k + 2.
  std::function<void(const std::string& path, const std::string& sheetName,
                     std::int32_t firstSourceRow, std::int32_t firstOutputRow,
                     const std::vector<std::int32_t>& outputColumns)>
      OnSheetRowsStart;
  // When set, told of each header text that MatchHeaders writes into output row 1: the
  // workbook's full path, the sheet's name, the header cell's row and column there, and the
  // output column it heads.
  std::function<void(const std::string& path, const std::string& sheetName, std::int32_t sourceRow,
                     std::int32_t sourceColumn, std::int32_t outputColumn)>
      OnHeaderWritten;

  // When set, columns are matched by header (HeaderColumns.h) instead of by place. The
  // first kept row of every sheet is its header and is not copied as a row. Output row 1
  // holds "workbook", "sheet" and the header texts of the matched columns in order of first
  // appearance; each later row holds a kept row's cells, each with its number format, under
  // its own header's column, and nothing in the columns its sheet does not have. A sheet
  // whose kept rows hold no value has no header and adds nothing.
  bool MatchHeaders = false;

  // When not empty, the first column of every row copied from the workbook listed at index
  // i holds WorkbookColumnTexts[i] (the path it was found by, say) instead of the
  // workbook's Name; the run view still shows the Name. REQUIRES: one text per listed file.
  std::vector<std::string> WorkbookColumnTexts;

  // When set, each sheet's kept rows end before its first row from SkipFirst + 1 on that
  // holds no value (no cell but empty ones and empty texts, within the used range's
  // columns), so that notes below a blank row stay out; SkipLast then counts back from that
  // end. A sheet whose first kept row holds no value has no row to copy. The row bar counts
  // the rows so kept.
  bool UntilBlank = false;
};

// The merge run: creates the output workbook, copies every kept row of every sheet of
// every listed workbook into its first sheet, saves it and ends the application.
// Talks to the spreadsheet application only through the automation layer, and to the
// screen only through the run view and the dialogs. All references must outlive it.
// Every member access is one late-bound call made afresh; nothing is cached.
class MergeEngine {
 public:
  MergeEngine(MergeState& state, RunHost& host, RunView& view, Dialogs& dialogs,
              MergeOptions options = {});

  // The whole run. REQUIRES: state.ExcelApp holds the application; host lists at least
  // one file. Every error of the run passes on after the clean-up (output closed unsaved,
  // application told to quit, end requested); an error in the clean-up ends it there and
  // passes on instead, its message led by the run's (see RethrowCleanUpFailure). An error
  // while a workbook is opened, read, closed or left out names that workbook's path
  // (RethrowNamingWorkbook); one of another kind than the application's (memory running
  // out, an unexpected failure) becomes an automation error that says so in plain words. With
  // OnWorkbookFailed, a workbook left out is also closed, the application's events are switched
  // back on, and the output cells it wrote are emptied and given back the format of an untouched
  // cell; an error while doing so ends the run. A workbook whose sheet does not fit the output
  // sheet (OutputSheetFull, OutputTextTooLong) is offered to OnWorkbookFailed too; an application
  // that has gone (ApplicationIsGone) is not.
  void CallExcel();

  // Copies every sheet of state.SrcBook (every chosen one, with SheetChosen) into the first sheet
  // of state.OutBook from row `OutRow` on; on return OutRow is the next free row. Rows
  // state.SkipFirst + 1 to the used range's last row less state.SkipLast are copied (with
  // MatchHeaders, the first of them is the sheet's header); a negative
  // SkipFirst starts at row 1, and skips whose bounds would pass the 32-bit range leave a sheet no
  // row to copy. Errors pass straight through, with OutRow as it stood. A sheet whose kept rows
  // would pass the last row or column of the output sheet (OutputSheet.h), or whose headers
  // would bring the matched columns past its last column, raises OutputSheetFull, naming the
  // sheet, before any of its cells (its header cells included) is written. A text longer
  // than the output's format keeps (OutputFormat::textLimit; the format is OutputPath's,
  // else the host's) raises OutputTextTooLong, naming the sheet and the cell, before it is
  // written.
  void Xls2Xls(std::int32_t& OutRow);

  // Saves state.OutBook beside the first listed file, asking for a name through the save
  // dialog only when that file exists (or at OutputPath, without a dialog). When the
  // dialog is cancelled, or the final name's extension is none of the output formats'
  // (OutputFormats.h), tells the user that nothing was saved and returns normally. A
  // refused SaveAs raises, and so does a text copied that the final format would cut
  // (OutputTextTooLong, naming the workbook, the sheet and the cell), before anything is
  // saved.
  void FinishOutput();

 private:
  // How far the current workbook got, so that leaving it out can undo its traces.
  struct WorkbookTraces {
    bool eventsOff = false;          // EnableEvents was set to False and not back to True
    bool open = false;               // SrcBook holds it open
    std::int32_t lastRow = 0;        // last output row written, 0 when none
    std::int32_t lastColumn = 0;     // last output column written
    std::int32_t headerColumns = 0;  // matched output columns before the workbook
  };

  // Where a sheet's kept rows go when columns are matched by header.
  struct HeaderPlacing {
    std::vector<std::int32_t> outputColumns;  // of each source column, from column 1 on
    std::optional<RowSpan> rows;              // the rows below the header; none: no row
  };

  // A text longer than the shortest text limit of any output format, as it was found.
  struct LongText {
    std::string workbook;
    std::string sheet;
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::int64_t length = 0;
  };

  void Run();
  // The 1-based numbers of the sheets of state.SrcBook that SheetChosen accepts, in order.
  std::vector<std::int32_t> ChosenSheets();
  // Copies the sheet numbered `index`; `ordinal` of `count` is its place for the sheet bar
  // (without SheetChosen: `index` of the count read afresh).
  void CopySheet(std::int32_t index, std::optional<std::int32_t> ordinal, std::int32_t count,
                 const OutputFormat* format, std::int32_t& OutRow);
  // The format the output is to be saved in, as far as it is known before the save: the
  // one OutputPath names (none when its extension names none), else the host's choice.
  const OutputFormat* IntendedFormat() const;
  // Raises OutputTextTooLong for a text that `format` cannot keep, notes the first text
  // that any format would cut, and warns of a text the office may have cut on reading.
  void CheckText(const std::string& sheetName, std::int32_t row, std::int32_t column,
                 const std::string& text, const OutputFormat* format);
  // Opens, copies and closes one workbook; any error passes on naming the workbook.
  void CopyWorkbook(int index, std::string& path, std::int32_t& OutRow);
  void OpenCopyAndClose(int index, std::string& path, std::int32_t& OutRow);
  void CopyWorkbookOrLeaveOut(int index, std::string& path, std::int32_t& OutRow);
  void LeaveOut(std::int32_t startRow);
  // With MatchHeaders: takes back the matched columns that the workbook being left out
  // added, and empties their header cells.
  void ForgetWorkbookHeaders();
  // With MatchHeaders: writes the two name columns' headers to output row 1; the rows
  // follow from row 2 on.
  void StartHeaderRow(std::int32_t& OutRow);
  // With MatchHeaders: reads the header of `Sheet` (the first of `rows`), places its
  // columns, checks that the sheet fits the output and writes the header texts that are
  // new to output row 1. Nothing when the kept rows hold no value.
  std::optional<HeaderPlacing> PlaceByHeader(const automation::Variant& Sheet,
                                             const std::string& sheetName, const RowSpan& rows,
                                             std::int32_t LastColumn, std::int32_t OutRow,
                                             const OutputFormat* format);
  // The rows of `Sheet` to copy: SkipFirst + 1 to LastRow less SkipLast, or with UntilBlank
  // to the end of the table that starts at SkipFirst + 1 less SkipLast.
  std::optional<RowSpan> KeptRows(const automation::Variant& Sheet, std::int32_t LastRow,
                                  std::int32_t LastColumn);
  // Whether any of `rows` of `Sheet` holds a value in columns 1 to `lastColumn`.
  bool AnyValueIn(const automation::Variant& Sheet, const RowSpan& rows, std::int32_t lastColumn);
  void LeaveOutNamingWorkbook(std::int32_t startRow, const std::string& path);
  automation::Variant OutputCellFormat(std::int32_t row, std::int32_t column);
  // `sheetTitle` is the sheet's name as Xls2Xls read it, for messages; `outputFormat` is
  // IntendedFormat(); `outputColumns` as HeaderPlacing has them, empty when column k goes
  // to output column k + 2.
  void CopyRow(const automation::Variant& Sheet, const std::string& sheetTitle, std::int32_t r,
               std::int32_t LastColumn, std::int32_t& OutRow, const OutputFormat* outputFormat,
               const std::vector<std::int32_t>& outputColumns);
  // OutBook.Worksheets(1).Cells(OutRow, column).<member> := value, OutRow by reference.
  void WriteOutputCell(std::int32_t& OutRow, std::int32_t column, const char* member,
                       const automation::Variant& value);
  // The same for `count` cells from `column` on (.Resize(1, count)), one cell as above.
  void WriteOutputCells(std::int32_t& OutRow, std::int32_t column, std::int32_t count,
                        const char* member, const automation::Variant& value);

  // Columns of a row that the copy takes together, 1-based, both ends included: one cell, or
  // empty cells of one format other than the general one.
  struct ColumnRun {
    std::int32_t first = 0;
    std::int32_t last = 0;
  };
  // The first of `Sheet`'s cells in `row` from `column` to `lastColumn` that a copy must take:
  // a cell that holds a value or a format other than the general one, alone, or the empty
  // cells of one such format side by side (Worksheet.NextFilledCells, whose range's Column
  // and Count are read). nullopt when there is none. Where the application does not serve
  // NextFilledCells (Excel does not), every column is taken alone, from then on.
  std::optional<ColumnRun> NextFilledColumns(const automation::Variant& Sheet, std::int32_t row,
                                             std::int32_t column, std::int32_t lastColumn);
  // Copies the cell (row r, `column`): its format, then its value, each read, then written.
  void CopyCell(const automation::Variant& Sheet, const std::string& sheetTitle, std::int32_t r,
                std::int32_t column, std::int32_t& OutRow, const OutputFormat* outputFormat,
                const std::vector<std::int32_t>& outputColumns);
  // Copies empty cells of one format: the first cell's format, written to all their output
  // cells, a stretch of output columns side by side at a time.
  void CopyFormatRun(const automation::Variant& Sheet, std::int32_t r, const ColumnRun& run,
                     std::int32_t& OutRow, const std::vector<std::int32_t>& outputColumns);
  // The output column of source `column` (outputColumns as HeaderPlacing has them).
  static std::int32_t OutputColumn(std::int32_t column,
                                   const std::vector<std::int32_t>& outputColumns);

  MergeState& state_;
  RunHost& host_;
  RunView& view_;
  Dialogs& dialogs_;
  MergeOptions options_;
  WorkbookTraces traces_;
  std::string workbookPath_;          // of the workbook being copied
  int workbookIndex_ = 0;             // its row in the file list
  std::optional<LongText> longText_;  // the first text that some output format would cut
  HeaderColumns headers_;             // with MatchHeaders: the matched output columns
  bool filledCellsServed_ = true;     // until the application says it has no NextFilledCells
};

}  // namespace tavlon::merge
