#include "cli/Interrupts.h"

#include <unistd.h>

#include "spreadsheet/output/TemporaryOutput.h"

namespace tavlon::cli {
namespace {

volatile std::sig_atomic_t interrupts = 0;

constexpr char kStopping[] =
    "\ntavlon-merge: stopping; the rows copied so far will be saved "
    "(Ctrl-C again ends at once and saves nothing)\n";

// Only async-signal-safe calls here.
void OnInterrupt(int) {
  if (interrupts == 0) {
    interrupts = 1;
    const ssize_t ignored = write(STDERR_FILENO, kStopping, sizeof kStopping - 1);
    (void)ignored;
    return;
  }
  // A save under way leaves no temporary file, and the output as it was.
  output::RemoveTemporaryOutputs();
  // SIGINT is blocked while this handler runs: the raised one arrives, with the default
  // action, as soon as it returns.
  std::signal(SIGINT, SIG_DFL);
  std::raise(SIGINT);
}

}  // namespace

InterruptHandler::InterruptHandler() {
  interrupts = 0;
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previous_);
}

InterruptHandler::~InterruptHandler() { sigaction(SIGINT, &previous_, nullptr); }

bool InterruptHandler::Requested() { return interrupts != 0; }

}  // namespace tavlon::cli
