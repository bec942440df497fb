#include "spreadsheet/xls/BiffStrings.h"

#include <algorithm>

#include "merge/automation/Utf8Text.h"

namespace tavlon::xls {

bool ContinuedRecord::Available() {
  while (part_ < parts_.size() && at_ == parts_[part_].size()) {
    ++part_;
    at_ = 0;
  }
  return part_ < parts_.size();
}

bool ContinuedRecord::ReadU8(std::uint8_t& value) {
  if (!Available()) return false;
  value = parts_[part_][at_++];
  return true;
}

bool ContinuedRecord::ReadU16(std::uint16_t& value) {
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  if (!ReadU8(low) || !ReadU8(high)) return false;
  value = static_cast<std::uint16_t>(low | (high << 8));
  return true;
}

bool ContinuedRecord::ReadU32(std::uint32_t& value) {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  if (!ReadU16(low) || !ReadU16(high)) return false;
  value = low | (static_cast<std::uint32_t>(high) << 16);
  return true;
}

bool ContinuedRecord::Skip(std::size_t count) {
  while (count > 0) {
    if (!Available()) return false;
    const std::size_t step = std::min(count, parts_[part_].size() - at_);
    at_ += step;
    count -= step;
  }
  return true;
}

std::optional<std::string> ContinuedRecord::ReadString(std::size_t countSize) {
  std::uint16_t count = 0;
  std::uint8_t flags = 0;
  if (countSize == 1) {
    std::uint8_t shortCount = 0;
    if (!ReadU8(shortCount)) return std::nullopt;
    count = shortCount;
  } else if (!ReadU16(count)) {
    return std::nullopt;
  }
  if (!ReadU8(flags)) return std::nullopt;
  constexpr std::uint8_t kWide = 0x01;
  constexpr std::uint8_t kPhonetic = 0x04;
  constexpr std::uint8_t kRich = 0x08;
  std::uint16_t runs = 0;
  std::uint32_t phoneticSize = 0;
  if ((flags & kRich) && !ReadU16(runs)) return std::nullopt;
  if ((flags & kPhonetic) && !ReadU32(phoneticSize)) return std::nullopt;

  std::u16string text;
  text.reserve(count);
  bool wide = (flags & kWide) != 0;
  while (true) {
    const Bytes part = parts_[part_];
    const std::size_t width = wide ? 2 : 1;
    const std::size_t fit = std::min<std::size_t>(count - text.size(), (part.size() - at_) / width);
    for (std::size_t i = 0; i < fit; ++i, at_ += width) {
      text.push_back(wide ? static_cast<char16_t>(part[at_] | (part[at_ + 1] << 8))
                          : static_cast<char16_t>(part[at_]));
    }
    if (text.size() == count) break;
    // The characters go on in the next part, which says again how wide they are; a byte
    // left over here would be half a character.
    if (at_ != part.size() || part_ + 1 >= parts_.size()) return std::nullopt;
    ++part_;
    at_ = 0;
    std::uint8_t partFlags = 0;
    if (!ReadU8(partFlags)) return std::nullopt;
    wide = (partFlags & kWide) != 0;
  }
  if (!Skip(std::size_t{4} * runs) || !Skip(phoneticSize)) return std::nullopt;
  return Utf16ToUtf8(text);
}

std::optional<std::string> Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    automation::AppendUtf8(c, out);
  }
  return out;
}

}  // namespace tavlon::xls
