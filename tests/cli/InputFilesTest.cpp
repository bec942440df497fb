// The built tavlon-merge on input files that are hard to open or to name, on real files with
// the real office: names that are not valid UTF-8, a loop of symbolic links. Each workbook
// that can be read is merged, whatever its name; each that cannot is named readably, with
// its real cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "merge/automation/Utf8Text.h"
#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

class InputFilesTest : public CommandFixture {
 protected:
  InputFilesTest() : CommandFixture("tavlon-inputs") {}
};

// A file name is bytes: one that is not valid UTF-8 still names the file, and the office
// must be given those bytes. Messages show such a name with its odd bytes as \xNN.
TEST_F(InputFilesTest, AWorkbookWhoseNameIsNotUtf8OpensAndIsNamedReadably) {
  const std::string good = In("名簿\xFF.xlsx");
  const std::string broken = In("broken\x96\xBC.xlsx");
  fs::copy_file(fs::path(TAVLON_EXAMPLES_DIR) / "名簿.xlsx", good);
  std::ofstream(broken) << "this is no workbook";
  const std::string output = (temp_.Path() / "out.csv").string();

  const CommandResult result =
      Run({"--keep-going", "--format", "csv", "--output", output, good, broken});
  EXPECT_EQ(result.end.exitCode, 4) << result.err;
  EXPECT_TRUE(automation::IsValidUtf8(result.err)) << automation::ReadableUtf8(result.err);
  const std::string shownBroken =
      "cannot open \"" + In("broken\\x96\\xBC.xlsx") +
      "\": the file is damaged or is not a workbook LibreOffice can read";
  EXPECT_EQ(Lines(result.err),
            (std::vector<std::string>{
                "tavlon-merge: left out: " + shownBroken, "tavlon-merge: saved " + output,
                "tavlon-merge: 1 of 2 workbooks were left out:", "  " + shownBroken}));
  const std::vector<std::string> rows = Lines(ReadFile(output));
  ASSERT_EQ(rows.size(), 5u) << ReadFile(output);
  EXPECT_EQ(rows[1].substr(rows[1].find(",会員,")), ",会員,00123,山田 太郎,1-2");
}

// A loop of symbolic links names no file that is missing: the system's own words say what
// is wrong.
TEST_F(InputFilesTest, ALoopOfSymbolicLinksIsReportedAsSuch) {
  fs::create_symlink(In() / "loop2.xlsx", In() / "loop1.xlsx");
  fs::create_symlink(In() / "loop1.xlsx", In() / "loop2.xlsx");
  const CommandResult result = Run({In("loop1.xlsx")});
  EXPECT_EQ(result.end.exitCode, 2) << result.err;
  EXPECT_EQ(result.err, "tavlon-merge: cannot open \"" + In("loop1.xlsx") +
                            "\": Too many levels of symbolic links\n"
                            "Try 'tavlon-merge --help'.\n");
}

}  // namespace
}  // namespace tavlon::cli::testing
