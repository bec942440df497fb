#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Where the rows of the output sheet came from, so that a cell of the output file can be
// named as the user knows it: the workbook, the sheet and the cell it was copied from.
namespace tavlon::cli {

// A cell of the output traced back to its source.
struct CellOrigin {
  std::string workbookPath;
  std::string sheetName;
  std::int32_t row = 0;  // of the source sheet
  // Of the source sheet; -1 for the workbook's name and 0 for the sheet's name, the two
  // columns that lead every output row.
  std::int32_t column = 0;
};

class OutputRowOrigins {
 public:
  // The rows of the sheet `sheetName` of `workbookPath` go from output row `firstOutputRow`
  // on, one output row per source row from `firstSourceRow` on; source column k goes to
  // output column `outputColumns[k - 1]`, or k + 2 when `outputColumns` is empty. Rows
  // recorded from `firstOutputRow` on before are forgotten: they were taken back (a
  // workbook left out).
  void SheetStarts(const std::string& workbookPath, const std::string& sheetName,
                   std::int32_t firstSourceRow, std::int32_t firstOutputRow,
                   std::vector<std::int32_t> outputColumns = {});

  // The header cell (`sourceRow`, `sourceColumn`) of the sheet `sheetName` of
  // `workbookPath` is written into row 1 of the output at `outputColumn` (matching by
  // header); a header written there later replaces it.
  void HeaderWritten(const std::string& workbookPath, const std::string& sheetName,
                     std::int32_t sourceRow, std::int32_t sourceColumn, std::int32_t outputColumn);

  // The source of the output cell at `row`, `column` (1-based); nothing when no sheet
  // recorded covers that row, or when the sheet has no column there.
  std::optional<CellOrigin> Find(std::int64_t row, std::int64_t column) const;

 private:
  struct Start {
    std::string workbookPath;
    std::string sheetName;
    std::int32_t firstSourceRow = 0;
    std::vector<std::int32_t> outputColumns;
  };
  std::map<std::int64_t, Start> starts_;        // by first output row
  std::map<std::int64_t, CellOrigin> headers_;  // of output row 1, by output column
};

}  // namespace tavlon::cli
