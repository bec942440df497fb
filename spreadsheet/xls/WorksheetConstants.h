#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "merge/automation/Variant.h"
#include "spreadsheet/xls/BiffRecords.h"
#include "spreadsheet/xls/CellConstants.h"

namespace tavlon::xls {

// The automation error of the BIFF error code `code` (#NULL! 0x00 ... #N/A 0x2A): Excel's
// status code 0x800A0000 | (2000 + code). nullopt for a code that is none of Excel's seven.
std::optional<automation::ErrorCode> ErrorOfCode(std::uint8_t code);

// The value of a BOOLERR record from its value and kind bytes: a Boolean (any value but 0
// is TRUE), or an ErrorCode for the seven error codes Excel has. nullopt for any other error
// code.
std::optional<automation::Variant> BoolErrValue(std::uint8_t value, std::uint8_t isError);

// The constants of the worksheet whose substream starts at `bofOffset` in `stream`: its
// BOOLERR records in stream order, those of charts embedded in it (their own BOF..EOF inside
// the sheet's) left out. nullopt when there is no worksheet BOF at `bofOffset`, a BOOLERR is
// shorter than its 8 bytes, or no whole record can be read before the sheet's EOF.
std::optional<std::vector<CellConstant>> ReadWorksheetConstants(Bytes stream, std::size_t bofOffset,
                                                                BiffVersion version);

}  // namespace tavlon::xls
