#include "cli/OutputRowOrigins.h"

#include <algorithm>

namespace tavlon::cli {

// The two name columns that lead every output row.
constexpr std::int64_t kNameColumns = 2;

void OutputRowOrigins::SheetStarts(const std::string& workbookPath, const std::string& sheetName,
                                   std::int32_t firstSourceRow, std::int32_t firstOutputRow,
                                   std::vector<std::int32_t> outputColumns) {
  starts_.erase(starts_.lower_bound(firstOutputRow), starts_.end());
  starts_[firstOutputRow] =
      Start{workbookPath, sheetName, firstSourceRow, std::move(outputColumns)};
}

void OutputRowOrigins::HeaderWritten(const std::string& workbookPath, const std::string& sheetName,
                                     std::int32_t sourceRow, std::int32_t sourceColumn,
                                     std::int32_t outputColumn) {
  headers_[outputColumn] = CellOrigin{workbookPath, sheetName, sourceRow, sourceColumn};
}

std::optional<CellOrigin> OutputRowOrigins::Find(std::int64_t row, std::int64_t column) const {
  if (row == 1) {
    if (auto header = headers_.find(column); header != headers_.end()) return header->second;
  }
  auto after = starts_.upper_bound(row);
  if (after == starts_.begin()) return std::nullopt;
  const auto& [firstOutputRow, start] = *std::prev(after);
  std::int64_t sourceColumn = column - kNameColumns;
  if (sourceColumn > 0 && !start.outputColumns.empty()) {
    const auto placed = std::ranges::find(start.outputColumns, column);
    if (placed == start.outputColumns.end()) return std::nullopt;
    sourceColumn = placed - start.outputColumns.begin() + 1;
  }
  return CellOrigin{start.workbookPath, start.sheetName,
                    static_cast<std::int32_t>(start.firstSourceRow + (row - firstOutputRow)),
                    static_cast<std::int32_t>(sourceColumn)};
}

}  // namespace tavlon::cli
