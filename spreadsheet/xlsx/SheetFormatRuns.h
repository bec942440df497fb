#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "spreadsheet/xlsx/XlsxSheetCells.h"

namespace tavlon::xlsx {

// The format keys of a sheet's cells, told row by row in runs of one key, from a sheet whose
// styles are already format keys (every listed cell's `style`, the rows', the blocks' and the
// columns'). A cell's key is its own when it is listed, else its block's, else its row's,
// else that of the last column style that reaches it, else `defaultKey`, as the office reads
// them. The cost of a row grows with its listed cells, blocks and column styles, not with its
// columns.
class SheetFormatRuns {
 public:
  // Handed a run: its key, first and last column; returns false to stop.
  using Take = std::function<bool(std::int32_t key, std::int32_t first, std::int32_t last)>;

  // `cells` must outlive this object and keep its rows, blocks and styles as they are.
  SheetFormatRuns(const SheetCells& cells, std::int32_t defaultKey);

  // The runs of `row` from `first` to `last` (0-based, both ends included), in column order,
  // together covering those columns, until `take` returns false.
  void Runs(std::int32_t row, std::int32_t first, std::int32_t last, const Take& take) const;

  // The key of one cell that its row (nullptr when the row is not listed) does not list.
  std::int32_t InheritedKey(const SheetRow* row, std::int32_t rowIndex, std::int32_t column) const;

 private:
  // A stretch of columns that the column styles give one key.
  struct ColumnRun {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t key = 0;
  };

  // The runs of cells from `first` to `last` that `row` does not list.
  bool InheritedRuns(const SheetRow* row, std::int32_t rowIndex, std::int32_t first,
                     std::int32_t last, const Take& take) const;
  bool ColumnRuns(std::int32_t first, std::int32_t last, const Take& take) const;

  const SheetCells& cells_;
  std::vector<ColumnRun> columnRuns_;  // covering every column of the sheet, in order
};

}  // namespace tavlon::xlsx
