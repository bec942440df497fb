// --until-blank on the built tavlon-merge with real workbooks: tables with notes below a
// blank row merge to the table rows only, with --skip-first and --skip-last counted around
// the table's own end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

class UntilBlankTest : public CommandFixture {
 protected:
  UntilBlankTest() : CommandFixture("tavlon-blank") {}

  // notes.xlsx: the sheet 売上, a table of a header and three rows, a row of formatted empty
  // cells and an empty text, then two rows of notes; the sheet 在庫, a table of two rows and
  // nothing below. notes.csv: a table of two rows, an empty line, a note.
  void SetUp() override {
    RunPython(In(), R"(import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "売上"
for row in [["id", "amount"], [1, 100], [2, 200], [3, 300]]:
    ws.append(row)
ws["A5"].number_format = "0.00"
ws["B5"] = ""
ws["A6"] = "note: amounts in yen"
ws["B7"] = "checked"
stock = wb.create_sheet("在庫")
for row in [["item"], ["pen"]]:
    stock.append(row)
wb.save("notes.xlsx")
)");
    std::ofstream(In() / "notes.csv") << "k,v\nx,1\n\nnote\n";
  }

  // Each output row as "sheet|cell|cell...", without its trailing empty cells.
  std::vector<std::string> MergedRows(const std::vector<std::string>& options) {
    const std::string output = (temp_.Path() / "out.csv").string();
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"--output", output, In("notes.xlsx"), In("notes.csv")});
    const CommandResult result = Run(arguments);
    EXPECT_EQ(result.end.exitCode, 0) << result.err;
    std::vector<std::string> rows;
    for (std::vector<std::string> cells : CsvCells(ReadFile(output))) {
      while (cells.size() > 2 && cells.back().empty()) cells.pop_back();
      std::string row = cells.at(1);
      for (std::size_t k = 2; k < cells.size(); ++k) row += "|" + cells[k];
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(UntilBlankTest, TablesMergeWithoutTheNotesBelowTheirFirstBlankRow) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> rows;
  };
  const Case kCases[] = {
      {{},
       {"売上|id|amount", "売上|1|100", "売上|2|200", "売上|3|300", "売上",
        "売上|note: amounts in yen", "売上||checked", "在庫|item", "在庫|pen", "notes|k|v",
        "notes|x|1", "notes", "notes|note"}},
      {{"--until-blank"},
       {"売上|id|amount", "売上|1|100", "売上|2|200", "売上|3|300", "在庫|item", "在庫|pen",
        "notes|k|v", "notes|x|1"}},
      {{"--until-blank", "--skip-first", "1"},
       {"売上|1|100", "売上|2|200", "売上|3|300", "在庫|pen", "notes|x|1"}},
      {{"--until-blank", "--skip-last", "1"},
       {"売上|id|amount", "売上|1|100", "売上|2|200", "在庫|item", "notes|k|v"}},
      {{"--until-blank", "--skip-first", "5"}, {"売上|note: amounts in yen", "売上||checked"}},
  };
  for (const Case& c : kCases) {
    std::string trace;
    for (const std::string& option : c.options) trace += option + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(MergedRows(c.options), c.rows);
  }
}

}  // namespace
}  // namespace tavlon::cli::testing
