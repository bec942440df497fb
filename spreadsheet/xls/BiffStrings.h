#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/xls/BiffRecords.h"

namespace tavlon::xls {

// Reads a record whose body goes on in the CONTINUE records after it (the shared strings, a
// long text), as one run of bytes, never outside the parts it was given. Every read says
// whether the bytes were there.
class ContinuedRecord {
 public:
  // `parts`: the record's body, then the bodies of its CONTINUE records, in order.
  explicit ContinuedRecord(std::vector<Bytes> parts) : parts_(std::move(parts)) {}

  bool ReadU8(std::uint8_t& value);
  bool ReadU16(std::uint16_t& value);
  bool ReadU32(std::uint32_t& value);
  bool Skip(std::size_t count);

  // A BIFF8 Unicode string in UTF-8: its character count (`countSize` bytes: 1 or 2), a
  // flags byte, the characters, one byte each (Latin-1) or two (UTF-16LE) as the flags say;
  // the formatting runs and Far East phonetic block the flags announce are skipped. Where
  // the characters go on in the next part, that part starts with a flags byte of its own.
  // nullopt when the string runs past the parts or is no valid UTF-16.
  std::optional<std::string> ReadString(std::size_t countSize);

 private:
  // Moves to the next part when the current one is used up; false when none is left.
  bool Available();

  std::vector<Bytes> parts_;
  std::size_t part_ = 0;
  std::size_t at_ = 0;  // in the current part
};

// UTF-16 code units as UTF-8; nullopt for a surrogate without its pair.
std::optional<std::string> Utf16ToUtf8(const std::u16string& text);

}  // namespace tavlon::xls
