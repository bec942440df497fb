// The sheet copier against the in-memory application: its exact calls, what it writes
// where, the bars and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

#include "tests/merge/MergeHarness.h"

namespace tavlon::merge::testing {
namespace {

using automation::Variant;
using testsupport::FakeSheet;

std::string A1(int row, int column) {
  return std::string(1, static_cast<char>('A' + column - 1)) + std::to_string(row);
}

// The calls that write `value` into output cell (row, column), the value already read.
void AddOutputWrite(std::vector<std::string>& calls, int row, int column, const char* member,
                    const std::string& value) {
  calls.push_back("Workbook(Book1).Worksheets prop(Integer(1))");
  calls.push_back("Worksheet([Book1]Sheet1).Cells prop(&Integer(" + std::to_string(row) +
                  "), Integer(" + std::to_string(column) + "))");
  calls.push_back("Range([Book1]Sheet1!" + A1(row, column) + ")." + member + " set(" + value + ")");
}

// With NextFilledCells the copy asks where each cell to copy is; an application without it
// (as Excel is) has every cell walked, with the calls of the plain copy alone.
struct CopyMode {
  const char* name;
  bool filledCellsServed;
};
const CopyMode kCopyModes[] = {{"cells found", true}, {"cells walked", false}};

void ExpectTheCallsOfTheCopy(bool filledCellsServed);

TEST(Xls2Xls, MakesExactlyTheCallsOfTheCopyInTheirOrder) {
  for (const CopyMode& mode : kCopyModes) {
    SCOPED_TRACE(mode.name);
    ExpectTheCallsOfTheCopy(mode.filledCellsServed);
  }
}

void ExpectTheCallsOfTheCopy(bool filledCellsServed) {
  MergeHarness h;
  if (!filledCellsServed) h.excel.WithoutFilledCells();
  FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 4, 2);
  h.state.SkipFirst = 1;
  h.state.SkipLast = 1;
  h.OpenForCopy("a.xls");
  std::int32_t OutRow = 1;
  h.Engine().Xls2Xls(OutRow);

  std::vector<std::string> expected = {
      "Workbook(a.xls).Worksheets get()",
      "Worksheets(a.xls).Count get()",
      "Workbook(a.xls).Worksheets prop(Integer(1))",
      "Worksheet([a.xls]S).Name get()",
      "Worksheet([a.xls]S).UsedRange get()",
      "Range([a.xls]S!A1:B4).Rows get()",
      "Rows([a.xls]S!A1:B4).Count get()",
      "Worksheet([a.xls]S).UsedRange get()",
      "Range([a.xls]S!A1:B4).Rows prop(Integer(4))",
      "Rows([a.xls]S!A4:B4).Row get()",
      "Worksheet([a.xls]S).UsedRange get()",
      "Range([a.xls]S!A1:B4).Columns get()",
      "Columns([a.xls]S!A1:B4).Count get()",
      "Worksheet([a.xls]S).UsedRange get()",
      "Range([a.xls]S!A1:B4).Columns prop(Integer(2))",
      "Columns([a.xls]S!B1:B4).Column get()",
      "Workbook(a.xls).Worksheets get()",
      "Worksheets(a.xls).Count get()",
  };
  for (int r = 2, out = 1; r <= 3; ++r, ++out) {
    expected.push_back("Workbook(a.xls).Name get()");
    AddOutputWrite(expected, out, 1, "Value", "String(\"a.xls\")");
    expected.push_back("Worksheet([a.xls]S).Name get()");
    AddOutputWrite(expected, out, 2, "Value", "String(\"S\")");
    for (int k = 1; k <= 2; ++k) {
      const std::string cell = "Worksheet([a.xls]S).Cells prop(Integer(" + std::to_string(r) +
                               "), Integer(" + std::to_string(k) + "))";
      const std::string source = "Range([a.xls]S!" + A1(r, k) + ")";
      if (filledCellsServed) {
        expected.push_back("Worksheet([a.xls]S).NextFilledCells prop(Integer(" + std::to_string(r) +
                           "), Integer(" + std::to_string(k) + "))");
        expected.push_back(source + ".Column get()");
        expected.push_back(source + ".Count get()");
      }
      expected.push_back(cell);
      expected.push_back(source + ".NumberFormatLocal get()");
      AddOutputWrite(expected, out, k + 2, "NumberFormatLocal", "String(\"0.0\")");
      expected.push_back(cell);
      expected.push_back(source + ".Value get()");
      AddOutputWrite(expected, out, k + 2, "Value", "Integer(" + std::to_string(r * 10 + k) + ")");
    }
  }
  EXPECT_EQ(h.excel.CallTexts(), expected);
  // One resolve per invoke, and the one that found no NextFilledCells.
  EXPECT_EQ(h.excel.ResolveCount(), h.excel.Calls().size() + (filledCellsServed ? 0 : 1));
  EXPECT_EQ(OutRow, 3);

