#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/Interrupts.h"
#include "spreadsheet/output/TemporaryOutput.h"
#include "tests/support/TempFolder.h"

namespace tavlon::cli {
namespace {

TEST(Interrupts, TheFirstCtrlCOnlyAsksForTheStop) {
  {
    InterruptHandler handler;
    EXPECT_FALSE(InterruptHandler::Requested());
    std::raise(SIGINT);
    EXPECT_TRUE(InterruptHandler::Requested());
  }
  // A new handler starts afresh.
  InterruptHandler again;
  EXPECT_FALSE(InterruptHandler::Requested());
}

TEST(Interrupts, TheSecondCtrlCEndsTheProcessBySigint) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InterruptHandler handler;
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::_Exit(0);  // not reached
      },
      ::testing::KilledBySignal(SIGINT), "stopping; the rows copied so far will be saved");
}

// A save under way when the second Ctrl-C comes leaves no temporary file, and the output
// as it was.
TEST(Interrupts, TheSecondCtrlCRemovesTheTemporaryFileOfASave) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempFolder folder;
  const std::filesystem::path target = folder.MakeFile("out.slk", "last week's");
  EXPECT_EXIT(
      {
        InterruptHandler handler;
        output::TemporaryOutput temporary(target);
        std::ofstream(temporary.File()) << "this week's";
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::_Exit(0);  // not reached
      },
      ::testing::KilledBySignal(SIGINT), "");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"out.slk"});
  std::ifstream file(target);
  std::string kept;
  std::getline(file, kept);
  EXPECT_EQ(kept, "last week's");
}

TEST(Interrupts, TheHandlingBeforeComesBackAfterwards) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  { InterruptHandler handler; }
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace tavlon::cli
