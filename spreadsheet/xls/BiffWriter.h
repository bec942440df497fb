#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon::xls {

// A record body in the making: little-endian integers, doubles and text, as BIFF8 stores
// them.
class RecordBody {
 public:
  RecordBody& U8(std::uint8_t value);
  RecordBody& U16(std::uint16_t value);
  RecordBody& U32(std::uint32_t value);
  RecordBody& F64(double value);
  RecordBody& Raw(std::string_view bytes);
  const std::string& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// A text's characters as BIFF8 stores them: one byte each when every character is Latin-1,
// else two (UTF-16LE). `count` is the number of UTF-16 code units. Each byte that is not
// valid UTF-8 stands for U+FFFD, as the office takes such bytes.
struct BiffText {
  std::string chars;
  bool wide = false;
  std::size_t count = 0;
  std::size_t CharSize() const { return wide ? 2 : 1; }
};
BiffText EncodeText(std::string_view utf8);

// A string with a 16-bit character count (XLUnicodeString): count, flags (1: wide), chars.
void AppendString(RecordBody& body, const BiffText& text);

// The records of a workbook stream, one after another.
class BiffStream {
 public:
  // REQUIRES: body.size() <= kMaxRecordBody.
  void Record(std::uint16_t id, std::string_view body);
  void Record(std::uint16_t id, const RecordBody& body) { Record(id, body.Bytes()); }
  // Appends the records of `other`.
  void Append(const BiffStream& other) { bytes_ += other.bytes_; }
  std::size_t Size() const { return bytes_.size(); }
  // Overwrites the 32-bit integer at `at`, a position in the stream.
  void PatchU32(std::size_t at, std::uint32_t value);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The longest BIFF8 record body; longer contents go on in CONTINUE records.
inline constexpr std::size_t kMaxRecordBody = 8224;

}  // namespace tavlon::xls