  const std::vector<std::string> events = {"Bar2=0",          "Label1=S", "Bar2=100",
                                           "Bar1=0",          "Repaint",  "ProcessMessages",
                                           "ProcessMessages", "Bar1=50",  "ProcessMessages",
                                           "ProcessMessages", "Bar1=100"};
  EXPECT_EQ(h.view.EventTexts(), events);
  // Window events run just before each cell's first call, and nowhere else.
  const std::string firstCall = filledCellsServed ? "Worksheet([a.xls]S).NextFilledCells prop"
                                                  : "Worksheet([a.xls]S).Cells prop";
  for (const testsupport::ViewEvent& event : h.view.Events()) {
    if (event.text != "ProcessMessages") continue;
    ASSERT_LT(event.callsBefore, expected.size());
    EXPECT_TRUE(expected[event.callsBefore].starts_with(firstCall))
        << "before call " << event.callsBefore << ": " << expected[event.callsBefore];
  }
}

TEST(Xls2Xls, CostsSixteenCallsASheetEightARowAndTenACellWithThreeToFindIt) {
  struct Case {
    int rows, columns, skipFirst, skipLast;
    int copiedRows;
    int rowsPastTheUsedRange;  // copied, and asked once for a cell
  };
  const Case cases[] = {{1, 1, 0, 0, 1, 0}, {3, 2, 0, 0, 3, 0}, {4, 5, 1, 1, 2, 0},
                        {7, 3, 2, 0, 5, 0}, {3, 4, 2, 2, 0, 0}, {2, 2, 0, -1, 3, 1}};
  for (const CopyMode& mode : kCopyModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << mode.name << ", " << c.rows << "x" << c.columns
                                        << " skips " << c.skipFirst << "/" << c.skipLast);
      MergeHarness h;
      if (!mode.filledCellsServed) h.excel.WithoutFilledCells();
      FillSheet(h.AddListedBook("a.xls").AddSheet("S"), c.rows, c.columns);
      h.state.SkipFirst = c.skipFirst;
      h.state.SkipLast = c.skipLast;
      h.OpenForCopy("a.xls");
      std::int32_t OutRow = 1;
      h.Engine().Xls2Xls(OutRow);
      const int R = c.copiedRows;
      const int C = c.columns;
      const std::size_t calls =
          mode.filledCellsServed
              ? 2u + 16u + 8u * R + 13u * (R - c.rowsPastTheUsedRange) * C + c.rowsPastTheUsedRange
              : 2u + 16u + 8u * R + 10u * R * C;
      EXPECT_EQ(h.excel.Calls().size(), calls);
      EXPECT_EQ(OutRow, 1 + R);
    }
  }
}

struct CopyCase {
  const char* name;
  std::function<void(testsupport::FakeWorkbook&)> build;
  std::int32_t skipFirst, skipLast;
  std::vector<std::string> output;  // RowTexts of the output sheet
  std::vector<int> bar1, bar2;
};

