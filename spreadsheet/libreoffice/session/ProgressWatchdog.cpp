#include "spreadsheet/libreoffice/session/ProgressWatchdog.h"

#include <algorithm>

namespace tavlon::libreoffice {

void StallDeadline::Progress(Clock::time_point now) { due_ = std::max(due_, now + limit_); }

ProgressWatchdog::ProgressWatchdog(std::chrono::milliseconds limit, std::function<void()> expire)
    : expire_(std::move(expire)),
      deadline_(limit, StallDeadline::Clock::now()),
      watcher_([this] { Watch(); }) {}

ProgressWatchdog::~ProgressWatchdog() { Disarm(); }

void ProgressWatchdog::Progress() {
  std::lock_guard lock(mutex_);
  if (disarmed_ || expired_) return;
  deadline_.Progress(StallDeadline::Clock::now());
  // The watcher sleeps until the old deadline and looks again then: no need to wake it.
}

void ProgressWatchdog::Disarm() {
  {
    std::lock_guard lock(mutex_);
    disarmed_ = true;
  }
  changed_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

bool ProgressWatchdog::Expired() {
  std::lock_guard lock(mutex_);
  return expired_;
}

void ProgressWatchdog::Watch() {
  std::unique_lock lock(mutex_);
  while (!disarmed_) {
    if (deadline_.Passed(StallDeadline::Clock::now())) {
      expired_ = true;
      // Under the lock: Disarm cannot return while the call is being stopped.
      expire_();
      return;
    }
    changed_.wait_until(lock, deadline_.Due());
  }
}

}  // namespace tavlon::libreoffice
