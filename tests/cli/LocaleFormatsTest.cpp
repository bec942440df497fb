// Number formats of another locale than the office's, Japanese eras above all: copied into
// the output, they keep their locale, so that every output shows the same calendar as the
// workbook. Run on the built tavlon-merge with real workbooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

class LocaleFormatsTest : public CommandFixture {
 protected:
  LocaleFormatsTest() : CommandFixture("tavlon-locale-formats") {}

  // era.xlsx: 1 May 2019, the first day of Reiwa, in three Japanese era formats, and the
  // last day of Heisei in the first one.
  void WriteEraBook() {
    RunPython(In(), R"(import datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for code in ['[$-411]ggge"年"m"月"d"日"', '[$-411]gge.m.d', '[DBNum1][$-411]ggge"年"m"月"d"日"']:
    ws.append([datetime.date(2019, 5, 1)])
    ws.cell(ws.max_row, 1).number_format = code
ws.append([datetime.date(2019, 4, 30)])
ws.cell(ws.max_row, 1).number_format = '[$-411]ggge"年"m"月"d"日"'
wb.save("era.xlsx")
)");
  }

  // The third cells of the rows of the CSV merge of `inputs`.
  std::vector<std::string> ShownDates(const std::vector<std::string>& inputs,
                                      const std::string& output) {
    std::vector<std::string> arguments = {"--format", "csv", "--force", "--output", output};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const CommandResult result = Run(arguments);
    EXPECT_EQ(result.end.exitCode, 0) << result.err;
    std::vector<std::string> dates;
    for (const std::vector<std::string>& row : CsvCells(ReadFile(output))) {
      dates.push_back(row.back());
    }
    return dates;
  }
};

TEST_F(LocaleFormatsTest, JapaneseErasAreKeptInEveryOutput) {
  WriteEraBook();
  const std::vector<std::string> expected = {"令和1年5月1日", "令1.5.1", "令和元年五月一日",
                                             "平成31年4月30日"};
  EXPECT_EQ(ShownDates({In("era.xlsx")}, In("direct.csv")), expected);

  // An XLS output holds the formats with their locale: merged again, it shows the same.
  const CommandResult xls = Run({"--format", "xls", "--output", In("merged.xls"), In("era.xlsx")});
  ASSERT_EQ(xls.end.exitCode, 0) << xls.err;
  EXPECT_EQ(ShownDates({In("merged.xls")}, In("again.csv")), expected);

  // A SYLK output writes the locale into the codes, as Excel reads them.
  const CommandResult sylk = Run({"--output", In("merged.slk"), In("era.xlsx")});
  ASSERT_EQ(sylk.end.exitCode, 0) << sylk.err;
  const std::string written = ReadFile(In("merged.slk"));
  EXPECT_NE(written.find("P;P[$-411]GGGE\"年\"M\"月\"D\"日\"\n"), std::string::npos) << written;
  EXPECT_NE(written.find("P;P[$-411]GGE.M.D\n"), std::string::npos) << written;
}

}  // namespace
}  // namespace tavlon::cli::testing
