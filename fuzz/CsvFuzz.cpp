// The CSV reader (encoding, records, fields) on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzedWorkbook.h"
#include "spreadsheet/csv/CsvWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavlon::fuzz::ReadOrRefuse([&] { return tavlon::csv::ReadCsvWorkbook(bytes, "fuzzed.csv"); });
  return 0;
}
