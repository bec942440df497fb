#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "merge/automation/Variant.h"

namespace tavlon::spreadsheet {

// A cell's content as a workbook holds it: Empty, Double (numbers, and also dates, which
// only their format tells apart), Boolean, String, or ErrorCode (Excel's codes).
using CellContent = automation::Variant;

// A rectangle of cells, 0-based, both ends included.
struct CellArea {
  std::int32_t firstRow = 0;
  std::int32_t firstColumn = 0;
  std::int32_t lastRow = 0;
  std::int32_t lastColumn = 0;
  friend bool operator==(const CellArea&, const CellArea&) = default;
};

// Grows `area` to hold the cell (row, column); with no area yet, the cell alone.
inline void ExtendArea(std::optional<CellArea>& area, std::int32_t row, std::int32_t column) {
  if (!area) {
    area = CellArea{row, column, row, column};
    return;
  }
  area->firstRow = std::min(area->firstRow, row);
  area->firstColumn = std::min(area->firstColumn, column);
  area->lastRow = std::max(area->lastRow, row);
  area->lastColumn = std::max(area->lastColumn, column);
}

// Cells of one row that a copy takes as one: a cell with content alone, or empty cells side
// by side that share a format key. Columns 0-based, both ends included.
struct CellRun {
  std::int32_t firstColumn = 0;
  std::int32_t lastColumn = 0;
  std::int32_t formatKey = 0;
  bool hasContent = false;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The cells of one sheet. Every implementation answers every sequence of calls alike,
// whether it reaches its source on each access or keeps a copy. Rows and columns are 0-based
// and within the sheet. Failures of the source pass through as its own exceptions (see
// Backend::FailForCurrentException).
class SheetStore {
 public:
  virtual ~SheetStore() = default;

  // The smallest rectangle holding every cell with content (a value or a formula); nullopt
  // for a sheet without any. Formats alone never count.
  virtual std::optional<CellArea> ContentArea() = 0;
  virtual CellContent Content(std::int32_t row, std::int32_t column) = 0;
  virtual std::int32_t FormatKey(std::int32_t row, std::int32_t column) = 0;
  // REQUIRES: `content` is one of the kinds of CellContent, an ErrorCode a known one.
  // The cell keeps its format.
  virtual void SetContent(std::int32_t row, std::int32_t column, const CellContent& content) = 0;
  virtual void SetFormatKey(std::int32_t row, std::int32_t column, std::int32_t key) = 0;
  // Gives `key` to the cells of `row` from `firstColumn` to `lastColumn`, as many SetFormatKey
  // calls would, at the cost of one. REQUIRES: firstColumn <= lastColumn.
  virtual void SetFormatKeys(std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn,
                             std::int32_t key) = 0;

  // The first cell of `row`, from `column` to `lastColumn`, that holds content or whose format
  // key is not `plainKey`, as a run: the cell alone when it holds content, else it and the
  // empty cells of its key right of it (up to `lastColumn`). nullopt when there is none. The
  // cost grows with the cells and runs of formats passed over, not with the columns: a row's
  // empty cells of the plain format cost nothing.
  virtual std::optional<CellRun> NextFilledRun(std::int32_t row, std::int32_t column,
                                               std::int32_t lastColumn, std::int32_t plainKey) = 0;
  // Sends the writes not yet in the source.
  virtual void Flush() = 0;
  // How many writes (SetContent and SetFormatKey calls) the store has taken: a workbook
  // compares counts to tell whether it has changed since it was saved, sent or not.
  virtual std::uint64_t WriteCount() const = 0;
};

// Hands `visit` each run of NextFilledRun in `row` from `firstColumn` to `lastColumn`, in
// column order.
template <typename Visit>
void ForEachFilledRun(SheetStore& cells, std::int32_t row, std::int32_t firstColumn,
                      std::int32_t lastColumn, std::int32_t plainKey, Visit&& visit) {
  for (std::int32_t column = firstColumn; column <= lastColumn;) {
    const std::optional<CellRun> run = cells.NextFilledRun(row, column, lastColumn, plainKey);
    if (!run) return;
    visit(*run);
    column = run->lastColumn + 1;
  }
}

}  // namespace tavlon::spreadsheet
