// A sheet read here tells the format keys of a row's cells in runs, as the office reads
// them: a cell's own style, else its block's, else its row's, else the last column style
// that reaches it, else the default; a row costs its cells and styles, not its columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/xlsx/SheetFormatRuns.h"

namespace tavlon::xlsx {
namespace {

struct KeyRun {
  std::int32_t key, first, last;
  friend bool operator==(const KeyRun&, const KeyRun&) = default;
};

std::string Text(const std::vector<KeyRun>& runs) {
  std::string text;
  for (const KeyRun& run : runs) {
    text += "[" + std::to_string(run.first) + "-" + std::to_string(run.last) + ":" +
            std::to_string(run.key) + "]";
  }
  return text;
}

SheetCell StyledCell(std::int16_t column, std::int32_t key) {
  SheetCell cell;
  cell.column = column;
  cell.style = key;
  return cell;
}

// Row 2 lists cells at columns 3 and 4; row 4 has a row style and one cell; rows 6 to 7 hold a
// block over columns 10 to 12; the columns 0 to 99 have key 5, then 50 to 59 key 6 (later,
// so it wins there).
SheetCells Sheet() {
  SheetCells cells;
  cells.rows.push_back(SheetRow{2, std::nullopt, {StyledCell(3, 7), StyledCell(4, 8)}});
  cells.rows.push_back(SheetRow{4, 9, {StyledCell(1, 7)}});
  cells.rows.push_back(SheetRow{6, 9, {}});
  cells.columnStyles = {{0, 99, 5}, {50, 59, 6}};
  cells.styleBlocks = {{6, 7, 10, 12, 11}};
  return cells;
}

TEST(SheetFormatRunsTest, TellsEachRowsKeysInRunsByTheOfficesPrecedence) {
  const SheetCells cells = Sheet();
  const SheetFormatRuns runs(cells, 0);
  struct Case {
    const char* name;
    std::int32_t row, first, last;
    std::vector<KeyRun> expected;
  };
  const Case cases[] = {
      {"an unlisted row: the column styles, the later winning, then the default",
       0,
       0,
       16'383,
       {{5, 0, 49}, {6, 50, 59}, {5, 60, 99}, {0, 100, 16'383}}},
      {"listed cells keep their own keys among the columns'",
       2,
       2,
       5,
       {{5, 2, 2}, {7, 3, 3}, {8, 4, 4}, {5, 5, 5}}},
      {"a row style covers every cell it does not list",
       4,
       0,
       200,
       {{9, 0, 0}, {7, 1, 1}, {9, 2, 200}}},
      {"a block wins over the row style", 6, 8, 14, {{9, 8, 9}, {11, 10, 12}, {9, 13, 14}}},
      {"a block wins over the column styles", 7, 9, 13, {{5, 9, 9}, {11, 10, 12}, {5, 13, 13}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<KeyRun> told;
    runs.Runs(c.row, c.first, c.last, [&](std::int32_t key, std::int32_t first, std::int32_t last) {
      told.push_back({key, first, last});
      return true;
    });
    EXPECT_EQ(Text(told), Text(c.expected));
    for (const KeyRun& run : c.expected) {
      for (std::int32_t column : {run.first, run.last}) {
        const SheetRow* row = nullptr;
        for (const SheetRow& listed : cells.rows) {
          if (listed.row == c.row) row = &listed;
        }
        bool listedCell = false;
        if (row != nullptr) {
          for (const SheetCell& cell : row->cells) listedCell |= cell.column == column;
        }
        if (!listedCell) {
          EXPECT_EQ(runs.InheritedKey(row, c.row, column), run.key) << "column " << column;
        }
      }
    }
  }
}

TEST(SheetFormatRunsTest, StopsWhenTold) {
  const SheetCells cells = Sheet();
  const SheetFormatRuns runs(cells, 0);
  int told = 0;
  runs.Runs(0, 0, 16'383, [&](std::int32_t, std::int32_t, std::int32_t) {
    ++told;
    return false;
  });
  EXPECT_EQ(told, 1);
}

TEST(SheetFormatRunsTest, TheLastOfOverlappingColumnStylesWinsWhereTheyOverlap) {
  SheetCells cells;
  cells.columnStyles = {{0, 99, 1}, {10, 20, 2}, {15, 30, 3}, {0, 5, 4}, {16'000, 20'000, 12}};
  const SheetFormatRuns runs(cells, 0);
  std::vector<KeyRun> told;
  runs.Runs(0, 0, 16'383, [&](std::int32_t key, std::int32_t first, std::int32_t last) {
    told.push_back({key, first, last});
    return true;
  });
  EXPECT_EQ(Text(told), Text({{4, 0, 5},
                              {1, 6, 9},
                              {2, 10, 14},
                              {3, 15, 30},
                              {1, 31, 99},
                              {0, 100, 15'999},
                              {12, 16'000, 16'383}}));
}

}  // namespace
}  // namespace tavlon::xlsx
