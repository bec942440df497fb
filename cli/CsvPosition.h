#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Where a byte of a CSV file lies: in which record and which field, as the office writes
// CSV (fields split at commas, a field in double quotes may hold commas, line ends and
// doubled quotes, records end at a line end outside quotes).
namespace tavlon::cli {

struct CsvPosition {
  std::int64_t record = 1;  // 1-based: the output sheet's row
  std::int64_t field = 1;   // 1-based: the output sheet's column
};

// The record and field that hold the byte at `offset` of `csv`. REQUIRES: offset < size.
CsvPosition CsvPositionAt(std::string_view csv, std::size_t offset);

}  // namespace tavlon::cli
