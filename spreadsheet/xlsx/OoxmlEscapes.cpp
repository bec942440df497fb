#include "spreadsheet/xlsx/OoxmlEscapes.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "merge/automation/Utf8Text.h"

namespace tavlon::xlsx {
namespace {

constexpr std::size_t kEscapeLength = 7;  // _xHHHH_

// The code unit of the escape at the start of `text`, if one is there.
std::optional<std::uint32_t> EscapeAt(std::string_view text) {
  if (text.size() < kEscapeLength || text[0] != '_' || text[1] != 'x' || text[6] != '_') {
    return std::nullopt;
  }
  std::uint32_t unit = 0;
  for (char c : text.substr(2, 4)) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
    unit = unit * 16 + digit;
  }
  return unit;
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool StartsWithOoxmlEscape(std::string_view text) { return EscapeAt(text).has_value(); }

std::string DecodeOoxmlEscapes(std::string text) {
  if (text.find("_x") == std::string::npos) return text;
  const std::string_view in(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < in.size();) {
    const std::optional<std::uint32_t> unit = EscapeAt(in.substr(at));
    if (!unit) {
      out += in[at++];
      continue;
    }
    if (IsHighSurrogate(*unit)) {
      const std::optional<std::uint32_t> low = EscapeAt(in.substr(at + kEscapeLength));
      if (low && IsLowSurrogate(*low)) {
        automation::AppendUtf8(0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00), out);
        at += 2 * kEscapeLength;
        continue;
      }
    }
    if (*unit == 0 || IsHighSurrogate(*unit) || IsLowSurrogate(*unit)) {
      out.append(in.substr(at, kEscapeLength));
    } else {
      automation::AppendUtf8(*unit, out);
    }
    at += kEscapeLength;
  }
  return out;
}

}  // namespace tavlon::xlsx
