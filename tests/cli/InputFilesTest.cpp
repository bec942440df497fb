// The built tavlon-merge on input files that are hard to open or to name, on real files with
// the real office: empty files of every kind, names that are not valid UTF-8, a loop of
// symbolic links. Each workbook that can be read is merged, whatever its name; each that
// cannot is named readably, with its real cause.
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

// An empty file is no workbook, whatever its extension says: the office would make an empty
// sheet of some of them, named as no sheet of the file is.
TEST_F(InputFilesTest, AnEmptyFileIsAnErrorNamingIt) {
  const std::string output = (temp_.Path() / "out.csv").string();
  std::ofstream(In() / "good.slk") << "ID;PWXL;N;E\nC;Y1;X1;K1\nE\n";
  std::vector<std::string> inputs = {In("good.slk")};
  std::vector<std::string> named;
  for (const char* name : {"empty.xlsx", "empty.xls", "empty.ods", "empty.slk", "empty.csv"}) {
    std::ofstream(In() / name).close();
    inputs.push_back(In(name));
    named.push_back("cannot open \"" + In(name) + "\": the file is empty");
  }

  const CommandResult alone = Run({"--output", output, In("empty.xlsx")});
  EXPECT_EQ(alone.end.exitCode, 1) << alone.err;
  EXPECT_EQ(alone.err, "tavlon-merge: " + named.front() + "\n");
  EXPECT_FALSE(fs::exists(output));

  std::vector<std::string> arguments = {"--keep-going", "--output", output};
  arguments.insert(arguments.end(), inputs.begin(), inputs.end());
  const CommandResult keptGoing = Run(arguments);
  EXPECT_EQ(keptGoing.end.exitCode, 4) << keptGoing.err;
  std::vector<std::string> expected;
  for (const std::string& line : named) expected.push_back("tavlon-merge: left out: " + line);
  expected.push_back("tavlon-merge: saved " + output);
  expected.push_back("tavlon-merge: 5 of 6 workbooks were left out:");
  for (const std::string& line : named) expected.push_back("  " + line);
  EXPECT_EQ(Lines(keptGoing.err), expected);
  EXPECT_EQ(ReadFile(output), "good.slk,Sheet1,1\n");
}

// A file name is bytes: one that is not valid UTF-8 still names the file, and the office
// must be given those bytes, and a CSV file is read whatever its name. Messages show such a
// name with its odd bytes as \xNN.
TEST_F(InputFilesTest, AWorkbookWhoseNameIsNotUtf8OpensAndIsNamedReadably) {
  const std::string good = In("名簿\xFF.xlsx");
  const std::string broken = In("broken\x96\xBC.xlsx");
  const std::string csv = In("c\x96\xBCz.csv");
  fs::copy_file(fs::path(TAVLON_EXAMPLES_DIR) / "名簿.xlsx", good);
  std::ofstream(broken) << "this is no workbook";
  std::ofstream(csv) << "1\n";
  const std::string output = (temp_.Path() / "out.csv").string();

  const CommandResult result =
      Run({"--keep-going", "--format", "csv", "--output", output, good, broken, csv});
  EXPECT_EQ(result.end.exitCode, 4) << result.err;
  EXPECT_TRUE(automation::IsValidUtf8(result.err)) << automation::ReadableUtf8(result.err);
  const std::string shownBroken =
      "cannot open \"" + In("broken\\x96\\xBC.xlsx") +
      "\": the file is damaged or is not a workbook LibreOffice can read";
  EXPECT_EQ(Lines(result.err),
            (std::vector<std::string>{
                "tavlon-merge: left out: " + shownBroken, "tavlon-merge: saved " + output,
                "tavlon-merge: 1 of 3 workbooks were left out:", "  " + shownBroken}));
  const std::vector<std::string> rows = Lines(ReadFile(output));
  ASSERT_EQ(rows.size(), 6u) << ReadFile(output);
  EXPECT_EQ(rows[1].substr(rows[1].find(",会員,")), ",会員,00123,山田 太郎,1-2");
  // In the output the names are text: each odd byte is U+FFFD there.
  EXPECT_EQ(rows[5], "c\uFFFD\uFFFDz.csv,c\uFFFD\uFFFDz,1,,");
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
