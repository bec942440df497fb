#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "spreadsheet/xls/BiffRecords.h"

namespace tavlon::xls {

// The sheet name that a BOUNDSHEET record holds from byte 6 of its body on (`field`), in
// UTF-8. BIFF8 names are Latin-1 or UTF-16LE, as their flags byte says; BIFF5/7 names are
// bytes in the workbook's code page (`codePage`, the CODEPAGE record's number). nullopt when
// the name runs past `field` or its characters cannot be converted, the code page being one
// that iconv does not know among them.
std::optional<std::string> DecodeSheetName(Bytes field, BiffVersion version,
                                           std::uint16_t codePage);

}  // namespace tavlon::xls
