#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/model/ReaderLimits.h"
#include "spreadsheet/model/SheetStore.h"
#include "spreadsheet/xlsx/ReadBudget.h"
#include "spreadsheet/xlsx/XlsxPackage.h"

namespace tavlon::xlsx {

// What a cell's value is; a large sheet holds millions of cells, so a cell keeps its value
// in a few bytes rather than as a CellContent.
// kTruth: a truth value (its number 1 or 0) that keeps its style's number format, where a
// kNumber marked `boolean` takes the truth value format.
enum class ValueKind : std::uint8_t { kEmpty, kNumber, kText, kSharedText, kError, kTruth };

// The office's sheet size, which every sheet read here has.
using spreadsheet::limits::kSheetColumns;
using spreadsheet::limits::kSheetRows;

// The style of a cell that names none, which leaves it the style of its row or column, as
// the office reads it.
inline constexpr std::int32_t kNoStyle = -1;

// One cell of a worksheet part that has a value or a style of its own.
struct SheetCell {
  std::int32_t style = kNoStyle;       // the index into the cell styles (cellXfs), or kNoStyle
  std::int16_t column = 0;             // 0-based; a sheet has 16,384 columns
  ValueKind kind = ValueKind::kEmpty;  // kEmpty for a cell with a style only
  bool boolean : 1 = false;            // a truth value (its number is 1 or 0)
  bool isoDate : 1 = false;            // a date written as text (t="d"), already of the 1900 system
  union {
    double number = 0;  // kNumber, kTruth: the value (a date's serial, a truth value's 1 or 0)
    // kText: into SheetCells::texts; kSharedText: into the shared strings; kError: the
    // error's status code
    std::int32_t index;
  };
};
static_assert(sizeof(SheetCell) == 16);

// A row that has cells, or a style of its own for the cells it does not list.
struct SheetRow {
  std::int32_t row = 0;               // 0-based
  std::optional<std::int32_t> style;  // the row's style (customFormat) for unlisted cells
  std::vector<SheetCell> cells;       // by column, ascending
};

// A style given to a run of whole columns.
struct ColumnStyle {
  std::int32_t firstColumn = 0;  // 0-based, both ends included
  std::int32_t lastColumn = 0;
  std::int32_t style = 0;
};

// A style given to a rectangle of cells without values, both ends included: what a reader
// keeps of a long run of styled empty cells instead of the cells one by one.
struct StyleBlock {
  std::int32_t firstRow = 0;
  std::int32_t lastRow = 0;
  std::int32_t firstColumn = 0;
  std::int32_t lastColumn = 0;
  std::int32_t style = 0;
};

// The block that holds the cell, or nullptr. REQUIRES: `blocks` ordered by their first row and
// then their first column, blocks of different rows apart, and those that share their rows
// side by side (as a reader adds them row run by row run).
const StyleBlock* FindStyleBlock(const std::vector<StyleBlock>& blocks, std::int32_t row,
                                 std::int32_t column);

struct SheetCells {
  std::vector<SheetRow> rows;      // by row, ascending
  std::vector<std::string> texts;  // the cells' texts that are no shared string, in order
  // The workbook's shared strings, which most text cells name: each is kept once.
  std::shared_ptr<const std::vector<std::string>> sharedStrings;
  std::vector<ColumnStyle> columnStyles;
  // Styles of empty cells that a cell's own style does not override (see FindStyleBlock).
  std::vector<StyleBlock> styleBlocks;
  // The rectangle of the cells with a value or a formula; the part's dimension element is
  // never read, as writers leave it stale.
  std::optional<spreadsheet::CellArea> contentArea;
};

// What a cell's value is read with: the shared strings.
struct CellValueContext {
  std::shared_ptr<const std::vector<std::string>> sharedStrings;
};

// The cells of the worksheet part `part`. A formula's value is its cached result, never
// calculated here. Only cells with a value, a formula or a style of their own are held, and
// only rows that hold such cells or a style: an empty cell or row costs nothing. Throws
// OfficeNeeded naming the sheet and cell when a value cannot be read as the office reads
// it: a formula without a cached result, an error value other than Excel's seven, a shared
// string that does not exist, a cell past the sheet's limits; and when the cells held, or
// the bytes of their texts (a shared string's counted for each cell that shows it), would
// pass what `budget`, the workbook's, has left.
SheetCells ReadSheetCells(const XlsxPackage& package, const std::string& part,
                          const CellValueContext& context, ReadBudget& budget);

// A cell's value as the object model holds it, its text moved out of `cells` (taken once).
// REQUIRES: `cells` is the cell's sheet.
spreadsheet::CellContent TakeContent(const SheetCell& cell, SheetCells& cells);

// The A1 name of the cell at the 0-based `row` and `column` ("B3" for 2 and 1), for messages.
std::string CellName(std::int32_t row, std::int32_t column);

// The serial number of an ISO 8601 date and time ("2024-01-15T10:30:00", the date alone,
// or the time alone "10:30:00") in the 1900 date system; nullopt when it is none.
std::optional<double> IsoDateSerial(std::string_view text);

}  // namespace tavlon::xlsx
