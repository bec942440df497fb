#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::spreadsheet {

// Gathers runs of cells (one row, consecutive columns) into few rectangles: a run that
// continues a rectangle of the same columns ending on the row above grows it. Runs must
// come row by row, rows in ascending order. Rectangles stop at `maxCells` cells so that
// one bulk call never carries too much.
class CellRectangles {
 public:
  explicit CellRectangles(std::int64_t maxCells) : maxCells_(maxCells) {}

  void AddRun(std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn) {
    auto key = std::make_pair(firstColumn, lastColumn);
    auto open = open_.find(key);
    if (open != open_.end()) {
      CellArea& area = open->second;
      std::int64_t width = lastColumn - firstColumn + 1;
      std::int64_t height = area.lastRow - area.firstRow + 2;
      if (area.lastRow == row - 1 && width * height <= maxCells_) {
        area.lastRow = row;
        return;
      }
      done_.push_back(area);
      open_.erase(open);
    }
    open_.emplace(key, CellArea{row, firstColumn, row, lastColumn});
  }

  // All rectangles, the gathering ends.
  std::vector<CellArea> Take() {
    for (auto& [key, area] : open_) done_.push_back(area);
    open_.clear();
    return std::move(done_);
  }

 private:
  std::int64_t maxCells_;
  std::map<std::pair<std::int32_t, std::int32_t>, CellArea> open_;
  std::vector<CellArea> done_;
};

// Gathers runs of cells into rectangles for each key they come with (a number format), as
// the formats of a sheet go out: one bulk write per key, over all its rectangles. Runs must
// come row by row, rows in ascending order; rectangles have no bound on their size.
class RectanglesByKey {
 public:
  void AddRun(std::int32_t key, std::int32_t row, std::int32_t firstColumn,
              std::int32_t lastColumn) {
    byKey_.try_emplace(key, INT64_MAX).first->second.AddRun(row, firstColumn, lastColumn);
  }

  bool Empty() const { return byKey_.empty(); }

  // The rectangles of each key, the gathering ends.
  std::map<std::int32_t, std::vector<CellArea>> Take() {
    std::map<std::int32_t, std::vector<CellArea>> areasByKey;
    for (auto& [key, gathered] : byKey_) areasByKey.emplace(key, gathered.Take());
    byKey_.clear();
    return areasByKey;
  }

 private:
  std::map<std::int32_t, CellRectangles> byKey_;
};

}  // namespace tavlon::spreadsheet
