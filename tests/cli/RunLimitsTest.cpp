// The built tavlon-merge at the edges of a run, on real files with the real office: a sheet
// that cannot fit the output sheet, folders holding earlier outputs, an output that could
// not be saved, the office ending in the middle of the run, and an office that never
// finishes loading a workbook. None of them may end in a message that names no file, or in a
// merge that is thrown away at the end.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"
#include "tests/cli/CommandRunner.h"
#include "tests/support/OfficeFinder.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A SYLK workbook holding the number `row * 100 + column` in each of `cells` (row, column):
// a sheet reaching row 1,048,576 or column 16,384 in a few bytes.
void WriteSylk(const fs::path& path, const std::vector<std::pair<int, int>>& cells) {
  std::ofstream file(path);
  file << "ID;PWXL;N;E\n";
  for (const auto& [row, column] : cells) {
    file << "C;Y" << row << ";X" << column << ";K" << row * 100 + column << "\n";
  }
  file << "E\n";
}

// A folder that nobody may write in while this object lives: its mode stops a user, and
// the immutable flag stops root, whom modes do not stop. Both are put back at the end, so
// that the folder can be removed.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const fs::path& folder) : folder_(folder) {
    chmod(folder_.c_str(), 0555);
    if (geteuid() != 0) return;
    fd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
  }
  ~UnwritableFolder() {
    int flags = 0;
    if (immutable_ && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) close(fd_);
    chmod(folder_.c_str(), 0755);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  // Whether this process, too, is refused: false where the file system cannot be made so.
  bool Holds() const { return access(folder_.c_str(), W_OK) != 0; }

 private:
  fs::path folder_;
  int fd_ = -1;
  bool immutable_ = false;
};

class RunLimitsTest : public CommandFixture {
 protected:
  RunLimitsTest() : CommandFixture("tavlon-limits") {}
};

// small.slk has one row; the second workbook cannot fit after it.
struct FullCase {
  const char* name;
  std::vector<std::pair<int, int>> cells;  // of big.slk
  bool keepGoing;
  int status;
  const char* limit;  // the words that say which edge of the output sheet was passed
};

