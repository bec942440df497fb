#include "spreadsheet/xls/SharedStringsWriter.h"

#include <algorithm>

#include "spreadsheet/xls/BiffRecords.h"

namespace tavlon::xls {
namespace {

constexpr std::size_t kStringHeader = 3;  // character count and flags

// Where EXTSST says a string starts: its position in the stream and in its record.
struct Bucket {
  std::uint32_t streamPosition;
  std::uint16_t recordOffset;
};

}  // namespace

std::uint32_t SharedStringsWriter::Index(const std::string& utf8) {
  ++uses_;
  auto [entry, added] = indexOf_.try_emplace(utf8, static_cast<std::uint32_t>(texts_.size()));
  if (added) texts_.push_back(EncodeText(utf8));
  return entry->second;
}

void SharedStringsWriter::Write(BiffStream& stream) const {
  // Strings per EXTSST bucket: at least 8, and few enough buckets for one record.
  const std::size_t perBucket = std::max<std::size_t>(8, texts_.size() / 128 + 1);
  std::vector<Bucket> buckets;
  std::uint16_t id = record::kSst;
  RecordBody body;
  body.U32(uses_).U32(static_cast<std::uint32_t>(texts_.size()));
  auto flush = [&] {
    stream.Record(id, body);
    id = record::kContinue;
    body = RecordBody();
  };
  for (std::size_t index = 0; index < texts_.size(); ++index) {
    const BiffText& text = texts_[index];
    const std::size_t charSize = text.CharSize();
    if (body.Size() + kStringHeader + (text.count > 0 ? charSize : 0) > kMaxRecordBody) flush();
    if (index % perBucket == 0) {
      const std::size_t offset = 4 + body.Size();
      buckets.push_back(
          {static_cast<std::uint32_t>(stream.Size() + offset), static_cast<std::uint16_t>(offset)});
    }
    body.U16(static_cast<std::uint16_t>(text.count)).U8(text.wide ? 1 : 0);
    std::size_t written = 0;  // bytes of text.chars
    while (written < text.chars.size()) {
      const std::size_t room = (kMaxRecordBody - body.Size()) / charSize * charSize;
      if (room == 0) {
        flush();
        body.U8(text.wide ? 1 : 0);
        continue;
      }
      const std::size_t part = std::min(room, text.chars.size() - written);
      body.Raw(std::string_view(text.chars).substr(written, part));
      written += part;
    }
  }
  flush();
  RecordBody extSst;
  extSst.U16(static_cast<std::uint16_t>(perBucket));
  for (const Bucket& bucket : buckets) {
    extSst.U32(bucket.streamPosition).U16(bucket.recordOffset).U16(0);
  }
  stream.Record(record::kExtSst, extSst);
}

}  // namespace tavlon::xls