const CopyCase kCopyCases[] = {
    {"five rows of seven after a head of two",
     [](auto& book) { FillSheet(book.AddSheet("S"), 7, 1); },
     2,
     0,
     {"a.xls|S|31", "a.xls|S|41", "a.xls|S|51", "a.xls|S|61", "a.xls|S|71"},
     {0, 20, 40, 60, 80, 100},
     {0, 100}},
    {"three sheets move the sheet bar by thirds",
     [](auto& book) {
       FillSheet(book.AddSheet("S1"), 1, 1);
       FillSheet(book.AddSheet("S2"), 1, 1);
       FillSheet(book.AddSheet("S3"), 1, 1);
     },
     0,
     0,
     {"a.xls|S1|11", "a.xls|S2|11", "a.xls|S3|11"},
     {0, 100, 0, 100, 0, 100},
     {0, 33, 66, 100}},
    {"a sheet whose skips cover it is shown but passed over",
     [](auto& book) {
       FillSheet(book.AddSheet("S1"), 3, 2);
       FillSheet(book.AddSheet("S2"), 4, 1);
     },
     1,
     2,
     {"a.xls|S2|21"},
     {0, 0, 100},
     {0, 50, 100}},
    {"a workbook without sheets", [](auto&) {}, 0, 0, {}, {}, {0}},
    {"a used range from C5 is copied from row 1 and column 1",
     [](auto& book) { book.AddSheet("S").Set(5, 3, "x").Set(7, 5, 1.5); },
     0,
     0,
     {"a.xls|S", "a.xls|S", "a.xls|S", "a.xls|S", "a.xls|S|||x", "a.xls|S", "a.xls|S|||||1.5"},
     {0, 14, 28, 42, 57, 71, 85, 100},
     {0, 100}},
    {"a negative head starts at row 1",
     [](auto& book) { FillSheet(book.AddSheet("S"), 3, 1); },
     -2,
     0,
     {"a.xls|S|11", "a.xls|S|21", "a.xls|S|31"},
     {0, 33, 66, 100},
     {0, 100}},
    {"a negative tail copies empty rows past the used range",
     [](auto& book) { FillSheet(book.AddSheet("S"), 2, 1); },
     0,
     -1,
     {"a.xls|S|11", "a.xls|S|21", "a.xls|S"},
     {0, 33, 66, 100},
     {0, 100}},
    {"a head past the 32-bit range passes the sheet over",
     [](auto& book) { FillSheet(book.AddSheet("S"), 2, 1); },
     std::numeric_limits<std::int32_t>::max(),
     0,
     {},
     {0},
     {0, 100}},
    {"a tail moving the end past the 32-bit range passes the sheet over",
     [](auto& book) { FillSheet(book.AddSheet("S"), 2, 1); },
     0,
     std::numeric_limits<std::int32_t>::min(),
     {},
     {0},
     {0, 100}},
};

TEST(Xls2Xls, WritesTheKeptRowsWithBothNamesAndMovesTheBars) {
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    c.build(h.AddListedBook("a.xls"));
    h.state.SkipFirst = c.skipFirst;
    h.state.SkipLast = c.skipLast;
    h.OpenForCopy("a.xls");
    std::int32_t OutRow = 1;
    h.Engine().Xls2Xls(OutRow);
    EXPECT_EQ(OutputRows(h.Output()), c.output);
    EXPECT_EQ(OutRow, 1 + static_cast<int>(c.output.size()));
    EXPECT_EQ(h.view.BarPositions(1), c.bar1);
    EXPECT_EQ(h.view.BarPositions(2), c.bar2);
    for (const testsupport::LoggedCall& call : h.excel.Calls()) {
      EXPECT_FALSE(call.failed) << Describe(call);
    }
  }
}

TEST(Xls2Xls, PassesFormatsAndValuesOnAsTheyWereRead) {
  MergeHarness h;
  const Variant values[] = {Variant(),
                            Variant("00123"),
                            Variant(automation::Date{45000.5}),
                            Variant(automation::Currency{123456}),
                            Variant(true),
                            Variant(2.25),
                            Variant(automation::ErrorCode{static_cast<std::int32_t>(0x800A07D7)}),
                            Variant(automation::Null{})};
  const char* formats[] = {"G/標準",     "@",     "yyyy/m/d h:mm", "\\#,##0;\\-#,##0",
                           "TRUE/FALSE", "0.00%", "G/標準",        "0"};
  FakeSheet& sheet = h.AddListedBook("a.xls").AddSheet("表");
  for (int k = 0; k < 8; ++k) sheet.Set(1, k + 1, values[k], formats[k]);
  h.OpenForCopy("a.xls");
  std::int32_t OutRow = 4;
  h.Engine().Xls2Xls(OutRow);
  EXPECT_EQ(OutRow, 5);
  EXPECT_EQ(h.Output().Value(4, 1), Variant("a.xls"));
  EXPECT_EQ(h.Output().Value(4, 2), Variant("表"));
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(h.Output().Value(4, k + 3), values[k]) << "column " << k + 1;
    EXPECT_EQ(h.Output().Format(4, k + 3), formats[k]) << "column " << k + 1;
  }
}

