// The time limit on a load or a save that makes no progress: when it is due (held to exact
// instants, no clock read), and that the watchdog stops the call once, or never once disarmed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include "spreadsheet/libreoffice/session/ProgressWatchdog.h"

namespace tavlon::libreoffice {
namespace {

using std::chrono::milliseconds;
using Clock = StallDeadline::Clock;

TEST(StallDeadline, IsDueALimitAfterTheStartOrTheLatestProgress) {
  struct Case {
    const char* name;
    std::vector<int> progressAt;  // ms after the start, in order
    int lookAt;                   // ms after the start
    bool passed;
  };
  const Case kCases[] = {
      {"just before the limit", {}, 4'999, false},
      {"at the limit", {}, 5'000, true},
      {"progress moves it on", {4'000}, 8'999, false},
      {"a limit after the last progress", {4'000}, 9'000, true},
      {"every progress counts", {1'000, 4'000, 8'000}, 12'999, false},
      {"the latest progress counts", {1'000, 4'000, 8'000}, 13'000, true},
      {"progress reported late never brings it forward", {8'000, 2'000}, 12'999, false},
      {"no progress at all", {}, 60'000, true},
  };
  const Clock::time_point start{};
  for (const Case& c : kCases) {
    StallDeadline deadline(milliseconds(5'000), start);
    for (int at : c.progressAt) deadline.Progress(start + milliseconds(at));
    EXPECT_EQ(deadline.Passed(start + milliseconds(c.lookAt)), c.passed) << c.name;
  }
}

TEST(ProgressWatchdog, StopsACallWithoutProgressOnce) {
  std::atomic<int> stops = 0;
  std::promise<void> stopped;
  ProgressWatchdog watchdog(milliseconds(0), [&] {
    if (stops++ == 0) stopped.set_value();
  });
  // Not a race: with no time allowed, the stop comes whenever the watcher first looks.
  ASSERT_EQ(stopped.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
  watchdog.Progress();  // too late: the call is being stopped
  watchdog.Disarm();
  EXPECT_TRUE(watchdog.Expired());
  EXPECT_EQ(stops, 1);
}

TEST(ProgressWatchdog, ACallThatEndsInTimeIsNeverStopped) {
  std::atomic<int> stops = 0;
  {
    // An hour: the test ends the watch long before, by construction.
    ProgressWatchdog watchdog(std::chrono::hours(1), [&] { ++stops; });
    watchdog.Progress();
    watchdog.Disarm();
    EXPECT_FALSE(watchdog.Expired());
    watchdog.Progress();  // a report after the call ended does nothing
  }
  EXPECT_EQ(stops, 0);
}

}  // namespace
}  // namespace tavlon::libreoffice
