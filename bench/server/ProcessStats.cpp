#include "bench/server/ProcessStats.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "tests/support/OfficeFinder.h"

namespace tavlon::bench {

std::int64_t OwnPeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::int64_t OfficePeakMemoryKiB() {
  const std::vector<libreoffice::RunningOffice> offices =
      testsupport::OfficeFinder::StartedBy(getpid()).Find();
  if (offices.empty()) return 0;
  // The kernel keeps each process's peak resident memory (VmHWM) for as long as it runs.
  std::ifstream status(std::filesystem::path("/proc") / std::to_string(offices.front().pid) /
                       "status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  }
  return 0;
}

}  // namespace tavlon::bench
