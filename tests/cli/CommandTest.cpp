// The built tavlon-merge, run as a user runs it, on real workbooks with the real office.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"
#include "tests/cli/CommandRunner.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A SYLK workbook of `rows` x `columns` numbers: quick to write here, read by the office.
void WriteSylk(const fs::path& path, int rows, int columns) {
  std::ofstream file(path);
  file << "ID;PWXL;N;E\n";
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c)
      file << "C;Y" << r << ";X" << c << ";K" << r * 100 + c << "\n";
  }
  file << "E\n";
}

class CommandTest : public CommandFixture {
 protected:
  CommandTest() : CommandFixture("tavlon-cli") {}

  void CopyExamples() const {
    for (const char* name : {"売上.xls", "名簿.xlsx", "在庫.ods"}) {
      fs::copy_file(fs::path(TAVLON_EXAMPLES_DIR) / name, In() / name);
    }
  }
};

TEST_F(CommandTest, MergesAFolderToCsvLeavingOutTheSkippedRows) {
  CopyExamples();
  std::ofstream(In() / "notes.txt") << "not a workbook";
  fs::create_directory(In() / "older");
  fs::copy_file(In() / "売上.xls", In() / "older" / "売上.xls");

  const CommandResult result =
      Run({"--format", "csv", "--skip-first", "1", "--skip-last=$1", In().string()});
  ASSERT_TRUE(result.end.finished);
  EXPECT_EQ(result.end.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(In() / "tavlon.csv"),
            ReadFile(fs::path(TAVLON_SOURCE_DIR) / "tests/cli/golden/examples-skip-1-1.csv"));
  // Not a terminal: no progress line, only where the output went.
  EXPECT_EQ(result.err, "tavlon-merge: saved " + (In() / "tavlon.csv").string() + "\n");
  EXPECT_EQ(result.out, "");
}

