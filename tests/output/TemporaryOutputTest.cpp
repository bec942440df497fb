// The temporary file a save writes beside its output: it replaces the output in one step,
// or goes without a trace, whether the save failed or a signal ended the program.
#include "spreadsheet/output/TemporaryOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/TempFolder.h"

namespace tavlon::output {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Binary mode returns the bytes just as they were written. A file that cannot be opened reads as
// an empty text, so the comparison with the expected contents fails.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Sorted because directory_iterator promises no order. It lists hidden names too, so a save folder
// left behind shows up in the comparison.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The mask drops the file type and keeps the mode bits: a regular file's 0100604 becomes 0604.
mode_t Permissions(const fs::path& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(TemporaryOutput, ReplacesTheTargetInOneStepAndLeavesNothingBeside) {
  TempFolder folder;
  const fs::path target = folder.MakeFile("out.csv", "last week's");
  // The common umasks never give a new file this mode (022 gives 0644, 077 gives 0600), so finding
  // it at the end shows that the old file's mode was carried over.
  chmod(target.c_str(), 0604);
  {
    TemporaryOutput temporary(target);
    // Two steps up lead to the target's folder, because the temporary file keeps the target's name
    // inside a folder of its own.
    EXPECT_EQ(temporary.File().parent_path().parent_path(), folder.Path());
    EXPECT_TRUE(temporary.File().parent_path().filename().string().starts_with(".tavlon-save-"));
    EXPECT_EQ(temporary.File().filename(), "out.csv");
    EXPECT_TRUE(fs::is_regular_file(temporary.File()));
    EXPECT_EQ(fs::file_size(temporary.File()), 0u);
    std::ofstream(temporary.File()) << "this week's";
    // A second file in the temporary folder: Replace has to clear it away too, not only move
    // out.csv.
    std::ofstream(temporary.File().parent_path() / "writer's own file") << "x";
    EXPECT_EQ(ReadFile(target), "last week's");
    temporary.Replace();
    // Looked at before the scope ends, so the clearing up is the work of Replace and not of the
    // destructor.
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"out.csv"});
  }
  EXPECT_EQ(ReadFile(target), "this week's");
  EXPECT_EQ(Permissions(target), 0604u);
}

TEST(TemporaryOutput, ANewFileHasThePermissionsOfAnyNewFile) {
  TempFolder folder;
  const fs::path target = folder.Path() / "new.slk";
  // A new file starts from 0666, and 0666 without the bits of 027 is 0640. The umask belongs to
  // the whole process, so the old one is put back before the check.
  const mode_t before = umask(027);
  {
    TemporaryOutput temporary(target);
    temporary.Replace();
  }
  umask(before);
  EXPECT_EQ(Permissions(target), 0640u);
}

TEST(TemporaryOutput, WithoutReplaceItGoesAndTheTargetStaysAsItWas) {
  TempFolder folder;
  const fs::path target = folder.MakeFile("out.slk", "last week's");
  {
    TemporaryOutput temporary(target);
    std::ofstream(temporary.File()) << "half of this week's";
    // A folder with a file in it can only go by a recursive removal.
    fs::create_directory(temporary.File().parent_path() / "sub");
    std::ofstream(temporary.File().parent_path() / "sub" / "deeper") << "x";
  }
  EXPECT_EQ(ReadFile(target), "last week's");
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"out.slk"});
}

TEST(TemporaryOutput, AFolderWhereNoneCanBeMadeIsReported) {
  TempFolder folder;
  try {
    TemporaryOutput temporary(folder.Path() / "missing" / "out.csv");
    ADD_FAILURE() << "made in a folder that does not exist";
  } catch (const fs::filesystem_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    // The error names the folder that was to hold the temporary file, not the output path.
    EXPECT_EQ(error.path1(), folder.Path() / "missing");
  }
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

TEST(TemporaryOutput, ASignalHandlerRemovesTheTemporaryFilesOfTheLivingOnes) {
  TempFolder folder;
  const fs::path target = folder.MakeFile("out.slk", "last week's");
  TemporaryOutput first(target);
  TemporaryOutput second(folder.Path() / "other.csv");
  std::ofstream(first.File()) << "this week's";
  std::ofstream(first.File().parent_path() / ".~lock.out.slk#") << "x";
  // Both objects are still alive here, so the files go by this call and not by a destructor; the
  // destructors later meet files that are already gone.
  RemoveTemporaryOutputs();
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"out.slk"});
  EXPECT_EQ(ReadFile(target), "last week's");
}

TEST(TemporaryOutput, AnEndingSignalRemovesTheTemporaryFileAndEndsTheProgramAsItWould) {
  // In this style the child starts the test program afresh and runs this test down to the
  // statement, instead of going on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder folder;
  const fs::path target = folder.MakeFile("out.slk", "last week's");
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    // KilledBySignal accepts only a process that died of the signal itself. A handler that cleaned
    // up and then exited, or returned and let _Exit(0) run, would fail here.
    EXPECT_EXIT(
        {
          RemoveTemporaryOutputsOnSignals removal({SIGTERM, SIGHUP, SIGINT});
          TemporaryOutput temporary(target);
          std::ofstream(temporary.File()) << "this week's";
          std::raise(signal);
          std::_Exit(0);  // not reached
        },
        ::testing::KilledBySignal(signal), "");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"out.slk"});
    EXPECT_EQ(ReadFile(target), "last week's");
  }
}

TEST(TemporaryOutput, AnIgnoredSignalIsLeftAlone) {
  struct sigaction before {};
  // With a null new action sigaction only reads the current one, kept here to be restored at the
  // end because it holds for the whole process.
  sigaction(SIGHUP, nullptr, &before);
  std::signal(SIGHUP, SIG_IGN);
  {
    RemoveTemporaryOutputsOnSignals removal({SIGHUP});
    struct sigaction during {};
    sigaction(SIGHUP, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
  }
  sigaction(SIGHUP, &before, nullptr);
}

}  // namespace
}  // namespace tavlon::output
