#include "spreadsheet/xls/WorksheetConstants.h"

#include "spreadsheet/xls/SheetSubstream.h"

namespace tavlon::xls {

std::optional<automation::ErrorCode> ErrorOfCode(std::uint8_t code) {
  switch (code) {
    case 0x00:  // #NULL!
    case 0x07:  // #DIV/0!
    case 0x0F:  // #VALUE!
    case 0x17:  // #REF!
    case 0x1D:  // #NAME?
    case 0x24:  // #NUM!
    case 0x2A:  // #N/A
      // Excel hands a cell's error to automation as 2000 + its file code in the low word.
      return automation::ErrorCode{static_cast<std::int32_t>(0x800A0000u | (2000u + code))};
    default:
      return std::nullopt;
  }
}

std::optional<automation::Variant> BoolErrValue(std::uint8_t value, std::uint8_t isError) {
  if (isError == 0) return automation::Variant(value != 0);
  if (std::optional<automation::ErrorCode> error = ErrorOfCode(value)) {
    return automation::Variant(*error);
  }
  return std::nullopt;
}

namespace {

std::vector<CellConstant> ToConstants(const std::vector<Bytes>& boolErrs) {
  std::vector<CellConstant> cells;
  cells.reserve(boolErrs.size());
  for (const Bytes body : boolErrs) {
    // Row, column, XF index (2 bytes each), value, kind.
    if (std::optional<automation::Variant> value = BoolErrValue(body[6], body[7])) {
      cells.push_back({ReadU16(body, 0), ReadU16(body, 2), std::move(*value)});
    }
  }
  return cells;
}

}  // namespace

std::optional<std::vector<CellConstant>> ReadWorksheetConstants(Bytes stream, std::size_t bofOffset,
                                                                BiffVersion version) {
  // The records are turned into values once their number is known: a growing vector of
  // Variants would move every one of them each time it grows.
  std::vector<Bytes> boolErrs;
  const bool whole = ForEachSheetRecord(stream, bofOffset, version, [&](const Record& record) {
    if (record.id != record::kBoolErr) return true;
    if (record.body.size() < 8) return false;
    boolErrs.push_back(record.body);
    return true;
  });
  if (!whole) return std::nullopt;
  return ToConstants(boolErrs);
}

}  // namespace tavlon::xls