// The user's locale is not the office's: whatever it is, every cell shows as in the default
// one (under a Japanese or German locale the office would read "General" as no keyword), and
// the office opens files whose names are not ASCII (under C it would not).
TEST_F(CommandTest, TheUsersLocaleChangesNoOutput) {
  CopyExamples();
  for (const char* locale : {"C", "ja_JP.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    fs::remove(In() / "tavlon.csv");
    const CommandResult result =
        Run({"--format", "csv", "--skip-first", "1", "--skip-last", "1", In().string()},
            {std::string("LANG=") + locale, std::string("LC_ALL=") + locale});
    ASSERT_EQ(result.end.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(In() / "tavlon.csv"),
              ReadFile(fs::path(TAVLON_SOURCE_DIR) / "tests/cli/golden/examples-skip-1-1.csv"));
  }
}

TEST_F(CommandTest, WritesSylkByDefaultBesideTheFirstFile) {
  CopyExamples();
  const CommandResult result = Run({(In() / "名簿.xlsx").string()});
  EXPECT_EQ(result.end.exitCode, 0) << result.err;
  const std::string sylk = ReadFile(In() / "tavlon.slk");
  EXPECT_TRUE(sylk.starts_with("ID;")) << sylk.substr(0, 40);
  EXPECT_NE(sylk.find("山田 太郎"), std::string::npos);
}

TEST_F(CommandTest, AnExistingOutputIsKeptUnlessForced) {
  CopyExamples();
  std::ofstream(In() / "tavlon.xls") << "last week's";
  const std::string input = (In() / "在庫.ods").string();

  const CommandResult refused = Run({"--format", "xls", input});
  EXPECT_EQ(refused.end.exitCode, 3);
  EXPECT_NE(refused.err.find((In() / "tavlon.xls").string()), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFile(In() / "tavlon.xls"), "last week's");

  const CommandResult forced = Run({"--format", "xls", "--force", input});
  EXPECT_EQ(forced.end.exitCode, 0) << forced.err;
  EXPECT_TRUE(ReadFile(In() / "tavlon.xls").starts_with("\xD0\xCF\x11\xE0"))
      << "not an Excel 97 workbook";
}

TEST_F(CommandTest, ABadWorkbookEndsTheRunNamingItAndSavesNothing) {
  CopyExamples();
  std::ofstream(In() / "broken.xlsx") << "this is no workbook";
  const CommandResult result = Run({"--format", "csv", (In() / "名簿.xlsx").string(),
                                    (In() / "broken.xlsx").string(), (In() / "売上.xls").string()});
  EXPECT_EQ(result.end.exitCode, 1);
  EXPECT_NE(result.err.find((In() / "broken.xlsx").string()), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(In() / "tavlon.csv"));
}

TEST_F(CommandTest, KeepGoingLeavesTheBadWorkbookOutAndListsIt) {
  CopyExamples();
  std::ofstream(In() / "broken.xlsx") << "this is no workbook";
  const CommandResult result =
      Run({"--keep-going", "--format", "csv", "--output", (temp_.Path() / "out.csv").string(),
           (In() / "名簿.xlsx").string(), (In() / "broken.xlsx").string(),
           (In() / "売上.xls").string()});
  EXPECT_EQ(result.end.exitCode, 4) << result.err;
  EXPECT_NE(result.err.find("1 of 3 workbooks were left out:\n  "), std::string::npos)
      << result.err;
  const std::string output = ReadFile(temp_.Path() / "out.csv");
  EXPECT_EQ(LineCount(output), 5 + 8) << output;  // 名簿 and 売上, nothing of the bad one
  EXPECT_EQ(output.find("broken"), std::string::npos);
}

// A sheet whose content lies far apart is read by its content, not cell by cell: a stray
// cell a million rows down once kept the run going for hours. Under the sanitizers every
// copied cell costs many times more, so the stray cell lies a hundred thousand rows down
// there: still far past any band the sheet is read in.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStrayRow = 100'001;
#else
constexpr int kStrayRow = 1'000'001;
#endif

TEST_F(CommandTest, AStrayCellFarDownASheetIsMergedLikeAnyOther) {
  std::ofstream(In() / "stray.slk") << "ID;PWXL;N;E\nC;Y1;X1;K1\nC;Y" << kStrayRow << ";X8;K2\nE\n";
  const CommandResult result = Run({"--format", "csv", (In() / "stray.slk").string()});
  EXPECT_EQ(result.end.exitCode, 0) << result.err;
  const std::string output = ReadFile(In() / "tavlon.csv");
  EXPECT_EQ(LineCount(output), kStrayRow);
  EXPECT_TRUE(output.starts_with("stray.slk,Sheet1,1,,,,,,,\n")) << output.substr(0, 80);
  EXPECT_TRUE(output.ends_with("\nstray.slk,Sheet1,,,,,,,,2\n"))
      << output.substr(output.size() - std::min<std::size_t>(output.size(), 80));
}

TEST_F(CommandTest, UsageErrorsStartNothing) {
  CopyExamples();
  const std::string input = (In() / "名簿.xlsx").string();
  static const struct {
    std::vector<std::string> arguments;
    const char* messagePart;
  } kCases[] = {
      {{"--skip-first", "1.5", input}, "\"1.5\""},
      {{"--output", "out.xlsm", input}, "--output must end in .slk, .csv, .xls, .xlsx or .ods"},
      {{"--format", "xlsm", input}, "--format"},
      {{"--format", "ods", "--output", "out.xlsx", input},
       "--format and the extension of --output name different formats"},
      {{"missing.xls"}, "missing.xls"},
      {{}, "no workbook"},
  };
  for (const auto& c : kCases) {
    const CommandResult result = Run(c.arguments);
    EXPECT_EQ(result.end.exitCode, 2) << c.messagePart;
    EXPECT_NE(result.err.find(c.messagePart), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
  }
  // Nothing but the three workbooks copied in.
  EXPECT_EQ(std::distance(fs::directory_iterator(In()), fs::directory_iterator()), 3);
}

TEST_F(CommandTest, CtrlCStopsTheRunAndSavesWhatWasCopied) {
  for (const char* name : {"book1.slk", "book2.slk", "book3.slk"}) WriteSylk(In() / name, 50, 3);
  // The run is held as it opens the second workbook: the first is copied, the rest is not.
  const HeldOpen gate{temp_.Path().string(), 2};
  Command command({"--format", "csv", In().string()}, Tmp().string(), Command::Mode::kTerminal,
                  gate);
  ASSERT_TRUE(command.WaitUntil([&] { return fs::exists(temp_.Path() / "held"); }, 3min))
      << command.Stderr();
  EXPECT_NE(command.Stderr().find("workbooks  33%"), std::string::npos) << command.Stderr();
  command.SendToTerminal("\x03");
  ASSERT_TRUE(command.WaitForOutput("stopping", 1min)) << command.Stderr();
  std::ofstream(temp_.Path() / "release").close();

  const CommandEnd end = command.Wait();
  EXPECT_EQ(end.exitCode, 0) << command.Stderr();
  EXPECT_NE(command.Stderr().find("stopped; the rows copied so far were saved to " +
                                  (In() / "tavlon.csv").string()),
            std::string::npos)
      << command.Stderr();
  // The first workbook's 50 rows, and the second's first row cut after the names, where the
  // stop was seen.
  const std::string output = ReadFile(In() / "tavlon.csv");
  EXPECT_EQ(LineCount(output), 51) << output;
  const std::size_t lastLine = output.rfind('\n', output.size() - 2) + 1;
  EXPECT_TRUE(output.substr(lastLine).starts_with("book2.slk,")) << output.substr(lastLine);
}

TEST_F(CommandTest, ASecondCtrlCEndsAtOnceWithNoOfficeLeft) {
  WriteSylk(In() / "book.slk", 50, 3);
  const HeldOpen gate{temp_.Path().string(), 1};
  Command command({In().string()}, Tmp().string(), Command::Mode::kTerminal, gate);
  ASSERT_TRUE(command.WaitUntil([&] { return fs::exists(temp_.Path() / "held"); }, 3min))
      << command.Stderr();
  command.SendToTerminal("\x03");
  // Two at once would be one: the terminal drops what is queued behind a Ctrl-C.
  ASSERT_TRUE(command.WaitForOutput("Ctrl-C again", 1min)) << command.Stderr();
  command.SendToTerminal("\x03");
  const CommandEnd end = command.Wait();
  EXPECT_EQ(end.signal, SIGINT) << "exit code " << end.exitCode << ": " << command.Stderr();
  EXPECT_FALSE(fs::exists(In() / "tavlon.slk"));

  // The office, its profile and its own temporary files go too: TearDown checks TMPDIR.
}

}  // namespace
}  // namespace tavlon::cli::testing
