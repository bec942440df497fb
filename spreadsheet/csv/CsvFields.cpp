#include "spreadsheet/csv/CsvFields.h"

#include <charconv>
#include <string>

namespace tavlon::csv {
namespace {

constexpr std::size_t kMostSignificantDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsPlainNumber(std::string_view field) {
  std::string_view rest = field;
  const bool negative = rest.starts_with('-');
  if (negative) rest.remove_prefix(1);

  const std::size_t point = rest.find('.');
  const std::string_view integer = rest.substr(0, point);
  if (integer.empty() || (integer.size() > 1 && integer.front() == '0')) return false;
  for (char c : integer) {
    if (!IsDigit(c)) return false;
  }
  std::string_view fraction;
  if (point != std::string_view::npos) {
    fraction = rest.substr(point + 1);
    if (fraction.empty() || fraction.back() == '0') return false;
    for (char c : fraction) {
      if (!IsDigit(c)) return false;
    }
  }
  // Without a fraction, zero is written "0" alone; with one, the fraction is not zero.
  if (negative && integer == "0" && fraction.empty()) return false;

  // The significant digits start at the first one that is not 0.
  std::size_t significant = 0;
  bool started = false;
  for (std::string_view digits : {integer, fraction}) {
    for (char c : digits) {
      started = started || c != '0';
      if (started) ++significant;
    }
  }
  return significant <= kMostSignificantDigits;
}

spreadsheet::CellContent CsvFieldContent(std::string_view field) {
  if (field.empty()) return {};
  if (!IsPlainNumber(field)) return std::string(field);
  double number = 0;
  // The plain form is what from_chars reads, rounded to the nearest double; with at most
  // 15 significant digits that double reads back as the same digits.
  std::from_chars(field.data(), field.data() + field.size(), number);
  return number;
}

}  // namespace tavlon::csv
