#include "bench/common/CsvValues.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace tavlon::bench {
namespace {

std::optional<double> AsNumber(const std::string& text) {
  static const std::regex kDate(R"((\d{4})-(\d{2})-(\d{2})( 00:00:00)?)");
  std::smatch date;
  if (std::regex_match(text, date, kDate)) {
    using namespace std::chrono;
    const sys_days day{year(std::stoi(date[1])) / std::stoi(date[2]) / std::stoi(date[3])};
    const sys_days epoch{year(1899) / 12 / 30};
    return static_cast<double>((day - epoch).count());
  }
  if (text.empty()) return std::nullopt;
  // A number as a format shows it: digit grouping ("12,345.67") and percentages ("12.5%").
  static const std::regex kGrouped(R"(-?\d{1,3}(,\d{3})+(\.\d+)?%?)");
  std::string plain = text;
  if (std::regex_match(text, kGrouped)) std::erase(plain, ',');
  const bool percent = plain.back() == '%';
  if (percent) plain.pop_back();
  char* end = nullptr;
  const double value = std::strtod(plain.c_str(), &end);
  if (plain.empty() || end != plain.c_str() + plain.size()) return std::nullopt;
  return percent ? value / 100 : value;
}

}  // namespace

std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream buffer;
  buffer << file.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !row.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::optional<double> x = AsNumber(a);
  const std::optional<double> y = AsNumber(b);
  if (!x || !y) return false;
  return std::fabs(*x - *y) <= 1e-9 * std::max(1.0, std::fabs(*x));
}

std::string FirstDifference(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto left = ReadCsv(a);
  const auto right = ReadCsv(b);
  if (left.size() != right.size()) {
    return std::to_string(left.size()) + " rows against " + std::to_string(right.size());
  }
  for (std::size_t r = 0; r < left.size(); ++r) {
    if (left[r].size() != right[r].size()) {
      return "row " + std::to_string(r + 1) + ": " + std::to_string(left[r].size()) +
             " fields against " + std::to_string(right[r].size());
    }
    for (std::size_t c = 0; c < left[r].size(); ++c) {
      if (!SameValue(left[r][c], right[r][c])) {
        return "row " + std::to_string(r + 1) + ", field " + std::to_string(c + 1) + ": \"" +
               left[r][c] + "\" against \"" + right[r][c] + "\"";
      }
    }
  }
  return "";
}

std::size_t CellCount(const std::vector<std::vector<std::string>>& rows) {
  std::size_t count = 0;
  for (const auto& row : rows) count += row.size();
  return count;
}

}  // namespace tavlon::bench
