// --sheet on the built tavlon-merge with real workbooks: only the sheets whose names match
// are merged, in the workbooks' own order, and the workbooks where none matched are named
// at the end without failing the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

class SheetChoiceTest : public CommandFixture {
 protected:
  SheetChoiceTest() : CommandFixture("tavlon-sheet") {}

  // book1.xlsx: sheets 売上, 売上2, Notes and data; book2.xlsx: the sheet Other. Each sheet's
  // A1 holds the sheet's own name.
  void SetUp() override {
    RunPython(In(), R"(import openpyxl
def book(name, sheets):
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for s in sheets:
        wb.create_sheet(s)["A1"] = s
    wb.save(name)
book("book1.xlsx", ["売上", "売上2", "Notes", "data"])
book("book2.xlsx", ["Other"])
)");
  }
};

struct ChoiceCase {
  std::vector<std::string> patterns;
  std::vector<std::string> merged;          // "workbook/sheet" of each output row, in order
  std::vector<std::string> noneMatched;     // workbooks named at the end
  std::vector<std::string> positions = {};  // --sheet-index values
};

TEST_F(SheetChoiceTest, OnlyMatchingSheetsAreMergedAndWorkbooksWithNoneAreNamed) {
  const ChoiceCase kCases[] = {
      {{},
       {"book1.xlsx/売上", "book1.xlsx/売上2", "book1.xlsx/Notes", "book1.xlsx/data",
        "book2.xlsx/Other"},
       {}},
      {{"売?"}, {"book1.xlsx/売上"}, {"book2.xlsx"}},
      {{"Notes", "売*"},
       {"book1.xlsx/売上", "book1.xlsx/売上2", "book1.xlsx/Notes"},
       {"book2.xlsx"}},
      {{"[!N]*"},
       {"book1.xlsx/売上", "book1.xlsx/売上2", "book1.xlsx/data", "book2.xlsx/Other"},
       {}},
      {{"notes"}, {}, {"book1.xlsx", "book2.xlsx"}},
      // By position: the first sheet whatever its name, the last, one past the end.
      {{}, {"book1.xlsx/売上", "book2.xlsx/Other"}, {}, {"1"}},
      {{}, {"book1.xlsx/data", "book2.xlsx/Other"}, {}, {"-1"}},
      {{}, {"book1.xlsx/売上2"}, {"book2.xlsx"}, {"2"}},
      {{}, {"book1.xlsx/売上"}, {"book2.xlsx"}, {"-4"}},
      {{}, {"book1.xlsx/売上", "book2.xlsx/Other"}, {}, {"-4", "1"}},
      {{}, {}, {"book1.xlsx", "book2.xlsx"}, {"5"}},
      // By name or by position: a sheet matching either, once, in the workbook's order.
      {{"data"}, {"book1.xlsx/売上", "book1.xlsx/data", "book2.xlsx/Other"}, {}, {"1"}},
      {{"Notes"}, {"book1.xlsx/Notes"}, {"book2.xlsx"}, {"3"}},
  };
  for (const ChoiceCase& c : kCases) {
    std::string trace;
    for (const std::string& pattern : c.patterns) trace += "--sheet " + pattern + " ";
    for (const std::string& position : c.positions) trace += "--sheet-index " + position + " ";
    SCOPED_TRACE(trace);
    const std::string output = In("out.csv");
    std::vector<std::string> arguments = {"--output", output};
    for (const std::string& pattern : c.patterns) {
      arguments.insert(arguments.end(), {"--sheet", pattern});
    }
    for (const std::string& position : c.positions) {
      arguments.insert(arguments.end(), {"--sheet-index", position});
    }
    arguments.insert(arguments.end(), {In("book1.xlsx"), In("book2.xlsx")});
    const CommandResult result = Run(arguments);
    ASSERT_EQ(result.end.exitCode, 0) << result.err;

    std::vector<std::string> merged;
    for (const std::vector<std::string>& row : CsvCells(ReadFile(output))) {
      if (row == std::vector<std::string>{""}) continue;  // the office's line for an empty sheet
      ASSERT_EQ(row.size(), 3u);
      EXPECT_EQ(row[2], row[1]) << "the sheet's own cell follows its name";
      merged.push_back(row[0] + "/" + row[1]);
    }
    EXPECT_EQ(merged, c.merged);

    const std::vector<std::string> lines = Lines(result.err);
    std::vector<std::string> named;
    const std::string options = c.positions.empty()  ? "matched --sheet"
                                : c.patterns.empty() ? "stood at --sheet-index"
                                                     : "matched --sheet or --sheet-index";
    const std::string headingText = "tavlon-merge: no sheet " + options + " in ";
    const auto heading = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(headingText);
    });
    if (heading != lines.end()) {
      EXPECT_EQ(*heading, headingText + std::to_string(c.noneMatched.size()) + " of 2 workbooks:");
      for (auto line = heading + 1; line != lines.end() && line->starts_with("  "); ++line) {
        named.push_back(line->substr(2));
      }
    }
    std::vector<std::string> expected;
    for (const std::string& book : c.noneMatched) expected.push_back(In(book));
    EXPECT_EQ(named, expected) << result.err;
  }
}

// A position that names no sheet is refused before anything starts.
TEST_F(SheetChoiceTest, ABadPositionIsAUsageError) {
  for (const char* position : {"0", "first", "1.0", ""}) {
    SCOPED_TRACE(position);
    const CommandResult result =
        Run({"--output", In("out.csv"), "--sheet-index", position, In("book1.xlsx")});
    EXPECT_EQ(result.end.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("--sheet-index"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(In("out.csv")));
  }
}

}  // namespace
}  // namespace tavlon::cli::testing
