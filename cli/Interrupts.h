#pragma once

#include <csignal>

namespace tavlon::cli {

// Ctrl-C as the Abort button. While an object of this class lives, the first SIGINT only
// sets a flag (and says on standard error what happens next); the run sees it at its
// next stop test and saves what it copied. A second SIGINT removes the temporary file of a
// save under way (output::RemoveTemporaryOutputs), so that an output being replaced stays
// as it was, and ends the process at once by SIGINT; the office's own supervisor then ends
// the office and removes its profile.
// Only one object may live at a time.
class InterruptHandler {
 public:
  InterruptHandler();
  // Puts back the handling that was there before.
  ~InterruptHandler();
  InterruptHandler(const InterruptHandler&) = delete;
  InterruptHandler& operator=(const InterruptHandler&) = delete;

  // Whether Ctrl-C was pressed since this object was made.
  static bool Requested();

 private:
  struct sigaction previous_ {};
};

}  // namespace tavlon::cli
