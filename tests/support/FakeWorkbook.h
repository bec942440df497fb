#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "merge/automation/Variant.h"

namespace tavlon::testsupport {

// The number format an untouched cell reports, as a Japanese spreadsheet writes "General".
inline constexpr const char* kGeneralFormat = "G/標準";

// The size of a sheet: a cell outside it is refused, as a real spreadsheet refuses it.
inline constexpr std::int32_t kSheetRows = 1048576;
inline constexpr std::int32_t kSheetColumns = 16384;

// A rectangle of cells, 1-based and inclusive.
struct CellBox {
  std::int32_t firstRow = 1;
  std::int32_t firstColumn = 1;
  std::int32_t lastRow = 1;
  std::int32_t lastColumn = 1;
  friend bool operator==(const CellBox&, const CellBox&) = default;
};

// "A1" or "C5:E7".
std::string BoxText(const CellBox& box);

struct FakeCell {
  automation::Variant value;
  std::string format = kGeneralFormat;
};

// One worksheet held in memory. A cell that was never set is empty with the general format.
struct FakeSheet {
  explicit FakeSheet(std::string sheetName) : name(std::move(sheetName)) {}

  // Sets a cell's value and format. REQUIRES: row and column inside the sheet.
  FakeSheet& Set(std::int32_t row, std::int32_t column, automation::Variant value,
                 std::string format = kGeneralFormat);

  automation::Variant Value(std::int32_t row, std::int32_t column) const;
  std::string Format(std::int32_t row, std::int32_t column) const;

  // The first cell of `row` from `column` on that holds a value or a format other than
  // kGeneralFormat, alone, or with the empty cells of its format right of it; nullopt when
  // there is none.
  std::optional<CellBox> NextFilled(std::int32_t row, std::int32_t column) const;

  // The smallest box holding every cell with a value (a format alone never counts); A1 for
  // a sheet without any. A box set by FixUsedRange wins.
  CellBox UsedRange() const;
  void FixUsedRange(CellBox box) { fixedUsedRange = box; }

  // Rows 1 to the used range's last row, each as its values' texts joined by "|" from
  // column 1 to the row's last cell with a value: "a.xls|Sheet1|1|x". For tests that
  // compare whole outputs.
  std::vector<std::string> RowTexts() const;

  std::string name;
  std::map<std::pair<std::int32_t, std::int32_t>, FakeCell> cells;  // (row, column)
  std::optional<CellBox> fixedUsedRange;
};

// One workbook held in memory: its name and its sheets (references to sheets stay valid
// as sheets are added). The rest is the server's view of it: whether it is open, how many
// times it was opened (objects fetched during an earlier opening stay dead), its Saved flag.
struct FakeWorkbook {
  explicit FakeWorkbook(std::string bookName) : name(std::move(bookName)) {}

  FakeSheet& AddSheet(std::string sheetName) { return sheets.emplace_back(std::move(sheetName)); }

  std::string name;
  std::deque<FakeSheet> sheets;
  bool open = false;
  int openings = 0;
  bool saved = false;
};

}  // namespace tavlon::testsupport
