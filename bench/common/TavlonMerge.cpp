#include "bench/common/TavlonMerge.h"

#include <cstdio>

namespace tavlon::bench {

Measurement MeasureTavlonMerge(const std::vector<std::filesystem::path>& inputs,
                               const std::string& format, const std::filesystem::path& output) {
  std::vector<std::string> argv = {TAVLON_MERGE_BINARY, "--format", format, "--output",
                                   output.string()};
  for (const std::filesystem::path& input : inputs) argv.push_back(input.string());
  return MeasureCommand(argv);
}

std::string Describe(const char* label, const Measurement& measurement) {
  char text[96];
  std::snprintf(text, sizeof text, "%-13s %7.2f s  peak %7.1f MiB", label, measurement.seconds,
                static_cast<double>(measurement.peakKiB) / 1024.0);
  return text;
}

}  // namespace tavlon::bench
