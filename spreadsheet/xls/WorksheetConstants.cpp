#include "spreadsheet/xls/WorksheetConstants.h"

namespace tavlon::xls {

std::optional<automation::Variant> BoolErrValue(std::uint8_t value, std::uint8_t isError) {
  if (isError == 0) return automation::Variant(value != 0);
  switch (value) {
    case 0x00:  // #NULL!
    case 0x07:  // #DIV/0!
    case 0x0F:  // #VALUE!
    case 0x17:  // #REF!
    case 0x1D:  // #NAME?
    case 0x24:  // #NUM!
    case 0x2A:  // #N/A
      // Excel hands a cell's error to automation as 2000 + its file code in the low word.
      return automation::Variant(
          automation::ErrorCode{static_cast<std::int32_t>(0x800A0000u | (2000u + value))});
    default:
      return std::nullopt;
  }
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
  RecordReader reader(stream, MaxRecordLength(version));
  reader.Seek(bofOffset);
  const std::optional<Record> first = reader.Next();
  if (!first) return std::nullopt;
  const std::optional<Bof> bof = ReadBof(*first);
  if (!bof || bof->type != substream::kWorksheet) return std::nullopt;

  // The records are turned into values once their number is known: a growing vector of
  // Variants would move every one of them each time it grows.
  std::vector<Bytes> boolErrs;
  // An embedded chart sits inside the sheet's substream as a substream of its own: its EOF
  // does not end the sheet, and its records are not the sheet's cells.
  int depth = 1;
  while (const std::optional<Record> record = reader.Next()) {
    switch (record->id) {
      case record::kBof:
        ++depth;
        break;
      case record::kEof:
        if (--depth == 0) return ToConstants(boolErrs);
        break;
      case record::kBoolErr: {
        if (depth != 1) break;
        if (record->body.size() < 8) return std::nullopt;
        boolErrs.push_back(record->body);
        break;
      }
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace tavlon::xls
