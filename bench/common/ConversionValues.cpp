#include "bench/common/ConversionValues.h"

#include <cstddef>
#include <set>
#include <vector>

#include "bench/common/CsvValues.h"

namespace tavlon::bench {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

const std::string& FieldOf(const std::vector<std::string>& row, std::size_t index) {
  static const std::string kEmpty;
  return index < row.size() ? row[index] : kEmpty;
}

// "" when the merged rows [first, last) hold, after their two name fields, `sheet`'s rows.
std::string CompareSheet(const Rows& merged, std::size_t first, std::size_t last, const Rows& sheet,
                         const std::string& sheetFile) {
  if (last - first != sheet.size()) {
    return sheetFile + ": " + std::to_string(last - first) + " merged rows against " +
           std::to_string(sheet.size());
  }
  for (std::size_t r = 0; r < sheet.size(); ++r) {
    const std::vector<std::string>& row = merged[first + r];
    const std::size_t width = std::max(row.size() - 2, sheet[r].size());
    for (std::size_t c = 0; c < width; ++c) {
      const std::string& ours = FieldOf(row, c + 2);
      const std::string& theirs = FieldOf(sheet[r], c);
      if (!SameValue(ours, theirs)) {
        return sheetFile + ", row " + std::to_string(r + 1) + ", field " + std::to_string(c + 1) +
               ": merged \"" + ours + "\" against \"" + theirs + "\"";
      }
    }
  }
  return "";
}

}  // namespace

std::string DifferenceFromConversion(const fs::path& merged, const fs::path& conversionFolder) {
  const Rows rows = ReadCsv(merged);
  std::set<std::string> compared;
  for (std::size_t first = 0; first < rows.size();) {
    if (rows[first].size() < 2) return "merged row " + std::to_string(first + 1) + " has no names";
    const std::string& workbook = rows[first][0];
    const std::string& sheet = rows[first][1];
    std::size_t last = first + 1;
    while (last < rows.size() && rows[last].size() >= 2 && rows[last][0] == workbook &&
           rows[last][1] == sheet) {
      ++last;
    }
    const std::string sheetFile = fs::path(workbook).stem().string() + "-" + sheet + ".csv";
    if (!fs::exists(conversionFolder / sheetFile)) return sheetFile + " was not converted";
    if (std::string difference =
            CompareSheet(rows, first, last, ReadCsv(conversionFolder / sheetFile), sheetFile);
        !difference.empty()) {
      return difference;
    }
    compared.insert(sheetFile);
    first = last;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(conversionFolder)) {
    const std::string name = entry.path().filename().string();
    if (!compared.contains(name) && !ReadCsv(entry.path()).empty()) {
      return name + " holds rows that were not merged";
    }
  }
  return "";
}

}  // namespace tavlon::bench
