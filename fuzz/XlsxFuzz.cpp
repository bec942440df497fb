// The .xlsx reader (package, workbook, strings, styles, sheets) on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzedWorkbook.h"
#include "spreadsheet/xlsx/XlsxPackage.h"
#include "spreadsheet/xlsx/XlsxWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavlon::fuzz::ReadOrRefuse([&] {
    const auto package = tavlon::xlsx::XlsxPackage::FromBytes(bytes);
    return tavlon::xlsx::ReadXlsxWorkbook(package, "fuzzed.xlsx");
  });
  return 0;
}
