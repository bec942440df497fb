#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::spreadsheet {

// About how many cells one bulk write carries at most: larger transfers cost the office more
// memory than they save in calls.
inline constexpr std::int64_t kCellsPerBulkWrite = 65'536;

// Where a cached sheet's cells come from and go to, in few large transfers. Rows and
// columns are 0-based. Failures pass through as the source's own exceptions.
class BulkCells {
 public:
  virtual ~BulkCells() = default;

  // The contents of the cells of `area` that have content, each given once to `take`; the
  // cost grows with those cells, not with the area around them.
  virtual void ReadContents(const CellArea& area,
                            const std::function<void(std::int32_t row, std::int32_t column,
                                                     CellContent content)>& take) = 0;
  // The format keys of the cells of `row` from `firstColumn` to `lastColumn`, as runs of one
  // key each, in column order, together covering those columns, each given to `take` (the
  // key, the run's first and last column) until it returns false. The cost grows with the
  // runs, not with the columns.
  virtual void ReadFormatRuns(
      std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn,
      const std::function<bool(std::int32_t key, std::int32_t first, std::int32_t last)>& take) = 0;

  // Writes the contents of `area`, asking `content` for each cell; an Empty content empties
  // the cell. The cells keep their formats only where FormatMayChange says so: the formats
  // of the others must be written again after this.
  virtual void WriteContents(
      const CellArea& area,
      const std::function<const CellContent&(std::int32_t row, std::int32_t column)>& content) = 0;
  // Gives every cell of the rectangles of each key that key.
  virtual void WriteFormats(const std::map<std::int32_t, std::vector<CellArea>>& areasByKey) = 0;
  // Whether writing `content` into a cell may change the cell's format.
  virtual bool FormatMayChange(const CellContent& content) const = 0;
};

}  // namespace tavlon::spreadsheet
