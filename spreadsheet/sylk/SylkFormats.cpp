#include "spreadsheet/sylk/SylkFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

namespace tavlon::sylk {
namespace {

// Reads the number of a field such as "X12" or "Y3"; nullopt when it is not one.
std::optional<std::int32_t> FieldNumber(std::string_view field, char tag) {
  if (field.size() < 2 || field.front() != tag) return std::nullopt;
  std::int32_t number = 0;
  const char* end = field.data() + field.size();
  auto [next, error] = std::from_chars(field.data() + 1, end, number);
  if (error != std::errc() || next != end) return std::nullopt;
  return number;
}

struct Position {
  std::int32_t row = 1;
  std::int32_t column = 1;
};

// Moves `at` to the cell a C record names. A record may leave out its row or its column,
// which then stay as the record before set them. Only the fields before the value (K) or
// the expression (E) are looked at: those may hold ";;".
void ReadCellPosition(std::string_view record, Position& at) {
  std::size_t start = 2;  // past "C;"
  while (start < record.size()) {
    std::size_t end = record.find(';', start);
    if (end == std::string_view::npos) end = record.size();
    std::string_view field = record.substr(start, end - start);
    if (field.empty() || field.front() == 'K' || field.front() == 'E') return;
    if (auto row = FieldNumber(field, 'Y')) at.row = *row;
    if (auto column = FieldNumber(field, 'X')) at.column = *column;
    start = end + 1;
  }
}

// Where the number of a C record's value (its K field) lies: the offset and length of the
// text after "K"; nullopt when the record has no value before its expression, or a text
// (which starts with a double quote). As in ReadCellPosition, no field after K or E is
// split at ";".
std::optional<std::pair<std::size_t, std::size_t>> NumberOfRecord(std::string_view record) {
  std::size_t start = 2;  // past "C;"
  while (start < record.size()) {
    std::size_t end = record.find(';', start);
    if (end == std::string_view::npos) end = record.size();
    std::string_view field = record.substr(start, end - start);
    if (field.empty() || field.front() == 'E') return std::nullopt;
    if (field.front() == 'K') {
      if (field.size() < 2 || field[1] == '"') return std::nullopt;
      return std::pair{start + 1, field.size() - 1};
    }
    start = end + 1;
  }
  return std::nullopt;
}

// Whether `written`, a number as the office's SYLK writer wrote it (15 significant digits),
// is `exact` so cut: the test that the record and the number belong to the same cell.
bool WrittenAsCutFrom(std::string_view written, double exact) {
  double value = 0;
  const char* end = written.data() + written.size();
  auto [next, error] = std::from_chars(written.data(), end, value);
  if (error != std::errc() || next != end) return false;
  return std::abs(value - exact) <= std::abs(exact) * 1e-14;
}

}  // namespace

void SylkCellNumbers::Add(std::int32_t row, std::int32_t column, double value) {
  if (!cells_.empty() &&
      std::tie(row, column) <= std::tie(cells_.back().row, cells_.back().column)) {
    sorted_ = false;
  }
  cells_.push_back({row, column, value});
}

std::optional<double> SylkCellNumbers::At(std::int32_t row, std::int32_t column) const {
  const auto before = [](const Cell& a, const Cell& b) {
    return std::tie(a.row, a.column) < std::tie(b.row, b.column);
  };
  if (!sorted_) {
    // Stable: of the numbers given to one cell, the last stays last.
    std::stable_sort(cells_.begin(), cells_.end(), before);
    sorted_ = true;
  }
  auto after = std::upper_bound(cells_.begin(), cells_.end(), Cell{row, column, 0}, before);
  if (after == cells_.begin()) return std::nullopt;
  const Cell& found = *std::prev(after);
  if (found.row != row || found.column != column) return std::nullopt;
  return found.value;
}

std::string EscapeSylkField(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    escaped += c;
    if (c == ';') escaped += ';';
  }
  return escaped;
}

std::string ExactNumberText(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc() ? end : buffer);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

void SylkCellFormats::Add(std::int32_t firstRow, std::int32_t firstColumn, std::int32_t lastRow,
                          std::int32_t lastColumn, const std::string& code) {
  std::size_t index = 0;
  while (index < codes_.size() && codes_[index] != code) ++index;
  if (index == codes_.size()) codes_.push_back(code);
  for (std::int32_t row = firstRow; row <= lastRow; ++row) {
    rows_[row].push_back({firstColumn, lastColumn, index});
  }
}

std::optional<std::size_t> SylkCellFormats::At(std::int32_t row, std::int32_t column) const {
  auto found = rows_.find(row);
  if (found == rows_.end()) return std::nullopt;
  const std::vector<ColumnSpan>& spans = found->second;
  // The last span added wins, as Add promises.
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    if (column >= span->firstColumn && column <= span->lastColumn) return span->code;
  }
  return std::nullopt;
}

std::string AddSylkFormats(std::string_view sylk, const SylkCellFormats& formats,
                           const SylkCellNumbers& numbers) {
  std::string out;
  out.reserve(sylk.size() + sylk.size() / 4);
  Position at;
  bool codesWritten = false;
  std::size_t start = 0;
  while (start < sylk.size()) {
    std::size_t end = sylk.find('\n', start);
    std::size_t next = end == std::string_view::npos ? sylk.size() : end + 1;
    std::string_view line = sylk.substr(start, next - start);
    std::string_view record = line.substr(0, line.find_first_of("\r\n"));
    std::string_view newline = line.substr(record.size());
    if (newline.empty()) newline = "\n";

    std::optional<std::pair<std::size_t, std::size_t>> number;
    std::optional<double> exact;
    if (record.rfind("C;", 0) == 0) {
      ReadCellPosition(record, at);
      if (auto code = formats.At(at.row, at.column)) {
        out += "F;P" + std::to_string(*code) + ";X" + std::to_string(at.column) + ";Y" +
               std::to_string(at.row);
        out += newline;
      }
      if (!numbers.Empty()) {
        number = NumberOfRecord(record);
        if (number) exact = numbers.At(at.row, at.column);
      }
    }
    if (exact && WrittenAsCutFrom(record.substr(number->first, number->second), *exact)) {
      out += line.substr(0, number->first);
      out += ExactNumberText(*exact);
      out += line.substr(number->first + number->second);
    } else {
      out += line;
    }
    if (!codesWritten && record.rfind("ID;", 0) == 0) {
      if (line.size() == record.size()) out += newline;
      for (const std::string& code : formats.Codes()) {
        out += "P;P" + EscapeSylkField(code);
        out += newline;
      }
      codesWritten = true;
    }
    start = next;
  }
  return out;
}

}  // namespace tavlon::sylk
