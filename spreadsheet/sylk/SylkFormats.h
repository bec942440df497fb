#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavlon::sylk {

// The number formats of one sheet's cells, by 1-based row and column, as SYLK carries them:
// a list of format codes (English-US syntax, which SYLK readers expect) and, per cell, the
// index of its code. A cell without an entry has the General format.
class SylkCellFormats {
 public:
  // Gives every cell of rows firstRow..lastRow and columns firstColumn..lastColumn (1-based,
  // both ends included) the format `code`. A later call for the same cell wins.
  void Add(std::int32_t firstRow, std::int32_t firstColumn, std::int32_t lastRow,
           std::int32_t lastColumn, const std::string& code);

  // The index into Codes() of the cell's format; nullopt for General.
  std::optional<std::size_t> At(std::int32_t row, std::int32_t column) const;
  const std::vector<std::string>& Codes() const { return codes_; }

 private:
  struct ColumnSpan {
    std::int32_t firstColumn;
    std::int32_t lastColumn;
    std::size_t code;
  };

  std::vector<std::string> codes_;
  std::unordered_map<std::int32_t, std::vector<ColumnSpan>> rows_;
};

// The numbers of one sheet's cells by 1-based row and column, as the sheet holds them.
class SylkCellNumbers {
 public:
  // Gives the cell at `row`, `column` the number `value`; cells may come in any order.
  void Add(std::int32_t row, std::int32_t column, double value);

  // The cell's number; nullopt for a cell that was given none.
  std::optional<double> At(std::int32_t row, std::int32_t column) const;
  bool Empty() const { return cells_.empty(); }

 private:
  struct Cell {
    std::int32_t row;
    std::int32_t column;
    double value;
  };

  // Kept in row, then column order; sorted on the first look-up after an Add out of order.
  mutable std::vector<Cell> cells_;
  mutable bool sorted_ = true;
};

// `text` as a SYLK field holds it: each ";" written twice.
std::string EscapeSylkField(std::string_view text);

// `value` written with as many significant digits as it takes to read back as the same
// double, and no more (17 at most): the shortest such text, its exponent, if any, after an
// upper-case "E" ("9007199254740992", "0.1", "1E-300", "-0.5").
std::string ExactNumberText(double value);

// LibreOffice's SYLK writer keeps every value but no number format, so a date would come
// back as a bare serial number and a currency as a plain number; and it writes a number
// with 15 significant digits, so that 9007199254740992 comes back as 9007199254740990.
// Returns `sylk` (as that writer makes it: an ID record, then C records that name their
// column and row) with the formats added: a P record per code after the ID record, and
// before each C record of a cell that has a format an F record that points at its code.
// The number of a C record whose cell has one in `numbers` is written again exactly (see
// ExactNumberText), provided the record's own number is that one cut to 15 digits; texts,
// errors and records of cells without a number stay as they are.
std::string AddSylkFormats(std::string_view sylk, const SylkCellFormats& formats,
                           const SylkCellNumbers& numbers = {});

}  // namespace tavlon::sylk
