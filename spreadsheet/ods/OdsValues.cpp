#include "spreadsheet/ods/OdsValues.h"

#include <charconv>
#include <cmath>

#include "spreadsheet/xlsx/XlsxSheetCells.h"

namespace tavlon::ods {

std::optional<double> ParseOdsNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseOdsDate(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-' || text.ends_with('Z')) {
    return std::nullopt;
  }
  return xlsx::IsoDateSerial(text);
}

std::optional<double> ParseOdsDuration(std::string_view text) {
  if (text.starts_with("-P")) {
    std::optional<double> days = ParseOdsDuration(text.substr(1));
    return days ? std::optional<double>(-*days) : std::nullopt;
  }
  if (!text.starts_with('P')) return std::nullopt;
  text.remove_prefix(1);
  // Summed as the office sums them, so that a time reads as the same number.
  double days = 0;
  bool inTime = false;
  bool any = false;
  while (!text.empty()) {
    if (text.front() == 'T' && !inTime) {
      inTime = true;
      text.remove_prefix(1);
      continue;
    }
    const std::size_t unit = text.find_first_of("DHMS");
    if (unit == 0 || unit == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(0, unit);
    if (digits.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    std::optional<double> amount = ParseOdsNumber(digits);
    if (!amount) return std::nullopt;
    const char which = text[unit];
    if (which == 'D' && !inTime) {
      days += *amount;
    } else if (which == 'H' && inTime) {
      days += *amount / 24;
    } else if (which == 'M' && inTime) {
      days += *amount / (24 * 60);
    } else if (which == 'S' && inTime) {
      days += *amount / (24 * 60 * 60);
    } else {
      return std::nullopt;
    }
    any = true;
    text.remove_prefix(unit + 1);
  }
  if (!any) return std::nullopt;
  return days;
}

}  // namespace tavlon::ods
