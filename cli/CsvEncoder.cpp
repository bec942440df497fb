#include "cli/CsvEncoder.h"

#include <cstdio>

#include "merge/automation/Utf8Text.h"
#include "spreadsheet/csv/CsvText.h"

namespace tavlon::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The UTF-8 character that starts at `offset`, or its single byte when none does.
std::string CharacterAt(std::string_view text, std::size_t offset) {
  const std::string_view rest = text.substr(offset);
  const auto lead = static_cast<unsigned char>(rest.front());
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length <= rest.size() && automation::IsValidUtf8(rest.substr(0, length))) {
    return std::string(rest.substr(0, length));
  }
  return std::string(rest.substr(0, 1));
}

std::variant<std::string, UnencodableCharacter> ToCodePage932(std::string_view utf8) {
  // A character takes at most two bytes in code page 932 and at least one in UTF-8.
  auto encoded = csv::ConvertWhole(utf8, "UTF-8", "CP932", 2);
  if (const auto* offset = std::get_if<std::size_t>(&encoded)) {
    return UnencodableCharacter{*offset, CharacterAt(utf8, *offset)};
  }
  return std::get<std::string>(std::move(encoded));
}

}  // namespace

std::variant<std::string, UnencodableCharacter> EncodeCsvText(std::string_view utf8,
                                                              CsvEncoding encoding) {
  switch (encoding) {
    case CsvEncoding::kUtf8:
      break;
    case CsvEncoding::kUtf8WithBom:
      return std::string(kByteOrderMark) + std::string(utf8);
    case CsvEncoding::kCp932:
      return ToCodePage932(utf8);
  }
  return std::string(utf8);
}

std::string CodePointName(std::string_view character) {
  const auto byte = [&character](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(character[i]));
  };
  char32_t codePoint = 0;
  if (character.size() == 1 && byte(0) < 0x80) {
    codePoint = byte(0);
  } else if (character.size() == 2 && automation::IsValidUtf8(character)) {
    codePoint = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  } else if (character.size() == 3 && automation::IsValidUtf8(character)) {
    codePoint = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  } else if (character.size() == 4 && automation::IsValidUtf8(character)) {
    codePoint = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                (byte(3) & 0x3F);
  } else {
    char name[16];
    std::snprintf(name, sizeof name, "byte 0x%02X", static_cast<unsigned>(byte(0)));
    return name;
  }
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

}  // namespace tavlon::cli
