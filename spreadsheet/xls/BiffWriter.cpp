#include "spreadsheet/xls/BiffWriter.h"

#include <bit>
#include <cassert>

#include "merge/automation/Utf8Text.h"

namespace tavlon::xls {
namespace {

// The code point that starts at `at` in valid UTF-8, moving `at` past it.
char32_t NextCodePoint(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  const std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t code = lead & (0x3F >> more);
  for (std::size_t i = 0; i < more; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
  }
  return code;
}

void AppendUnit(std::string& out, char16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

}  // namespace

RecordBody& RecordBody::U8(std::uint8_t value) {
  bytes_ += static_cast<char>(value);
  return *this;
}

RecordBody& RecordBody::U16(std::uint16_t value) {
  AppendUnit(bytes_, value);
  return *this;
}

RecordBody& RecordBody::U32(std::uint32_t value) {
  U16(static_cast<std::uint16_t>(value & 0xFFFF));
  return U16(static_cast<std::uint16_t>(value >> 16));
}

RecordBody& RecordBody::F64(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  U32(static_cast<std::uint32_t>(bits & 0xFFFFFFFF));
  return U32(static_cast<std::uint32_t>(bits >> 32));
}

RecordBody& RecordBody::Raw(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

BiffText EncodeText(std::string_view utf8) {
  const std::string valid =
      automation::IsValidUtf8(utf8) ? std::string(utf8) : automation::Utf8Replacing(utf8);
  std::u32string codes;
  for (std::size_t at = 0; at < valid.size();) codes += NextCodePoint(valid, at);
  BiffText text;
  text.wide = false;
  for (char32_t code : codes) text.wide = text.wide || code > 0xFF;
  for (char32_t code : codes) {
    if (!text.wide) {
      text.chars += static_cast<char>(code);
      ++text.count;
    } else if (code < 0x10000) {
      AppendUnit(text.chars, static_cast<char16_t>(code));
      ++text.count;
    } else {
      const char32_t offset = code - 0x10000;
      AppendUnit(text.chars, static_cast<char16_t>(0xD800 + (offset >> 10)));
      AppendUnit(text.chars, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
      text.count += 2;
    }
  }
  return text;
}

void AppendString(RecordBody& body, const BiffText& text) {
  body.U16(static_cast<std::uint16_t>(text.count)).U8(text.wide ? 1 : 0).Raw(text.chars);
}

void BiffStream::Record(std::uint16_t id, std::string_view body) {
  assert(body.size() <= kMaxRecordBody);
  RecordBody header;
  header.U16(id).U16(static_cast<std::uint16_t>(body.size()));
  bytes_ += header.Bytes();
  bytes_ += body;
}

void BiffStream::PatchU32(std::size_t at, std::uint32_t value) {
  RecordBody bytes;
  bytes.U32(value);
  bytes_.replace(at, 4, bytes.Bytes());
}

}  // namespace tavlon::xls
