/*
 * Answers format queries for a row by sweeping down rectangles sorted by first row. Runs first
 * calls MoveTo, which carries the active set over from the previous query, then walks that set
 * from left to right.
 */
#include "spreadsheet/cache/FormatRectangles.h"

#include <algorithm>

namespace tavlon::spreadsheet {

FormatRectangles::FormatRectangles(std::vector<std::pair<CellArea, std::int32_t>> rectangles)
    : rectangles_(std::move(rectangles)) {
  // This order lets MoveTo stop at the first rectangle starting below the row. It must not change
  // later, since active_ holds indexes into it.
  std::ranges::sort(rectangles_, {}, [](const auto& rectangle) {
    return std::make_pair(rectangle.first.firstRow, rectangle.first.firstColumn);
  });
}

void FormatRectangles::MoveTo(std::int32_t row) {
  if (row < row_) {  // backwards: gather afresh
    nextToEnter_ = 0;
    active_.clear();
  }
  row_ = row;
  std::erase_if(active_, [&](std::size_t r) { return rectangles_[r].first.lastRow < row; });
  bool entered = false;
  for (; nextToEnter_ < rectangles_.size() && rectangles_[nextToEnter_].first.firstRow <= row;
       ++nextToEnter_) {
    // A jump from row 2 to row 9 passes over a rectangle on rows 4 to 6.
    if (rectangles_[nextToEnter_].first.lastRow < row) continue;
    active_.push_back(nextToEnter_);
    entered = true;
  }
  // Erasing keeps the order, so only new entries require a sort.
  if (entered) {
    std::ranges::sort(active_, {}, [&](std::size_t r) { return rectangles_[r].first.firstColumn; });
  }
}

void FormatRectangles::Runs(std::int32_t row, std::int32_t first, std::int32_t last,
                            const CellKey& cellKey, const Take& take) {
  MoveTo(row);
  // Active rectangles share this row without overlapping, so their last columns ascend too and can
  // be searched.
  auto next = std::ranges::lower_bound(
      active_, first, {}, [&](std::size_t r) { return rectangles_[r].first.lastColumn; });
  for (std::int32_t column = first; column <= last;) {
    if (next != active_.end() && rectangles_[*next].first.firstColumn <= column) {
      const auto& [area, key] = rectangles_[*next];
      const std::int32_t end = std::min(area.lastColumn, last);
      if (!take(key, column, end)) return;
      column = end + 1;
      ++next;
      continue;
    }
    // A cell in no rectangle.
    if (!take(cellKey(row, column), column, column)) return;
    ++column;
  }
}

}  // namespace tavlon::spreadsheet
