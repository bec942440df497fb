#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::spreadsheet {

// The format keys of a sheet's cells given as rectangles of one key each (as the office
// groups the cells of equal format), told row by row in runs of one key. Rows are mostly
// asked in ascending order, as a copy walks a sheet: the rectangles that reach the row asked
// are kept at hand, so a row costs what its own rectangles cost, not all the sheet's.
class FormatRectangles {
 public:
  // Handed a run: its key, first and last column; returns false to stop.
  using Take = std::function<bool(std::int32_t key, std::int32_t first, std::int32_t last)>;
  // The key of a cell in no rectangle.
  using CellKey = std::function<std::int32_t(std::int32_t row, std::int32_t column)>;

  // `rectangles` must not overlap.
  explicit FormatRectangles(std::vector<std::pair<CellArea, std::int32_t>> rectangles);

  // The runs of `row` from `first` to `last`, in column order, together covering those
  // columns, until `take` returns false; the cells of no rectangle are asked of `cellKey`
  // one by one.
  void Runs(std::int32_t row, std::int32_t first, std::int32_t last, const CellKey& cellKey,
            const Take& take);

 private:
  // Makes `active_` the rectangles that reach `row`, in column order.
  void MoveTo(std::int32_t row);

  std::vector<std::pair<CellArea, std::int32_t>> rectangles_;  // by first row
  std::size_t nextToEnter_ = 0;      // the first of rectangles_ that starts below the row
  std::vector<std::size_t> active_;  // those that reach the row, by first column
  std::int32_t row_ = -1;
};

}  // namespace tavlon::spreadsheet
