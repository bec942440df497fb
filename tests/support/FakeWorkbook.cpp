/*
 * Stores a sheet as a sparse map from (row, column) to cell and answers questions about it by
 * lookup or by an ordered walk. Set writes an entry, and Value and Format fall back to defaults
 * where there is none. NextFilled relies on the map's order, row first and then column, to scan
 * one row. UsedRange looks at values alone, and RowTexts builds on it to print the sheet.
 */
#include "tests/support/FakeWorkbook.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace tavlon::testsupport {
namespace {

// Letters have no zero digit, hence the n - 1. For 28, 27 % 26 = 1 gives B and n becomes 27 / 26 =
// 1, which gives A in front: "AB". Column 26 gives Z.
std::string ColumnLetters(std::int32_t column) {
  std::string letters;
  for (std::int32_t n = column; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

std::string CellText(std::int32_t row, std::int32_t column) {
  return ColumnLetters(column) + std::to_string(row);
}

// Values a text cannot hold (null, error codes) are shown in their described form.
std::string CellValueText(const automation::Variant& value) {
  switch (value.Kind()) {
    case automation::VariantKind::Null:
    case automation::VariantKind::Error:
    case automation::VariantKind::Object:
      return automation::Describe(value);
    default:
      return value.ToText();
  }
}

}  // namespace

std::string BoxText(const CellBox& box) {
  std::string first = CellText(box.firstRow, box.firstColumn);
  if (box.firstRow == box.lastRow && box.firstColumn == box.lastColumn) return first;
  return first + ":" + CellText(box.lastRow, box.lastColumn);
}

FakeSheet& FakeSheet::Set(std::int32_t row, std::int32_t column, automation::Variant value,
                          std::string format) {
  if (row < 1 || row > kSheetRows || column < 1 || column > kSheetColumns) {
    throw std::out_of_range("FakeSheet::Set outside the sheet: " + std::to_string(row) + ", " +
                            std::to_string(column));
  }
  // Replaces the whole cell, so a call without a format resets an earlier one to kGeneralFormat.
  cells[{row, column}] = FakeCell{std::move(value), std::move(format)};
  return *this;
}

automation::Variant FakeSheet::Value(std::int32_t row, std::int32_t column) const {
  auto found = cells.find({row, column});
  return found == cells.end() ? automation::Variant() : found->second.value;
}

std::string FakeSheet::Format(std::int32_t row, std::int32_t column) const {
  auto found = cells.find({row, column});
  return found == cells.end() ? std::string(kGeneralFormat) : found->second.format;
}

std::optional<CellBox> FakeSheet::NextFilled(std::int32_t row, std::int32_t column) const {
  const auto filled = [](const FakeCell& cell) {
    return !cell.value.IsEmpty() || cell.format != kGeneralFormat;
  };
  // Starts at the first stored cell at or after the column. Entries with neither a value nor a
  // special format are skipped.
  auto at = cells.lower_bound({row, column});
  while (at != cells.end() && at->first.first == row && !filled(at->second)) ++at;
  if (at == cells.end() || at->first.first != row) return std::nullopt;
  const std::int32_t first = at->first.second;
  std::int32_t last = first;
  // A cell with a value is returned alone. An empty formatted one grows to the right while the
  // next column is stored, empty and of the same format: C2, D2 and E2 alike give C2:E2, and a gap
  // ends the run.
  if (at->second.value.IsEmpty()) {
    const std::string& format = at->second.format;
    for (auto next = std::next(at);
         next != cells.end() && next->first.first == row && next->first.second == last + 1 &&
         next->second.value.IsEmpty() && next->second.format == format;
         ++next) {
      ++last;
    }
  }
  return CellBox{row, first, row, last};
}

CellBox FakeSheet::UsedRange() const {
  if (fixedUsedRange) return *fixedUsedRange;
  std::optional<CellBox> box;
  for (const auto& [address, cell] : cells) {
    if (cell.value.IsEmpty()) continue;
    const auto [row, column] = address;
    if (!box) {
      box = CellBox{row, column, row, column};
      continue;
    }
    box->firstRow = std::min(box->firstRow, row);
    box->lastRow = std::max(box->lastRow, row);
    box->firstColumn = std::min(box->firstColumn, column);
    box->lastColumn = std::max(box->lastColumn, column);
  }
  // Without any value this is the default box, A1.
  return box.value_or(CellBox{});
}

std::vector<std::string> FakeSheet::RowTexts() const {
  std::vector<std::string> rows;
  const CellBox used = UsedRange();
  // Starts at row 1 even when the used range starts lower, so rows without values give empty
  // strings, and an empty sheet gives one. Values in A and C alone print as "x||y".
  for (std::int32_t row = 1; row <= used.lastRow; ++row) {
    std::int32_t lastColumn = 0;
    for (std::int32_t column = 1; column <= used.lastColumn; ++column) {
      if (!Value(row, column).IsEmpty()) lastColumn = column;
    }
    std::string text;
    for (std::int32_t column = 1; column <= lastColumn; ++column) {
      if (column > 1) text += "|";
      text += CellValueText(Value(row, column));
    }
    rows.push_back(text);
  }
  return rows;
}

}  // namespace tavlon::testsupport
