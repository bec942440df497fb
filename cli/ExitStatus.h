#pragma once

namespace tavlon::cli {

// The statuses tavlon-merge ends with. A second Ctrl-C ends the process by SIGINT instead.
enum class ExitStatus : int {
  kDone = 0,              // saved, a run stopped by Ctrl-C included
  kRunError = 1,          // the run failed; nothing was saved
  kUsage = 2,             // the command line cannot be carried out; nothing was started
  kOutputExists = 3,      // the default output file exists and --force was not given
  kWorkbooksLeftOut = 4,  // saved, but --keep-going left workbooks out
};

constexpr int ToInt(ExitStatus status) { return static_cast<int>(status); }

}  // namespace tavlon::cli
