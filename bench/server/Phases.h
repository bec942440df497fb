#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavlon::bench {

struct PhaseResult {
  double seconds = 0;  // from the connected office to its end
  std::int64_t ownPeakKiB = 0;
  std::int64_t officePeakKiB = 0;
};

// The merge run's member calls, exactly as the run makes them, through the spreadsheet
// application registered as "Excel.Application": every input's sheets copied cell by cell
// (format, then value; the two name cells per row) into one output workbook, saved as
// tavlon.csv in `outputFolder`, and as tavlon.xls too when `withXls` (an XLS file holds
// 65,536 rows).
PhaseResult RunServerPhase(const std::vector<std::filesystem::path>& inputs,
                           const std::filesystem::path& outputFolder, bool withXls);

// The floor: the same office opening every input and writing one output of the same size,
// values moved in bulk with no work per cell, saved as floor.csv, and floor.xls when
// `withXls`.
PhaseResult RunFloorPhase(const std::vector<std::filesystem::path>& inputs,
                          const std::filesystem::path& outputFolder, bool withXls);

}  // namespace tavlon::bench
