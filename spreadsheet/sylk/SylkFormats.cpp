#include "spreadsheet/sylk/SylkFormats.h"

#include <charconv>

namespace tavlon::sylk {
namespace {

// A ";" inside a SYLK field is written twice.
std::string EscapeField(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    escaped += c;
    if (c == ';') escaped += ';';
  }
  return escaped;
}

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

}  // namespace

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

std::string AddSylkFormats(std::string_view sylk, const SylkCellFormats& formats) {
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

    if (record.rfind("C;", 0) == 0) {
      ReadCellPosition(record, at);
      if (auto code = formats.At(at.row, at.column)) {
        out += "F;P" + std::to_string(*code) + ";X" + std::to_string(at.column) + ";Y" +
               std::to_string(at.row);
        out += newline;
      }
    }
    out += line;
    if (!codesWritten && record.rfind("ID;", 0) == 0) {
      if (line.size() == record.size()) out += newline;
      for (const std::string& code : formats.Codes()) {
        out += "P;P" + EscapeField(code);
        out += newline;
      }
      codesWritten = true;
    }
    start = next;
  }
  return out;
}

}  // namespace tavlon::sylk