TEST(Xls2Xls, ASecondCallGoesOnFromTheRowAfterTheFirst) {
  MergeHarness h;
  FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 2, 1);
  h.OpenForCopy("a.xls");
  MergeEngine engine = h.Engine();
  std::int32_t OutRow = 1;
  engine.Xls2Xls(OutRow);
  engine.Xls2Xls(OutRow);
  EXPECT_EQ(OutRow, 5);
  const std::vector<std::string> rows = {"a.xls|S|11", "a.xls|S|21", "a.xls|S|11", "a.xls|S|21"};
  EXPECT_EQ(h.Output().RowTexts(), rows);
}

// Sheets whose empty cells of the general format the copy passes over where the application
// tells where the other cells are: the output is the same either way, and the cells asked
// for are only those that hold a value or a format of their own.
struct SparseCase {
  const char* name;
  std::function<void(FakeSheet&)> build;
  int cellsAskedWhenFound;  // Cells(r, k) calls of the source with NextFilledCells
};

const SparseCase kSparseCases[] = {
    {"a stray cell far right and far down",
     [](FakeSheet& sheet) { sheet.Set(1, 1, "a").Set(3, 5'000, 7.0); }, 2 * 2},
    {"empty cells of a format of their own between values",
     [](FakeSheet& sheet) {
       sheet.Set(1, 1, 1.0).Set(1, 6, 2.0, "0.0");
       for (int k = 2; k <= 5; ++k) sheet.Set(1, k, Variant(), "0.00");
     },
     2 * 2 + 1},
    {"a lone empty cell of a format of its own",
     [](FakeSheet& sheet) { sheet.Set(2, 2, Variant(), "@").Set(2, 4, "x"); }, 2 * 2},
};

TEST(Xls2Xls, PassesOverEmptyCellsOfTheGeneralFormatWhereItIsToldWhereTheOthersAre) {
  for (const SparseCase& c : kSparseCases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, const FakeSheet*> outputs;
    std::vector<std::unique_ptr<MergeHarness>> harnesses;
    for (const CopyMode& mode : kCopyModes) {
      MergeHarness& h = *harnesses.emplace_back(std::make_unique<MergeHarness>());
      if (!mode.filledCellsServed) h.excel.WithoutFilledCells();
      c.build(h.AddListedBook("a.xls").AddSheet("S"));
      h.OpenForCopy("a.xls");
      std::int32_t OutRow = 1;
      h.Engine().Xls2Xls(OutRow);
      outputs[mode.name] = &h.Output();
      if (!mode.filledCellsServed) continue;
      int cellsAsked = 0;
      for (const std::string& call : h.excel.CallTexts()) {
        if (call.starts_with("Worksheet([a.xls]S).Cells prop")) ++cellsAsked;
      }
      EXPECT_EQ(cellsAsked, c.cellsAskedWhenFound);
    }
    const FakeSheet& found = *outputs["cells found"];
    const FakeSheet& walked = *outputs["cells walked"];
    EXPECT_EQ(found.RowTexts(), walked.RowTexts());
    // The same formats, wherever either gave one other than the general format.
    for (const FakeSheet* output : {&found, &walked}) {
      for (const auto& [cell, content] : output->cells) {
        EXPECT_EQ(found.Format(cell.first, cell.second), walked.Format(cell.first, cell.second))
            << testsupport::BoxText({cell.first, cell.second, cell.first, cell.second});
      }
    }
  }
}

TEST(Xls2Xls, GivesEmptyCellsOfOneFormatTheirFormatInOneCall) {
  MergeHarness h;
  FakeSheet& sheet = h.AddListedBook("a.xls").AddSheet("S");
  sheet.Set(1, 1, 1.0).Set(1, 6, 2.0);
  for (int k = 2; k <= 5; ++k) sheet.Set(1, k, Variant(), "0.00");
  h.OpenForCopy("a.xls");
  std::int32_t OutRow = 1;
  h.Engine().Xls2Xls(OutRow);
  const std::vector<std::string> calls = h.excel.CallTexts();
  EXPECT_NE(std::ranges::find(calls, "Range([Book1]Sheet1!D1).Resize prop(Integer(1), Integer(4))"),
            calls.end());
  EXPECT_NE(std::ranges::find(calls,
                              "Range([Book1]Sheet1!D1:G1).NumberFormatLocal set(String(\"0.00\"))"),
            calls.end());
  for (int column = 4; column <= 7; ++column) EXPECT_EQ(h.Output().Format(1, column), "0.00");
  EXPECT_EQ(h.Output().Value(1, 8), Variant(2.0));
}

struct StopCase {
  const char* name;
  const char* event;  // the view event on which Abort is clicked
  int occurrence;
  std::vector<std::string> output;
  std::vector<std::string> sheetsShown;
  std::vector<int> bar1;
};

const StopCase kStopCases[] = {
    {"before the second cell of a row: the cut row stays and OutRow passes it",
     "ProcessMessages",
     2,
     {"a.xls|S1|11"},
     {"Label1=S1"},
     {0, 50}},
    {"before the second row: its names are not written",
     "Bar1=50",
     1,
     {"a.xls|S1|11|12|13"},
     {"Label1=S1"},
     {0, 50}},
    {"before the second sheet: it is not started",
     "Bar1=100",
     1,
     {"a.xls|S1|11|12|13", "a.xls|S1|21|22|23"},
     {"Label1=S1"},
     {0, 50, 100}},
    {"before the first cell of the second sheet",
     "ProcessMessages",
     7,
     {"a.xls|S1|11|12|13", "a.xls|S1|21|22|23", "a.xls|S2"},
     {"Label1=S1", "Label1=S2"},
     {0, 50, 100, 0, 50}},
};

TEST(Xls2Xls, StopsAtTheNextCellRowOrSheet) {
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    testsupport::FakeWorkbook& book = h.AddListedBook("a.xls");
    FillSheet(book.AddSheet("S1"), 2, 3);
    FillSheet(book.AddSheet("S2"), 2, 3);
    h.OpenForCopy("a.xls");
    h.StopAt(c.event, c.occurrence);
    std::int32_t OutRow = 1;
    h.Engine().Xls2Xls(OutRow);

    EXPECT_EQ(OutputRows(h.Output()), c.output);
    EXPECT_EQ(OutRow, 1 + static_cast<int>(c.output.size()));
    EXPECT_EQ(h.view.BarPositions(1), c.bar1);
    std::vector<std::string> shown;
    for (const std::string& event : h.view.EventTexts()) {
      if (event.starts_with("Label1=")) shown.push_back(event);
    }
    EXPECT_EQ(shown, c.sheetsShown);
    // Once the stop is seen, nothing more is asked of the application.
    ASSERT_FALSE(h.excel.Calls().empty());
    EXPECT_TRUE(h.excel.CallTexts().back().starts_with("Range([Book1]Sheet1!"))
        << h.excel.CallTexts().back();
  }
}

TEST(Xls2Xls, AnErrorFromACellLeavesAtOnceWithOutRowAsItStood) {
  MergeHarness h;
  FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 3, 2);
  h.OpenForCopy("a.xls");
  h.excel.FailMember("Range([a.xls]S!B2)", "Value",
                     {automation::hresult::kException, "読めません."});
  std::int32_t OutRow = 7;
  automation::EOleException error = CatchOleError([&] { h.Engine().Xls2Xls(OutRow); });
  EXPECT_STREQ(error.what(), "読めません");
  EXPECT_EQ(OutRow, 8);
  EXPECT_EQ(h.excel.CallTexts().back(), "Range([a.xls]S!B2).Value get() !");
}

}  // namespace
}  // namespace tavlon::merge::testing