const FullCase kFullCases[] = {
    {"used to column XFD",
     {{1, 1}, {1, 16'384}},
     false,
     1,
     "big.slk: sheet \"Sheet1\": its 16,384 columns and the two name columns pass the last "
     "column of the output sheet, column 16,384 (XFD)"},
    {"used to column XFD, keeping going",
     {{1, 1}, {1, 16'384}},
     true,
     4,
     "big.slk: sheet \"Sheet1\": its 16,384 columns and the two name columns pass the last "
     "column of the output sheet, column 16,384 (XFD)"},
    // Together with small.slk's row, one row more than the output sheet holds.
    {"used to the last row",
     {{1, 1}, {1'048'576, 1}},
     false,
     1,
     "big.slk: sheet \"Sheet1\": its 1,048,576 rows, written from output row 2 on, pass the "
     "last row of the output sheet, row 1,048,576"},
    {"used to the last row, keeping going",
     {{1, 1}, {1'048'576, 1}},
     true,
     4,
     "big.slk: sheet \"Sheet1\": its 1,048,576 rows, written from output row 2 on, pass the "
     "last row of the output sheet, row 1,048,576"},
};

TEST_F(RunLimitsTest, AWorkbookThatCannotFitTheOutputSheetIsNamedAndKeepGoingSavesTheRest) {
  WriteSylk(In() / "small.slk", {{1, 1}});
  for (const FullCase& c : kFullCases) {
    SCOPED_TRACE(c.name);
    WriteSylk(In() / "big.slk", c.cells);
    const fs::path output = temp_.Path() / "out.csv";
    fs::remove(output);
    std::vector<std::string> arguments = {"--output", output.string(), In("small.slk"),
                                          In("big.slk")};
    if (c.keepGoing) arguments.insert(arguments.begin(), "--keep-going");
    const CommandResult result = Run(arguments);

    ASSERT_TRUE(result.end.finished);
    EXPECT_EQ(result.end.exitCode, c.status) << result.err;
    const std::string named = In().string() + "/" + c.limit;
    if (c.keepGoing) {
      EXPECT_EQ(Lines(result.err),
                (std::vector<std::string>{
                    "tavlon-merge: left out: " + named, "tavlon-merge: saved " + output.string(),
                    "tavlon-merge: 1 of 2 workbooks were left out:", "  " + named}));
      EXPECT_EQ(ReadFile(output), "small.slk,Sheet1,101\n");
    } else {
      EXPECT_EQ(Lines(result.err), std::vector<std::string>{"tavlon-merge: " + named});
      EXPECT_FALSE(fs::exists(output));
    }
  }
}

// The outputs of earlier runs in a folder, of every format, are not merged again.
TEST_F(RunLimitsTest, AFolderPassesOverTheOutputsOfEarlierRuns) {
  WriteSylk(In() / "a.slk", {{1, 1}, {2, 1}});
  const CommandResult csv = Run({"--format", "csv", In().string()});
  ASSERT_EQ(csv.end.exitCode, 0) << csv.err;
  ASSERT_TRUE(fs::exists(In() / "tavlon.csv"));
  // An earlier XLS output: a real workbook, which would be merged if it were taken.
  fs::copy_file(fs::path(TAVLON_EXAMPLES_DIR) / "売上.xls", In() / "tavlon.xls");

  const CommandResult result = Run({"--format", "csv", "--force", In().string()});
  EXPECT_EQ(result.end.exitCode, 0) << result.err;
  EXPECT_EQ(
      Lines(result.err),
      (std::vector<std::string>{
          "tavlon-merge: passed over \"" + In("tavlon.csv") + "\", named as an output of tavlon",
          "tavlon-merge: passed over \"" + In("tavlon.xls") + "\", named as an output of tavlon",
          "tavlon-merge: saved " + In("tavlon.csv")}));
  EXPECT_EQ(ReadFile(In() / "tavlon.csv"), "a.slk,Sheet1,101\na.slk,Sheet1,201\n");
}

// An output that could not be saved is refused before the run. The command runs without
// an office on its PATH: had it come as far as starting one, it would say so instead.
TEST_F(RunLimitsTest, AnOutputThatCouldNotBeSavedIsRefusedBeforeAnyOfficeStarts) {
  WriteSylk(In() / "a.slk", {{1, 1}});
  fs::create_directory(temp_.Path() / "locked");
  WriteSylk(temp_.Path() / "locked" / "b.slk", {{1, 1}});
  std::ofstream(temp_.Path() / "file") << "a file, no folder";
  const long nameMax = pathconf(temp_.Path().c_str(), _PC_NAME_MAX);
  const auto named = [this](std::size_t bytes) {
    return (temp_.Path() / (std::string(bytes - 4, 'n') + ".csv")).string();
  };
  const std::string locked = (temp_.Path() / "locked").string();
  UnwritableFolder unwritable(temp_.Path() / "locked");
  if (!unwritable.Holds()) GTEST_SKIP() << "no folder can be made unwritable here";

  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;  // the whole of standard error
  };
  const Case kCases[] = {
      {"--output in an unwritable folder",
       {"--output", locked + "/out.csv", In("a.slk")},
       1,
       "tavlon-merge: cannot save \"" + locked + "/out.csv\": its folder \"" + locked +
           "\" is not writable (" +
           (geteuid() == 0 ? "Operation not permitted" : "Permission denied") + ")\n"},
      {"the default output beside a workbook in an unwritable folder",
       {locked + "/b.slk"},
       1,
       "tavlon-merge: cannot save \"" + locked + "/tavlon.slk\": its folder \"" + locked +
           "\" is not writable (" +
           (geteuid() == 0 ? "Operation not permitted" : "Permission denied") + ")\n"},
      {"a name of 256 bytes",
       {"--output", named(256), In("a.slk")},
       1,
       "tavlon-merge: cannot save \"" + named(256) +
           "\": its name is 256 bytes long, and at most " + std::to_string(nameMax - 8) +
           " fit in the folder \"" + temp_.Path().string() + "\" (" + std::to_string(nameMax) +
           " bytes less the 8 that the office adds for the files it writes beside it)\n"},
      {"a name one byte longer than the office can write",
       {"--output", named(static_cast<std::size_t>(nameMax) - 7), In("a.slk")},
       1,
       ""},
      {"a file where the folder should be",
       {"--output", (temp_.Path() / "file" / "out.csv").string(), In("a.slk")},
       2,
       "tavlon-merge: the folder of the output \"" + (temp_.Path() / "file" / "out.csv").string() +
           "\", \"" + (temp_.Path() / "file").string() +
           "\", is not a folder\nTry 'tavlon-merge --help'.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CommandResult result = Run(c.arguments, {"PATH=/nonexistent-tavlon-no-office"});
    ASSERT_TRUE(result.end.finished);
    EXPECT_EQ(result.end.exitCode, c.status) << result.err;
    if (!c.message.empty()) {
      EXPECT_EQ(result.err, c.message);
    }
    EXPECT_EQ(result.err.find("cannot start"), std::string::npos) << result.err;
  }
  EXPECT_FALSE(fs::exists(temp_.Path() / "locked" / "tavlon.slk"));
}

// The check is no stricter than the office: the longest name it lets through is saved.
TEST_F(RunLimitsTest, TheLongestNameTheCheckLetsThroughIsSaved) {
  WriteSylk(In() / "a.slk", {{1, 1}});
  const long nameMax = pathconf(temp_.Path().c_str(), _PC_NAME_MAX);
  for (const char* extension : {".csv", ".slk"}) {
    SCOPED_TRACE(extension);
    const fs::path output =
        temp_.Path() / (std::string(static_cast<std::size_t>(nameMax - 8 - 4), 'n') + extension);
    const CommandResult result = Run({"--output", output.string(), In("a.slk")});
    EXPECT_EQ(result.end.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(output));
  }
}

// The office is killed while the run is held as it opens the second workbook; the message
// names that workbook and the office's end, with or without --keep-going.
TEST_F(RunLimitsTest, TheOfficeEndingMidRunIsReportedWithTheWorkbookBeingRead) {
  for (const bool keepGoing : {false, true}) {
    SCOPED_TRACE(keepGoing ? "keeping going" : "not keeping going");
    WriteSylk(In() / "a.slk", {{1, 1}});
    WriteSylk(In() / "b.slk", {{1, 1}});
    const fs::path gate = temp_.Path() / (keepGoing ? "gate-k" : "gate");
    fs::create_directory(gate);
    std::vector<std::string> arguments = {"--output", (temp_.Path() / "out.csv").string(),
                                          In("a.slk"), In("b.slk")};
    if (keepGoing) arguments.insert(arguments.begin(), "--keep-going");
    Command command(arguments, Tmp().string(), Command::Mode::kPipes, HeldOpen{gate.string(), 2});
    ASSERT_TRUE(command.WaitUntil([&] { return fs::exists(gate / "held"); }, 3min))
        << command.Stderr();

    const testsupport::OfficeFinder offices = testsupport::OfficeFinder::ProfileUnder(Tmp());
    const std::set<pid_t> pids = offices.Pids();
    ASSERT_EQ(pids.size(), 1u) << testsupport::Describe(offices.Find());
    ASSERT_EQ(kill(*pids.begin(), SIGKILL), 0);
    ASSERT_TRUE(command.WaitUntil([&] { return offices.Pids().empty(); }, 1min));
    std::ofstream(gate / "release").close();

    const CommandEnd end = command.Wait();
    EXPECT_EQ(end.exitCode, 1) << command.Stderr();
    const std::vector<std::string> lines = Lines(command.Stderr());
    ASSERT_EQ(lines.size(), 1u) << command.Stderr();
    EXPECT_TRUE(
        lines[0].starts_with("tavlon-merge: " + In("b.slk") +
                             ": LibreOffice ended unexpectedly (it was killed by signal 9)"))
        << lines[0];
    EXPECT_FALSE(fs::exists(temp_.Path() / "out.csv"));
  }
}

// A 1.3 KB .ods that makes the office fill cells without end: with a short --office-timeout
// its office is stopped and the workbook fails naming the file and the limit; the run then
// stops as for any failed workbook, or with --keep-going merges the next workbook in a new
// office. No office or temporary folder is left either way (see TearDown).
TEST_F(RunLimitsTest, AnOfficeThatMakesNoProgressFailsItsWorkbookAndKeepGoingGoesOn) {
  // As an OpenDocument template, which only the office reads: its load is the one timed.
  const std::string endless = In("endless.ots");
  fs::copy_file(fs::path(TAVLON_SOURCE_DIR) / "tests/libreoffice/fixtures/issue_594_dos.ods",
                endless);
  WriteSylk(In() / "b.slk", {{1, 1}});
  const std::string cause = "LibreOffice made no progress for 5 seconds while reading \"" +
                            endless + "\"; it has been stopped";
  const fs::path output = temp_.Path() / "out.csv";
  for (const bool keepGoing : {false, true}) {
    SCOPED_TRACE(keepGoing ? "keeping going" : "not keeping going");
    std::vector<std::string> arguments = {"--office-timeout", "5",     "--output",
                                          output.string(),    endless, In("b.slk")};
    if (keepGoing) arguments.insert(arguments.begin(), "--keep-going");
    const CommandResult result = Run(arguments);
    ASSERT_TRUE(result.end.finished) << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(cause), std::string::npos) << result.err;
    if (keepGoing) {
      EXPECT_EQ(result.end.exitCode, 4) << result.err;
      EXPECT_EQ(CsvCells(ReadFile(output)),
                (std::vector<std::vector<std::string>>{{"b.slk", "Sheet1", "101"}}));
    } else {
      EXPECT_EQ(result.end.exitCode, 1) << result.err;
      EXPECT_EQ(lines.size(), 1u) << result.err;
      EXPECT_FALSE(fs::exists(output));
    }
  }
}

}  // namespace
}  // namespace tavlon::cli::testing
