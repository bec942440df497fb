#include "spreadsheet/xlsx/SheetFormatRuns.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <span>

namespace tavlon::xlsx {
namespace {

// The blocks of the row run that holds `row`, in column order; empty when none does (see
// FindStyleBlock for how blocks lie).
std::span<const StyleBlock> BlocksOfRow(const std::vector<StyleBlock>& blocks, std::int32_t row) {
  auto runEnd = std::ranges::upper_bound(blocks, row, {}, &StyleBlock::firstRow);
  if (runEnd == blocks.begin() || std::prev(runEnd)->lastRow < row) return {};
  auto runBegin = std::ranges::lower_bound(blocks.begin(), runEnd, std::prev(runEnd)->firstRow, {},
                                           &StyleBlock::firstRow);
  return {runBegin, runEnd};
}

}  // namespace

SheetFormatRuns::SheetFormatRuns(const SheetCells& cells, std::int32_t defaultKey) : cells_(cells) {
  // A later column style overrides an earlier one for the columns they share: the styles cut
  // the sheet's columns into pieces, and each piece takes the last style that covers it. The
  // styles are painted from the last to the first, each only over the pieces not yet painted,
  // so that no piece is painted twice whatever the styles' number and overlap.
  std::vector<std::int32_t> bounds = {0, kSheetColumns};
  for (const ColumnStyle& style : cells.columnStyles) {
    bounds.push_back(std::clamp(style.firstColumn, 0, kSheetColumns));
    bounds.push_back(std::clamp(style.lastColumn + 1, 0, kSheetColumns));
  }
  std::ranges::sort(bounds);
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  const std::size_t pieces = bounds.size() - 1;
  std::vector<std::int32_t> keys(pieces, defaultKey);
  std::vector<std::size_t> nextUnpainted(pieces + 1);
  std::iota(nextUnpainted.begin(), nextUnpainted.end(), std::size_t{0});
  const auto find = [&nextUnpainted](std::size_t piece) {
    while (nextUnpainted[piece] != piece) {
      nextUnpainted[piece] = nextUnpainted[nextUnpainted[piece]];
      piece = nextUnpainted[piece];
    }
    return piece;
  };
  const auto pieceOf = [&bounds](std::int32_t column) {
    return static_cast<std::size_t>(std::ranges::lower_bound(bounds, column) - bounds.begin());
  };
  for (auto style = cells.columnStyles.rbegin(); style != cells.columnStyles.rend(); ++style) {
    const std::size_t end = pieceOf(std::clamp(style->lastColumn + 1, 0, kSheetColumns));
    for (std::size_t piece = find(pieceOf(std::clamp(style->firstColumn, 0, kSheetColumns)));
         piece < end; piece = find(piece + 1)) {
      keys[piece] = style->style;
      nextUnpainted[piece] = piece + 1;
    }
  }
  for (std::size_t piece = 0; piece < pieces; ++piece) {
    if (!columnRuns_.empty() && columnRuns_.back().key == keys[piece]) {
      columnRuns_.back().last = bounds[piece + 1] - 1;
    } else {
      columnRuns_.push_back({bounds[piece], bounds[piece + 1] - 1, keys[piece]});
    }
  }
}

void SheetFormatRuns::Runs(std::int32_t row, std::int32_t first, std::int32_t last,
                           const Take& take) const {
  const std::vector<SheetRow>& rows = cells_.rows;
  auto listed = std::ranges::lower_bound(rows, row, {}, &SheetRow::row);
  const SheetRow* sheetRow = listed != rows.end() && listed->row == row ? &*listed : nullptr;
  if (sheetRow == nullptr) {
    InheritedRuns(nullptr, row, first, last, take);
    return;
  }
  const std::vector<SheetCell>& cells = sheetRow->cells;
  auto cell = std::ranges::lower_bound(
      cells, first, {}, [](const SheetCell& c) { return static_cast<std::int32_t>(c.column); });
  for (std::int32_t next = first; next <= last;) {
    if (cell != cells.end() && cell->column == next) {
      if (!take(cell->style, next, next)) return;
      ++cell;
      ++next;
      continue;
    }
    const std::int32_t gapEnd =
        cell != cells.end() ? std::min<std::int32_t>(cell->column - 1, last) : last;
    if (!InheritedRuns(sheetRow, row, next, gapEnd, take)) return;
    next = gapEnd + 1;
  }
}

bool SheetFormatRuns::InheritedRuns(const SheetRow* row, std::int32_t rowIndex, std::int32_t first,
                                    std::int32_t last, const Take& take) const {
  const std::span<const StyleBlock> blocks = BlocksOfRow(cells_.styleBlocks, rowIndex);
  auto block = std::ranges::lower_bound(blocks, first, {}, &StyleBlock::lastColumn);
  for (std::int32_t next = first; next <= last;) {
    if (block != blocks.end() && block->firstColumn <= next) {
      const std::int32_t end = std::min(block->lastColumn, last);
      if (!take(block->style, next, end)) return false;
      next = end + 1;
      ++block;
      continue;
    }
    const std::int32_t end = block != blocks.end() ? std::min(block->firstColumn - 1, last) : last;
    if (row != nullptr && row->style) {
      if (!take(*row->style, next, end)) return false;
    } else if (!ColumnRuns(next, end, take)) {
      return false;
    }
    next = end + 1;
  }
  return true;
}

bool SheetFormatRuns::ColumnRuns(std::int32_t first, std::int32_t last, const Take& take) const {
  auto run = std::ranges::lower_bound(columnRuns_, first, {}, &ColumnRun::last);
  for (; run != columnRuns_.end() && run->first <= last; ++run) {
    if (!take(run->key, std::max(run->first, first), std::min(run->last, last))) return false;
  }
  return true;
}

std::int32_t SheetFormatRuns::InheritedKey(const SheetRow* row, std::int32_t rowIndex,
                                           std::int32_t column) const {
  std::int32_t key = 0;
  InheritedRuns(row, rowIndex, column, column,
                [&key](std::int32_t found, std::int32_t, std::int32_t) {
                  key = found;
                  return false;
                });
  return key;
}

}  // namespace tavlon::xlsx
