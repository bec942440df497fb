// The .xls reader (OLE2 container, BIFF8 records, shared strings, formats, cells) on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzedWorkbook.h"
#include "spreadsheet/xls/XlsWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavlon::fuzz::ReadOrRefuse([&] { return tavlon::xls::ReadXlsWorkbook(bytes, "fuzzed.xls"); });
  return 0;
}
