// --match-headers on the built tavlon-merge with real workbooks: columns in other orders,
// extra, empty and repeated headers, a header below a skipped title, all read back from
// every output format, with the number formats of moved columns kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

using Table = std::vector<std::vector<std::string>>;

class HeaderMatchTest : public CommandFixture {
 protected:
  HeaderMatchTest() : CommandFixture("tavlon-headers") {}

  void SetUp() override {
    RunPython(In(), R"(import datetime, openpyxl
def book(name, sheets, date_column=None):
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for title, rows in sheets:
        ws = wb.create_sheet(title)
        for row in rows:
            ws.append(row)
        if date_column is not None:
            for row in ws.iter_rows(min_row=2):
                row[date_column].number_format = "yyyy/mm/dd"
    wb.save(name)
d = datetime.date
# The same columns in three orders, the last with one more; dates shown as yyyy/mm/dd.
book("o1.xlsx", [("S", [["id", "name", "date"], [1, "a", d(2024, 1, 2)], [2, "b", d(2024, 1, 3)]])], 2)
book("o2.xlsx", [("S", [["date", "id", "name"], [d(2024, 2, 1), 3, "c"]])], 0)
book("o3.xlsx", [("S", [["name", "extra", "id", "date"], ["d", "x", 4, d(2024, 3, 1)]])], 3)
# Empty and repeated headers, blanks around one, a number header and its text.
book("d1.xlsx", [("S", [["k", None, "v", "v", None], ["k1", "e1", "v1", "w1", "f1"]])])
book("d2.xlsx", [("S", [["v", None, "k", None, "v", "v", "2024"],
                        ["v2", "e2", "k2", "f2", "w2", "x2", "y2"]])])
book("d3.xlsx", [("S", [[2024, "k", "\u3000v "], ["y3", "k3", "v3"]])])
# A title row above the header, and a sheet that --sheet leaves out.
book("t1.xlsx", [("Data", [["Report"], ["a", "b"], [1, 2]]), ("Notes", [["n"], ["c"], ["x"]])])
book("t2.xlsx", [("Data", [["Q2"], ["b", "a"], [3, 4]])])
)");
  }

  // The output's cells as a CSV output of this command shows them, each row without its
  // trailing empty cells. A SYLK or .xlsx output is read back through the command itself
  // (its rows then lead with the output's own workbook and sheet names, which are cut).
  Table ReadBack(const fs::path& output) {
    std::string csv;
    std::size_t leading = 0;
    if (output.extension() == ".csv") {
      csv = ReadFile(output);
    } else {
      const CommandResult back = Run({"--format", "csv", "--output", "-", output.string()});
      EXPECT_EQ(back.end.exitCode, 0) << back.err;
      csv = back.out;
      leading = 2;
    }
    Table table;
    for (std::vector<std::string> row : CsvCells(csv)) {
      row.erase(row.begin(),
                row.begin() + static_cast<std::ptrdiff_t>(std::min(leading, row.size())));
      while (!row.empty() && row.back().empty()) row.pop_back();
      table.push_back(std::move(row));
    }
    return table;
  }
};

struct MatchCase {
  const char* name;
  std::vector<std::string> arguments;  // before the inputs
  std::vector<std::string> inputs;
  Table expected;
};

const MatchCase kMatchCases[] = {
    {"columns in other orders, one more in the last workbook",
     {},
     {"o1.xlsx", "o2.xlsx", "o3.xlsx"},
     {{"workbook", "sheet", "id", "name", "date", "extra"},
      {"o1.xlsx", "S", "1", "a", "2024/01/02"},
      {"o1.xlsx", "S", "2", "b", "2024/01/03"},
      {"o2.xlsx", "S", "3", "c", "2024/02/01"},
      {"o3.xlsx", "S", "4", "d", "2024/03/01", "x"}}},
    {"empty and repeated headers, blanks cut, a number header",
     {},
     {"d1.xlsx", "d2.xlsx", "d3.xlsx"},
     {{"workbook", "sheet", "k", "", "v", "v", "", "v", "2024"},
      {"d1.xlsx", "S", "k1", "e1", "v1", "w1", "f1"},
      {"d2.xlsx", "S", "k2", "e2", "v2", "w2", "f2", "x2", "y2"},
      {"d3.xlsx", "S", "k3", "", "v3", "", "", "", "y3"}}},
    {"the header below a skipped title, one sheet chosen",
     {"--skip-first", "1", "--sheet", "Data"},
     {"t1.xlsx", "t2.xlsx"},
     {{"workbook", "sheet", "a", "b"},
      {"t1.xlsx", "Data", "1", "2"},
      {"t2.xlsx", "Data", "4", "3"}}},
};

TEST_F(HeaderMatchTest, EveryValueLandsUnderItsOwnHeaderInEveryOutputFormat) {
  for (const MatchCase& c : kMatchCases) {
    for (const char* format : {"csv", "slk", "xlsx"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + format);
      const fs::path output = temp_.Path() / (std::string("out.") + format);
      std::vector<std::string> arguments = {"--match-headers", "--output", output.string()};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      for (const std::string& input : c.inputs) arguments.push_back(In(input));
      const CommandResult result = Run(arguments);
      ASSERT_EQ(result.end.exitCode, 0) << result.err;
      EXPECT_EQ(ReadBack(output), c.expected);
    }
  }
}

TEST_F(HeaderMatchTest, HeadersPastTheLastColumnStopTheRunNamingTheWorkbookAndTheSheet) {
  // The headers of wide.xlsx fill the output to its last column; more.xlsx brings one more.
  RunPython(In(), R"(import openpyxl
wb = openpyxl.Workbook()
wb.active.title = "wide"
wb.active.append(["h%d" % k for k in range(1, 16383)])
wb.save("wide.xlsx")
wb = openpyxl.Workbook()
wb.active.title = "more"
wb.active.append(["h1", "new"])
wb.active.append([1, 2])
wb.save("more.xlsx")
)");
  const fs::path output = temp_.Path() / "out.csv";
  const CommandResult result =
      Run({"--match-headers", "--output", output.string(), In("wide.xlsx"), In("more.xlsx")});
  EXPECT_EQ(result.end.exitCode, 1);
  EXPECT_NE(result.err.find(In("more.xlsx") +
                            ": sheet \"more\": its headers bring the output to 16,383 header "
                            "columns"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(HeaderMatchTest, TheOptionTakesNoValue) {
  const CommandResult result = Run({"--match-headers=yes", In("o1.xlsx")});
  EXPECT_EQ(result.end.exitCode, 2);
  EXPECT_NE(result.err.find("--match-headers takes no value"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tavlon::cli::testing
