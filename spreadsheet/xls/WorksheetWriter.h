#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "merge/automation/Variant.h"
#include "spreadsheet/xls/BiffWriter.h"

namespace tavlon::xls {

// The RK form of `value` (the 30-bit form BIFF8 keeps numbers in when it can) when it gives
// back every bit of the double as readers decode it; nullopt when only the 8-byte NUMBER
// record holds it.
std::optional<std::uint32_t> RkValue(double value);

// The height of the rows that hold no line break, in twips, as the office writes it for its
// default font (and DEFAULTROWHEIGHT says).
inline constexpr std::uint16_t kDefaultRowHeight = 256;
// The height the office fits a row to whose tallest text has `lines` lines, in twips.
std::uint16_t RowHeightForLines(std::size_t lines);

// The worksheet substream of one sheet: BOF, the default row height, the used range, then
// rows of cells, then the window settings and EOF. Rows come in order, each cell of a row
// in column order; each row's ROW record goes before the cells of its block of 32 rows, as
// Excel writes them.
class WorksheetWriter {
 public:
  // Writes the records before the cells. `rows` and `columns`: one past the last row and
  // column with content (0 for an empty sheet).
  WorksheetWriter(BiffStream& stream, std::uint32_t rows, std::uint16_t columns);

  // Starts row `row`, of `height` twips, whose cells run from `firstColumn` to `lastColumn`.
  void Row(std::uint32_t row, std::uint16_t firstColumn, std::uint16_t lastColumn,
           std::uint16_t height);
  // A cell of the current row, with the XF record `xf`.
  void Number(std::uint16_t column, std::uint16_t xf, double value);
  void Text(std::uint16_t column, std::uint16_t xf, std::uint32_t sharedString);
  void Boolean(std::uint16_t column, std::uint16_t xf, bool value);
  // An empty cell of a format of its own.
  void Blank(std::uint16_t column, std::uint16_t xf);
  // An error, as the office writes one: a formula that gives it, with the error as its
  // value. `excelCode` is the automation error (0x800A07D7 for #DIV/0!); REQUIRES: one of
  // Excel's seven.
  void Error(std::uint16_t column, std::uint16_t xf, automation::ErrorCode excelCode);

  // Writes the last block and the records after the cells.
  void Finish();

 private:
  void EndBlock();
  RecordBody CellHeader(std::uint16_t column, std::uint16_t xf) const;

  BiffStream& stream_;
  BiffStream rowRecords_;   // of the current block
  BiffStream cellRecords_;  // of the current block
  std::optional<std::uint32_t> row_;
};

}  // namespace tavlon::xls
