#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/ProcessTree.h"

namespace tavlon::bench {

// Runs the built tavlon-merge on `inputs` with `--format format --output output` (an
// existing output is replaced) and measures it with its office. Throws
// std::runtime_error when it fails.
Measurement MeasureTavlonMerge(const std::vector<std::filesystem::path>& inputs,
                               const std::string& format, const std::filesystem::path& output);

// "  label   7.90 s   peak 565.0 MiB" as the benchmarks print a measurement.
std::string Describe(const char* label, const Measurement& measurement);

}  // namespace tavlon::bench
