// tavlon-merge against the office's own conversion of the same inputs (the floor a tool
// that drives the office can approach), on each input shape and kind, for every output
// format. Prints the time and peak memory of both process trees and their ratio per case,
// checks that each CSV output holds the values of the conversion, and ends with the worst
// ratio over shapes 1 and 2. The floor of every output is the conversion to CSV; an XLS
// output is also set against the conversion to XLS, which pays for writing Excel 97 files
// as the output does; an XLSX output, written here streamed, against the CSV output of the
// same run, the least a run writing the same cells can take.
//
//   bench_server            shapes 1 (.xlsx, .xls, .ods), 2 and 3 (.xlsx)
//   bench_server stray      one sheet holding A1 and H1000001 and nothing between; and one
//                           holding A1 and XFB1048576, merged to SYLK against the merge of A1
//                           and A1048576 (the same rows, one column wide): its CSV would take
//                           gigabytes, and the office's conversion walks every empty cell
//
// Inputs are cached between runs (see bench/common/InputWorkbooks.h).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/ConversionValues.h"
#include "bench/common/InputWorkbooks.h"
#include "bench/common/OfficeConversion.h"
#include "bench/common/TavlonMerge.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace tavlon::bench;

// An XLS file holds 65,536 rows; a larger merge has no XLS output to measure.
constexpr long kXlsRows = 65'536;

struct Case {
  std::string title;
  std::vector<fs::path> inputs;
  long rows;
  bool countsForWorst;  // shapes 1 and 2
  std::vector<const char*> formats = {"csv", "slk", "xls", "xlsx"};
  // The floor: the office's conversion to CSV, or, where set, tavlon-merge of these inputs
  // to the case's first format.
  std::vector<fs::path> baseline = {};
};

// Measures one case in every format; returns the worst tavlon/floor ratio, and clears
// `allSame` when a CSV output does not hold the conversion's values.
double RunCase(const Case& c, bool& allSame) {
  std::printf("%s\n", c.title.c_str());
  const tavlon::testsupport::TempFolder scratch("tavlon-bench");
  const Measurement floor =
      c.baseline.empty()
          ? ConvertWithOffice(c.inputs, kCsvFloorFilter, scratch.Path() / "conversion")
          : MeasureTavlonMerge(c.baseline, c.formats.front(),
                               scratch.Path() / (std::string("baseline.") + c.formats.front()));
  std::printf("  %s\n", Describe("floor", floor).c_str());
  double worst = 0;
  std::optional<Measurement> csv;  // the CSV output's, for the XLSX output's ratio
  for (const char* format : c.formats) {
    if (std::string(format) == "xls" && c.rows > kXlsRows) {
      std::printf("  xls: not measured, %ld rows do not fit an XLS file\n", c.rows);
      continue;
    }
    const fs::path output = scratch.Path() / (std::string("tavlon.") + format);
    const Measurement tavlon = MeasureTavlonMerge(c.inputs, format, output);
    const double ratio = tavlon.seconds / floor.seconds;
    worst = std::max(worst, ratio);
    std::printf("  %s  tavlon/floor %.2f\n",
                Describe((std::string("tavlon ") + format).c_str(), tavlon).c_str(), ratio);
    if (std::string(format) == "xls") {
      const Measurement xlsFloor =
          ConvertWithOffice(c.inputs, kXlsFloorFilter, scratch.Path() / "xls-conversion");
      std::printf("  %s  tavlon xls/xls floor %.2f\n", Describe("xls floor", xlsFloor).c_str(),
                  tavlon.seconds / xlsFloor.seconds);
    }
    if (std::string(format) == "xlsx" && csv) {
      std::printf("  tavlon xlsx/csv %.2f\n", tavlon.seconds / csv->seconds);
    }
    if (std::string(format) == "csv") {
      csv = tavlon;
      const std::string difference =
          DifferenceFromConversion(output, scratch.Path() / "conversion");
      if (difference.empty()) {
        std::printf("  csv output holds the conversion's values\n");
      } else {
        allSame = false;
        std::printf("  DIFFERENT from the conversion: %s\n", difference.c_str());
      }
    }
  }
  std::printf("\n");
  return worst;
}

std::vector<Case> Cases(bool stray) {
  if (stray) {
    return {{"stray: one sheet holding A1 and H1000001 (8,000,008 cells merged)", StrayCellInput(),
             1'000'001, false},
            {"far corner: one sheet holding A1 and XFB1048576 (a used range of 17,177,772,032 "
             "cells), to SYLK against the same rows one column wide (A1 and A1048576)",
             {FarCornerInput()},
             1'048'576,
             false,
             {"slk"},
             {NarrowInput()}}};
  }
  std::vector<Case> cases;
  const auto add = [&](const Shape& shape, const char* extension, bool countsForWorst) {
    cases.push_back({std::string(shape.name) + " (" + extension + "): " + shape.Describe(),
                     CachedInputs(shape, extension), shape.Rows(), countsForWorst});
  };
  for (const char* extension : {".xlsx", ".xls", ".ods"}) add(kSheetsShape, extension, true);
  add(kLargeShape, ".xlsx", true);
  add(kManyBooksShape, ".xlsx", false);
  return cases;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each result as soon as it is measured
  const bool stray = argc == 2 && std::string(argv[1]) == "stray";
  if (argc > 2 || (argc == 2 && !stray)) {
    std::fprintf(stderr, "usage: bench_server [stray]\n");
    return 2;
  }
  try {
    bool allSame = true;
    double worst = 0;
    for (const Case& c : Cases(stray)) {
      const double ratio = RunCase(c, allSame);
      if (c.countsForWorst || stray) worst = std::max(worst, ratio);
    }
    std::printf("tavlon/floor worst ratio: %.2f\n", worst);
    return allSame ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_server: %s\n", error.what());
    return 1;
  }
}
