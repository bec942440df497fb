#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tavlon::bench {

// The rows of a CSV file (comma, double quotes, "" for a quote inside), fields as text.
std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path);

// Whether two fields hold the same value, whatever their text: numbers compared as numbers
// ("5000" and "5000.0", "12,345.5" and "12345.5", "12.5%" and "0.125"), a date "yyyy-mm-dd" (with
// or without " 00:00:00") as its day number since 1899-12-30, and anything else as text.
bool SameValue(const std::string& a, const std::string& b);

// "" when both files hold the same values row by row and field by field; else where and
// how they first differ.
std::string FirstDifference(const std::filesystem::path& a, const std::filesystem::path& b);

// The number of fields in all rows.
std::size_t CellCount(const std::vector<std::vector<std::string>>& rows);

}  // namespace tavlon::bench
