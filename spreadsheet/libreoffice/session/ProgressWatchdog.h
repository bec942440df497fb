#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavlon::libreoffice {

// When a call that reports its progress has gone too long without any: due `limit` after
// the start, and after each progress at the latest. Times are given, not read, so that the
// rule can be held to exact instants.
class StallDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  StallDeadline(std::chrono::milliseconds limit, Clock::time_point start)
      : limit_(limit), due_(start + limit) {}

  // Progress at `now` leaves the call a whole limit from then on.
  void Progress(Clock::time_point now);
  bool Passed(Clock::time_point now) const { return now >= due_; }
  Clock::time_point Due() const { return due_; }

 private:
  std::chrono::milliseconds limit_;
  Clock::time_point due_;
};

// Watches one call on a thread of its own: once its StallDeadline passes, it runs `expire`
// (on that thread, once), which is meant to end the call by stopping what it waits for.
// Progress may be reported from any thread. The call's thread ends the watch with Disarm or
// the destructor, after which `expire` is never run and Progress does nothing.
class ProgressWatchdog {
 public:
  ProgressWatchdog(std::chrono::milliseconds limit, std::function<void()> expire);
  ~ProgressWatchdog();
  ProgressWatchdog(const ProgressWatchdog&) = delete;
  ProgressWatchdog& operator=(const ProgressWatchdog&) = delete;

  void Progress();
  // Ends the watch; returns once `expire` has run or will never run.
  void Disarm();
  // Whether `expire` has run.
  bool Expired();

 private:
  void Watch();

  std::function<void()> expire_;
  std::mutex mutex_;
  std::condition_variable changed_;
  StallDeadline deadline_;
  bool disarmed_ = false;
  bool expired_ = false;
  std::thread watcher_;  // last: started once everything above is set
};

}  // namespace tavlon::libreoffice
