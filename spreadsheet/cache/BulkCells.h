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
  // The format keys of the sheet's cells, as rectangles of one key each, in any order.
  virtual void ReadFormats(
      const std::function<void(std::int32_t key, const CellArea& area)>& take) = 0;
  // The format key of one cell that no rectangle of ReadFormats held.
  virtual std::int32_t ReadFormatKey(std::int32_t row, std::int32_t column) = 0;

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
