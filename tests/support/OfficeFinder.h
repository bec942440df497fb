#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/libreoffice/process/RunningOffices.h"

namespace tavlon::testsupport {

// The one way tests and benchmarks find the offices that a tool of ours started: which
// process is such an office, and which tool it belongs to, is known only beside the code
// that starts it (spreadsheet/libreoffice/process/RunningOffices.h); a finder says which
// of them to look at.
class OfficeFinder {
 public:
  // The offices that process `tool` started (a test's own process, or a child it runs).
  static OfficeFinder StartedBy(pid_t tool);
  // The offices whose profile lies under `folder`: those of a tool run with TMPDIR there,
  // found whether or not that tool still runs.
  static OfficeFinder ProfileUnder(std::filesystem::path folder);

  // Those offices that run now, in the order of their pids.
  std::vector<libreoffice::RunningOffice> Find() const;
  // Their process ids.
  std::set<pid_t> Pids() const;

 private:
  OfficeFinder(std::optional<pid_t> tool, std::filesystem::path folder)
      : tool_(tool), folder_(std::move(folder)) {}

  std::optional<pid_t> tool_;     // when looking by tool
  std::filesystem::path folder_;  // when looking by folder
};

// "office 1234 on /tmp/tavlon-office-aBc123", the offices separated by "; ", for failure
// messages; "" when there is none.
std::string Describe(const std::vector<libreoffice::RunningOffice>& offices);

}  // namespace tavlon::testsupport

namespace tavlon::libreoffice {
// Lets test failures show an office as Describe() words it.
void PrintTo(const RunningOffice& office, std::ostream* out);
}  // namespace tavlon::libreoffice
