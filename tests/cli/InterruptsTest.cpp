#include <gtest/gtest.h>

#include <csignal>

#include "cli/Interrupts.h"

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
