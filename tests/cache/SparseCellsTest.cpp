// A sheet's cells are kept sparse and told in runs: a row holding a cell at each end, or a
// format given to a long stretch of empty cells, costs what it holds, and the runs a copy is
// told must be exactly the cells that hold content or a format other than the plain one.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "spreadsheet/cache/CachedSheet.h"
#include "spreadsheet/cache/FormatRectangles.h"
#include "spreadsheet/cache/SpanRow.h"

namespace tavlon::spreadsheet {
namespace {

using Runs = std::vector<CellRun>;

std::string Text(const Runs& runs) {
  std::string text;
  for (const CellRun& run : runs) {
    text += "[" + std::to_string(run.firstColumn) + "-" + std::to_string(run.lastColumn) + " key " +
            std::to_string(run.formatKey) + (run.hasContent ? " content]" : "]");
  }
  return text;
}

Runs FilledRuns(SheetStore& sheet, std::int32_t row, std::int32_t first, std::int32_t last,
                std::int32_t plainKey) {
  Runs runs;
  ForEachFilledRun(sheet, row, first, last, plainKey,
                   [&](const CellRun& run) { runs.push_back(run); });
  return runs;
}

struct HeldCase {
  const char* name;
  std::function<void(SheetStore&)> write;
  std::int32_t first, last;
  Runs expected;  // of row 0, plain key 0
};

const HeldCase kHeldCases[] = {
    {"a cell at each end of the row",
     [](SheetStore& s) {
       s.SetContent(0, 0, CellContent(1.0));
       s.SetContent(0, 16'383, CellContent(2.0));
     },
     0,
     16'383,
     {{0, 0, 0, true}, {16'383, 16'383, 0, true}}},
    {"the runs are cut to the columns asked for",
     [](SheetStore& s) {
       s.SetFormatKeys(0, 2, 9, 5);
       s.SetContent(0, 12, CellContent(1.0));
     },
     4,
     11,
     {{4, 9, 5, false}}},
    {"a format given to a stretch, with a value written into it afterwards",
     [](SheetStore& s) {
       s.SetFormatKeys(0, 1, 6, 7);
       s.SetContent(0, 3, CellContent(std::string("x")));
     },
     0,
     16'383,
     {{1, 2, 7, false}, {3, 3, 7, true}, {4, 6, 7, false}}},
    {"a stretch given a format over cells and gaps takes it everywhere",
     [](SheetStore& s) {
       s.SetContent(0, 2, CellContent(1.0));
       s.SetFormatKey(0, 4, 3);
       s.SetFormatKeys(0, 0, 5, 8);
     },
     0,
     16'383,
     {{0, 1, 8, false}, {2, 2, 8, true}, {3, 5, 8, false}}},
    {"empty cells of the plain format are passed over, however they were written",
     [](SheetStore& s) {
       s.SetFormatKeys(0, 0, 100, 0);
       s.SetContent(0, 50, CellContent());
       s.SetFormatKey(0, 60, 0);
       s.SetContent(0, 101, CellContent(true));
     },
     0,
     16'383,
     {{101, 101, 0, true}}},
    {"a value emptied leaves its format",
     [](SheetStore& s) {
       s.SetFormatKey(0, 3, 4);
       s.SetContent(0, 3, CellContent(1.0));
       s.SetContent(0, 3, CellContent());
     },
     0,
     10,
     {{3, 3, 4, false}}},
};

TEST(SparseCellsTest, AHeldSheetTellsTheCellsWithContentOrAFormatOfTheirOwn) {
  for (const HeldCase& c : kHeldCases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<SheetStore> sheet = MakeHeldSheet();
    c.write(*sheet);
    EXPECT_EQ(Text(FilledRuns(*sheet, 0, c.first, c.last, 0)), Text(c.expected));
    // Every cell still reads as written, run or not.
    for (const CellRun& run : c.expected) {
      for (std::int32_t column = run.firstColumn; column <= run.lastColumn; ++column) {
        EXPECT_EQ(sheet->FormatKey(0, column), run.formatKey) << "column " << column;
      }
    }
  }
}

TEST(SparseCellsTest, RunsComeBackFromPackedRowsAsWritten) {
  const std::unique_ptr<SheetStore> sheet = MakeHeldSheet();
  constexpr std::int32_t kRows = 500;  // far more than a sheet keeps open
  for (std::int32_t row = 0; row < kRows; ++row) {
    sheet->SetContent(row, row % 7, CellContent(static_cast<double>(row)));
    sheet->SetFormatKeys(row, 100 + row, 16'000, row % 3 + 1);
    sheet->SetContent(row, 16'383, CellContent(std::string(static_cast<std::size_t>(row), 'x')));
  }
  for (std::int32_t row = kRows - 1; row >= 0; --row) {
    const Runs expected = {{row % 7, row % 7, 0, true},
                           {100 + row, 16'000, row % 3 + 1, false},
                           {16'383, 16'383, 0, true}};
    ASSERT_EQ(Text(FilledRuns(*sheet, row, 0, 16'383, 0)), Text(expected)) << "row " << row;
    ASSERT_EQ(sheet->Content(row, 16'383),
              CellContent(std::string(static_cast<std::size_t>(row), 'x')));
  }
  EXPECT_EQ(sheet->ContentArea(), (CellArea{0, 0, kRows - 1, 16'383}));
}

TEST(SparseCellsTest, PackedSpansKeepTheirColumnsFormatsAndContents) {
  std::vector<CellSpan> spans = {{3, 3, {CellContent(1.5), 2, false, false}},
                                 {4, 16'000, {CellContent(), 9, false, false}},
                                 {16'383, 16'383, {CellContent(std::string("z")), kUnknownFormat}}};
  const std::vector<CellSpan> back = UnpackSpans(PackSpans(spans));
  ASSERT_EQ(back.size(), spans.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    EXPECT_EQ(back[i].first, spans[i].first);
    EXPECT_EQ(back[i].last, spans[i].last);
    EXPECT_EQ(back[i].cell.content, spans[i].cell.content);
    EXPECT_EQ(back[i].cell.format, spans[i].cell.format);
  }
  EXPECT_LT(PackSpans(spans).size(), 40u) << "a stretch of empty cells packs in a few bytes";
}

// A source whose formats are given per row as fixed runs, and whose contents are a few cells.
class RunSource : public BulkCells {
 public:
  std::map<std::pair<std::int32_t, std::int32_t>, CellContent> contents;
  std::vector<std::pair<std::int32_t, CellRun>> runs;  // (row, run) covering what they cover
  std::int32_t otherKey = 0;                           // of the columns no run covers

  void ReadContents(
      const CellArea&,
      const std::function<void(std::int32_t, std::int32_t, CellContent)>& take) override {
    for (const auto& [cell, content] : contents) take(cell.first, cell.second, content);
  }
  void ReadFormatRuns(
      std::int32_t row, std::int32_t first, std::int32_t last,
      const std::function<bool(std::int32_t, std::int32_t, std::int32_t)>& take) override {
    for (std::int32_t column = first; column <= last;) {
      std::int32_t key = otherKey;
      std::int32_t end = last;
      for (const auto& [runRow, run] : runs) {
        if (runRow != row) continue;
        if (run.firstColumn <= column && run.lastColumn >= column) {
          key = run.formatKey;
          end = std::min(end, run.lastColumn);
        } else if (run.firstColumn > column) {
          end = std::min(end, run.firstColumn - 1);
        }
      }
      if (!take(key, column, end)) return;
      column = end + 1;
    }
  }
  void WriteContents(
      const CellArea&,
      const std::function<const CellContent&(std::int32_t, std::int32_t)>&) override {}
  void WriteFormats(const std::map<std::int32_t, std::vector<CellArea>>&) override {}
  bool FormatMayChange(const CellContent&) const override { return false; }
};

TEST(SparseCellsTest, ACachedSheetTellsItsSourcesFormatsWithItsContents) {
  auto owned = std::make_unique<RunSource>();
  RunSource& source = *owned;
  source.contents = {{{0, 2}, CellContent(1.0)}, {{0, 20}, CellContent(2.0)}};
  source.runs = {{0, {0, 9, 6, false}}, {0, {10, 15, 1, false}}};
  source.otherKey = 1;  // the plain key of this source
  const std::unique_ptr<SheetStore> sheet =
      MakeCachedSheet(std::move(owned), CellArea{0, 2, 0, 20});
  EXPECT_EQ(Text(FilledRuns(*sheet, 0, 0, 16'383, 1)),
            Text({{0, 1, 6, false}, {2, 2, 6, true}, {3, 9, 6, false}, {20, 20, 1, true}}));
  // A row below the content: the source's formats alone.
  EXPECT_EQ(Text(FilledRuns(*sheet, 5, 0, 16'383, 1)), "");
  // What is written here wins over the source.
  sheet->SetFormatKeys(0, 4, 12, 1);
  EXPECT_EQ(Text(FilledRuns(*sheet, 0, 0, 16'383, 1)),
            Text({{0, 1, 6, false}, {2, 2, 6, true}, {3, 3, 6, false}, {20, 20, 1, true}}));
}

TEST(SparseCellsTest, FormatRectanglesTellARowsRunsInAnyOrderOfRows) {
  FormatRectangles rectangles({{CellArea{0, 0, 9, 4}, 3},
                               {CellArea{5, 5, 20, 5}, 4},
                               {CellArea{0, 7, 20, 16'383}, 0},
                               {CellArea{10, 0, 20, 3}, 8}});
  const auto runsOf = [&](std::int32_t row, std::int32_t first, std::int32_t last) {
    Runs runs;
    rectangles.Runs(
        row, first, last, [](std::int32_t, std::int32_t) { return 99; },
        [&](std::int32_t key, std::int32_t from, std::int32_t to) {
          runs.push_back({from, to, key, false});
          return true;
        });
    return Text(runs);
  };
  struct Case {
    std::int32_t row, first, last;
    Runs expected;
  };
  const Case cases[] = {
      {0,
       0,
       16'383,
       {{0, 4, 3, false}, {5, 5, 99, false}, {6, 6, 99, false}, {7, 16'383, 0, false}}},
      {6, 2, 8, {{2, 4, 3, false}, {5, 5, 4, false}, {6, 6, 99, false}, {7, 8, 0, false}}},
      {15, 0, 6, {{0, 3, 8, false}, {4, 4, 99, false}, {5, 5, 4, false}, {6, 6, 99, false}}},
      {1, 3, 3, {{3, 3, 3, false}}},  // backwards
      {30, 0, 1, {{0, 0, 99, false}, {1, 1, 99, false}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runsOf(c.row, c.first, c.last), Text(c.expected)) << "row " << c.row;
  }
}

}  // namespace
}  // namespace tavlon::spreadsheet
