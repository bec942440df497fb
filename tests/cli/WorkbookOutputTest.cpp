// The built tavlon-merge's workbook outputs on a merge of 100,000 rows with the real office:
// an .xlsx or .ods output reads back whole, each typed cell with its value, its kind and
// its number format; an .xls output, which holds 65,536 rows, fails saying so (and where
// there is room) and saves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"
#include "tests/cli/CommandRunner.h"
#include "tests/support/TempFolder.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100'000;

// The input: big.xlsx, one sheet "Data" of 100,000 rows, the first and the last holding a
// cell of each kind with its number format (date, percentage, text, boolean, error,
// grouped number), the others a number and a text. Written by openpyxl in write-only
// mode, which streams the rows.
const char* const kMakeBigWorkbook = R"(import datetime
import openpyxl
from openpyxl.cell import WriteOnlyCell
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Data")
def typed():
    cells = []
    for value, number_format in [(datetime.datetime(2024, 2, 29), "yyyy-mm-dd"),
                                 (0.125, "0.00%"), ("テキスト", None), (True, None),
                                 ("#DIV/0!", None), (1234.5, "#,##0.00")]:
        cell = WriteOnlyCell(ws, value=value)
        if number_format:
            cell.number_format = number_format
        cells.append(cell)
    return cells
ws.append(typed())
for i in range(2, 100000):
    ws.append([i, "r%d" % i])
ws.append(typed())
wb.save("big.xlsx")
)";

// Prints what a workbook holds, as read back by openpyxl (an .ods file first converted to
// .xlsx by the office, in a profile of its own): "rows N", then for the first, the second
// and the last row one line per cell, "ADDRESS|value|kind|number format", the kinds being
// openpyxl's (n number, d date, s text, b boolean, e error).
const char* const kReadBack = R"(import os, subprocess, sys
import openpyxl
path = sys.argv[1]
if path.endswith(".ods"):
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.abspath("profile"),
                    "--headless", "--convert-to", "xlsx", "--outdir", "converted", path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, TMPDIR=os.path.abspath(".")))
    path = os.path.join("converted", os.path.basename(path)[:-4] + ".xlsx")
wb = openpyxl.load_workbook(path, read_only=True, data_only=True)
ws = wb.worksheets[0]
rows = list(ws.iter_rows())
with open("read.txt", "w") as out:
    out.write("rows %d\n" % len(rows))
    for row in (rows[0], rows[1], rows[-1]):
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value.isoformat() if cell.data_type == "d" else cell.value
            out.write("%s|%s|%s|%s\n" % (cell.coordinate, value, cell.data_type,
                                         cell.number_format))
)";

class WorkbookOutputTest : public CommandFixture {
 protected:
  WorkbookOutputTest() : CommandFixture("tavlon-workbook-output") {}

  // The 100,000-row workbook is made once for all the tests here.
  static void SetUpTestSuite() {
    bigFolder_ = std::make_unique<testsupport::TempFolder>("tavlon-big-input");
    RunPython(bigFolder_->Path(), kMakeBigWorkbook);
  }
  static void TearDownTestSuite() { bigFolder_.reset(); }

  static std::string BigWorkbook() { return (bigFolder_->Path() / "big.xlsx").string(); }

  // The lines kReadBack prints for the workbook at `path`.
  std::vector<std::string> ReadBack(const fs::path& path) {
    return ReadWithPython(kReadBack, path);
  }

  static inline std::unique_ptr<testsupport::TempFolder> bigFolder_;
};

// The lines of a typed row (see kMakeBigWorkbook) at output row `row`, after the two name
// columns. The office writes the codes in Excel's own spelling: the date's hyphens quoted,
// and a boolean with its TRUE/FALSE format.
std::vector<std::string> TypedRow(int row) {
  const std::string r = std::to_string(row);
  return {"A" + r + "|big.xlsx|s|General",
          "B" + r + "|Data|s|General",
          "C" + r + "|2024-02-29T00:00:00|d|yyyy\\-mm\\-dd",
          "D" + r + "|0.125|n|0.00%",
          "E" + r + "|テキスト|s|General",
          "F" + r + "|True|b|\"TRUE\";\"TRUE\";\"FALSE\"",
          "G" + r + "|#DIV/0!|e|General",
          "H" + r + "|1234.5|n|#,##0.00"};
}

TEST_F(WorkbookOutputTest, XlsxAndOdsOutputsKeepEveryRowAndEachCellsKindAndFormat) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // before the input
    const char* output;
  };
  const fs::path out = temp_.Path() / "out";
  fs::create_directories(out);
  const Case kCases[] = {
      {"by --output's extension", {"--output", (out / "merged.xlsx").string()}, "merged.xlsx"},
      {"by --format, beside the input", {"--format", "ods", "--force"}, "tavlon.ods"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(BigWorkbook());
    const CommandResult result = Run(arguments);
    ASSERT_EQ(result.end.exitCode, 0) << result.err;
    const fs::path written =
        fs::exists(out / c.output) ? out / c.output : bigFolder_->Path() / c.output;
    ASSERT_TRUE(fs::is_regular_file(written)) << written;

    std::vector<std::string> expected = {"rows " + std::to_string(kRows)};
    for (const std::string& line : TypedRow(1)) expected.push_back(line);
    expected.insert(expected.end(), {"A2|big.xlsx|s|General", "B2|Data|s|General", "C2|2|n|General",
                                     "D2|r2|s|General"});
    for (const std::string& line : TypedRow(kRows)) expected.push_back(line);
    EXPECT_EQ(ReadBack(written), expected);
    fs::remove(written);
  }
}

// The Excel 97 format holds 65,536 rows: the run fails naming the output, the sheet and the
// limit, points to .xlsx, and leaves no file, not even a temporary one, beside the output.
TEST_F(WorkbookOutputTest, AnXlsOutputPastItsRowsFailsPointingToXlsxAndSavesNothing) {
  const fs::path out = temp_.Path() / "out";
  fs::create_directories(out);
  const fs::path xls = out / "merged.xls";
  const CommandResult result = Run({"--output", xls.string(), BigWorkbook()});
  EXPECT_EQ(result.end.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("cannot save \"" + xls.string() + "\" as an Excel 97 workbook"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("uses 100,000 rows, and the format holds at most 65,536 rows (an "
                            ".xlsx workbook has no such limit)"),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
}  // namespace tavlon::cli::testing
