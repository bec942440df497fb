// tavlon-merge against its peers on the same merge to CSV: pandas (read every sheet, add
// the two name columns, concatenate, write) and the floor (the office moving the values
// in bulk). Two input sizes; each contender's time and peak memory, a check that the three
// outputs hold the same values, and last the tavlon/pandas ratio of the large input.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/peers/CsvValues.h"
#include "bench/peers/FloorMerge.h"
#include "bench/peers/ProcessTree.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace tavlon::bench;

struct Size {
  const char* name;
  int workbooks, sheets, rows, columns;
  long Cells() const { return static_cast<long>(workbooks) * sheets * rows * columns; }
};

std::vector<fs::path> MakeInputs(const fs::path& folder, const Size& size) {
  fs::create_directory(folder);
  MeasureCommand({TAVLON_PYTHON, TAVLON_PEERS_DIR "/make_inputs.py", folder.string(),
                  std::to_string(size.workbooks), std::to_string(size.sheets),
                  std::to_string(size.rows), std::to_string(size.columns)});
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

void Print(const char* who, const Measurement& m) {
  std::printf("  %-13s %8.2f s   peak %8.1f MiB\n", who, m.seconds,
              static_cast<double>(m.peakKiB) / 1024.0);
}

// Runs the three contenders on one size; returns the tavlon/pandas ratio of their times.
double RunSize(const Size& size, bool& allEqual) {
  const tavlon::testsupport::TempFolder scratch("tavlon-peers");
  const std::vector<fs::path> inputs = MakeInputs(scratch.Path() / "inputs", size);
  std::printf("%s: %d workbooks x %d sheets x %d rows x %d columns = %ld cells (.xlsx)\n",
              size.name, size.workbooks, size.sheets, size.rows, size.columns, size.Cells());

  const fs::path tavlonCsv = scratch.Path() / "tavlon.csv";
  std::vector<std::string> tavlon = {TAVLON_MERGE_BINARY, "--format", "csv", "--output",
                                     tavlonCsv.string()};
  const fs::path pandasCsv = scratch.Path() / "pandas.csv";
  std::vector<std::string> pandas = {TAVLON_PYTHON, TAVLON_PEERS_DIR "/pandas_merge.py",
                                     pandasCsv.string()};
  for (const fs::path& input : inputs) {
    tavlon.push_back(input.string());
    pandas.push_back(input.string());
  }
  const fs::path floorCsv = scratch.Path() / "floor.csv";

  const Measurement t = MeasureCommand(tavlon);
  Print("tavlon-merge", t);
  const Measurement p = MeasureCommand(pandas);
  Print("pandas", p);
  const Measurement f = MeasureHere([&] { FloorMerge(inputs, floorCsv); });
  Print("floor", f);

  const std::string againstPandas = FirstDifference(tavlonCsv, pandasCsv);
  const std::string againstFloor = FirstDifference(tavlonCsv, floorCsv);
  const auto rows = ReadCsv(tavlonCsv);
  if (againstPandas.empty() && againstFloor.empty()) {
    std::printf("  same values in all three outputs: %zu rows, %zu fields\n", rows.size(),
                CellCount(rows));
  } else {
    allEqual = false;
    if (!againstPandas.empty()) std::printf("  DIFFERENT from pandas: %s\n", againstPandas.c_str());
    if (!againstFloor.empty())
      std::printf("  DIFFERENT from the floor: %s\n", againstFloor.c_str());
  }
  const double ratio = t.seconds / p.seconds;
  std::printf("  tavlon/pandas %.2f, tavlon/floor %.2f\n\n", ratio, t.seconds / f.seconds);
  return ratio;
}

}  // namespace

int main() {
  static const Size kSizes[] = {
      {"small", 5, 2, 500, 10},
      {"large", 10, 2, 2'500, 10},
  };
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each result as soon as it is measured
  try {
    bool allEqual = true;
    double ratio = 0;
    for (const Size& size : kSizes) ratio = RunSize(size, allEqual);
    std::printf("tavlon/pandas ratio: %.2f\n", ratio);
    return allEqual ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_peers: %s\n", e.what());
    return 1;
  }
}
