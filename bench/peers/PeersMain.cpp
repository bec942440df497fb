// tavlon-merge against its peers on the same merge to CSV: pandas (read every sheet, add
// the two name columns, concatenate, write) and the office's own conversion of the inputs
// (the floor); tavlon-merge also to SYLK, its default, which it writes itself as it does
// CSV. For each input shape: each contender's time and peak memory, a check that the CSV
// outputs hold the same values, and last the worst tavlon/pandas ratio (CSV and SYLK) over
// all shapes and over shapes 1 and 2. Inputs are cached between runs (see
// bench/common/InputWorkbooks.h).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/ConversionValues.h"
#include "bench/common/CsvValues.h"
#include "bench/common/InputWorkbooks.h"
#include "bench/common/OfficeConversion.h"
#include "bench/common/TavlonMerge.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace tavlon::bench;

void Report(const char* check, const std::string& difference, bool& allSame) {
  if (difference.empty()) {
    std::printf("  same values as %s\n", check);
  } else {
    allSame = false;
    std::printf("  DIFFERENT from %s: %s\n", check, difference.c_str());
  }
}

// Runs the contenders on one shape; returns the larger tavlon/pandas ratio of the times of
// tavlon-merge's two outputs.
double RunShape(const Shape& shape, bool& allSame) {
  const std::vector<fs::path> inputs = CachedInputs(shape, ".xlsx");
  std::printf("%s (.xlsx): %s\n", shape.name, shape.Describe().c_str());
  const tavlon::testsupport::TempFolder scratch("tavlon-peers");

  const fs::path tavlonCsv = scratch.Path() / "tavlon.csv";
  const Measurement t = MeasureTavlonMerge(inputs, "csv", tavlonCsv);
  std::printf("  %s\n", Describe("tavlon csv", t).c_str());
  const Measurement s = MeasureTavlonMerge(inputs, "slk", scratch.Path() / "tavlon.slk");
  std::printf("  %s\n", Describe("tavlon slk", s).c_str());

  const fs::path pandasCsv = scratch.Path() / "pandas.csv";
  std::vector<std::string> pandas = {TAVLON_PYTHON, TAVLON_PEERS_DIR "/pandas_merge.py",
                                     pandasCsv.string()};
  for (const fs::path& input : inputs) pandas.push_back(input.string());
  const Measurement p = MeasureCommand(pandas);
  std::printf("  %s\n", Describe("pandas", p).c_str());

  const fs::path conversion = scratch.Path() / "conversion";
  const Measurement f = ConvertWithOffice(inputs, kCsvFloorFilter, conversion);
  std::printf("  %s\n", Describe("floor", f).c_str());

  Report("pandas", FirstDifference(tavlonCsv, pandasCsv), allSame);
  Report("the conversion", DifferenceFromConversion(tavlonCsv, conversion), allSame);
  std::printf("  tavlon/pandas csv %.2f, slk %.2f; tavlon/floor csv %.2f, slk %.2f\n\n",
              t.seconds / p.seconds, s.seconds / p.seconds, t.seconds / f.seconds,
              s.seconds / f.seconds);
  return std::max(t.seconds, s.seconds) / p.seconds;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each result as soon as it is measured
  try {
    bool allSame = true;
    const double sheets = RunShape(kSheetsShape, allSame);
    const double large = RunShape(kLargeShape, allSame);
    const double manyBooks = RunShape(kManyBooksShape, allSame);
    std::printf("tavlon/pandas worst ratio of all shapes: %.2f\n",
                std::max({sheets, large, manyBooks}));
    std::printf("tavlon/pandas worst ratio: %.2f\n", std::max(sheets, large));
    return allSame ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_peers: %s\n", e.what());
    return 1;
  }
}
