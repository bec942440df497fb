#include "spreadsheet/xls/BiffRecords.h"

namespace tavlon::xls {

std::optional<Record> RecordReader::Next() {
  constexpr std::size_t kHeader = 4;
  // Compared by what is left, so that no sum of a lying length and a position can overflow.
  if (position_ > stream_.size() || stream_.size() - position_ < kHeader) return std::nullopt;
  const std::uint16_t id = ReadU16(stream_, position_);
  const std::size_t length = ReadU16(stream_, position_ + 2);
  if (length > maxLength_ || stream_.size() - position_ - kHeader < length) return std::nullopt;
  Record record{id, stream_.subspan(position_ + kHeader, length)};
  position_ += kHeader + length;
  return record;
}

std::optional<Bof> ReadBof(const Record& record) {
  if (record.id != record::kBof || record.body.size() < 4) return std::nullopt;
  return Bof{ReadU16(record.body, 0), ReadU16(record.body, 2)};
}

}  // namespace tavlon::xls
