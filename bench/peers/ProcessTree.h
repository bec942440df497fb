#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavlon::bench {

// Time and peak memory of one contender.
struct Measurement {
  double seconds = 0;
  // The largest sum of the resident memory of the measured process and all its
  // descendants (an office included), sampled every 20 ms.
  std::int64_t peakKiB = 0;
};

// Runs `argv` (argv[0] a path) as a child with standard output to /dev/null and waits for
// it. Throws std::runtime_error when it cannot start or does not exit with status 0.
Measurement MeasureCommand(const std::vector<std::string>& argv);

// Runs `work` in this process; the memory is that of this process and its descendants.
Measurement MeasureHere(const std::function<void()>& work);

}  // namespace tavlon::bench
