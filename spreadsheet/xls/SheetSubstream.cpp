#include "spreadsheet/xls/SheetSubstream.h"

namespace tavlon::xls {

bool ForEachSheetRecord(Bytes stream, std::size_t bofOffset, BiffVersion version,
                        const std::function<bool(const Record&)>& take) {
  RecordReader reader(stream, MaxRecordLength(version));
  reader.Seek(bofOffset);
  const std::optional<Record> first = reader.Next();
  if (!first) return false;
  const std::optional<Bof> bof = ReadBof(*first);
  if (!bof || bof->type != substream::kWorksheet) return false;

  // An embedded chart sits inside the sheet's substream as a substream of its own: its EOF
  // does not end the sheet, and its records are not the sheet's cells.
  int depth = 1;
  while (const std::optional<Record> record = reader.Next()) {
    if (record->id == record::kBof) {
      ++depth;
    } else if (record->id == record::kEof) {
      if (--depth == 0) return true;
    } else if (depth == 1 && !take(*record)) {
      return false;
    }
  }
  return false;
}

}  // namespace tavlon::xls
