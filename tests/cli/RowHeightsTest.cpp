// Workbook outputs keep the row heights the office gives texts: a row whose text has a line
// break is taller than a row of single-line texts, as when the office fits each row it writes
// (it now fits only such rows, after filling the sheet in bulk; an .xlsx written here gives
// the others the sheet's default height).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

// Writes "read.txt": the height of each row of the first sheet of the workbook at
// argv[1], one a line, read by xlrd (.xls, twips) or openpyxl (.xlsx, points; a row of no
// height of its own has the sheet's default).
const char* const kReadHeights = R"(import sys
path = sys.argv[1]
if path.endswith(".xls"):
    import xlrd
    sheet = xlrd.open_workbook(path, formatting_info=True).sheet_by_index(0)
    heights = [sheet.rowinfo_map[r].height for r in range(sheet.nrows)]
else:
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    default = sheet.sheet_format.defaultRowHeight
    heights = [sheet.row_dimensions[r].height or default for r in range(1, sheet.max_row + 1)]
with open("read.txt", "w") as out:
    out.write("\n".join(str(h) for h in heights) + "\n")
)";

class RowHeightsTest : public CommandFixture {
 protected:
  RowHeightsTest() : CommandFixture("tavlon-row-heights") {}

  std::vector<double> Heights(const fs::path& workbook) {
    std::vector<double> heights;
    for (const std::string& line : ReadWithPython(kReadHeights, workbook)) {
      heights.push_back(line == "None" ? 0.0 : std::stod(line));
    }
    return heights;
  }
};

TEST_F(RowHeightsTest, ARowWithALineBreakIsTallerThanTheOthers) {
  fs::create_directories(In());
  // Rows: a header, a text with LF, a plain text, a text with CR LF, a number.
  std::ofstream(In("lines.csv"), std::ios::binary)
      << "a,b\n\"line one\nline two\",x\nplain,y\n\"cr\r\nlf\",z\n12,34\n";
  for (const char* format : {"xls", "xlsx"}) {
    SCOPED_TRACE(format);
    const fs::path output = temp_.Path() / (std::string("merged.") + format);
    const CommandResult result =
        Run({"--format", format, "--output", output.string(), In("lines.csv")});
    ASSERT_EQ(result.end.exitCode, 0) << result.err;
    const std::vector<double> heights = Heights(output);
    ASSERT_EQ(heights.size(), 5u);
    const double single = heights[0];
    EXPECT_GT(single, 0);
    EXPECT_GT(heights[1], single);
    EXPECT_EQ(heights[2], single);
    EXPECT_GT(heights[3], single);
    EXPECT_EQ(heights[4], single);
  }
}

}  // namespace
}  // namespace tavlon::cli::testing
