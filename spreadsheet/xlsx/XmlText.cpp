#include "spreadsheet/xlsx/XmlText.h"

#include <algorithm>
#include <cstdint>

namespace tavlon::xlsx {
namespace {

// The characters XML 1.0 allows in a document; any other is no character a reference can
// stand for.
bool IsXmlCharacter(std::uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The value of a hexadecimal or decimal digit, or -1.
int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Entity {
  std::string_view name;
  std::string_view text;
};
constexpr Entity kEntities[] = {
    {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"apos", "'"}, {"quot", "\""}};

}  // namespace

void Malformed(std::string_view why) {
  throw XmlError("is not well-formed XML (" + std::string(why) + ")");
}

Reference::Reference(std::string_view from) {
  std::size_t at = 1;  // past '&'
  if (at < from.size() && from[at] == '#') {
    ++at;
    const bool hex = at < from.size() && from[at] == 'x';
    if (hex) ++at;
    const std::size_t digits = at;
    std::uint32_t code = 0;
    int digit = 0;
    while (at < from.size() && (digit = DigitValue(from[at], hex)) >= 0) {
      // Past the last character, more digits only make it larger: kept there, never wrapped.
      code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit),
                                     0x110000);
      ++at;
    }
    if (at == digits || at >= from.size() || from[at] != ';') {
      Malformed("a character reference is not closed by \";\"");
    }
    if (!IsXmlCharacter(code)) Malformed("a character reference stands for no XML character");
    Encode(code);
    length_ = at + 1;
    return;
  }
  // The longest of the five names is four letters: no further ';' can close one of them.
  const std::size_t end = from.substr(0, at + 5).find(';', at);
  if (end != std::string_view::npos) {
    const std::string_view name = from.substr(at, end - at);
    for (const Entity& entity : kEntities) {
      if (name == entity.name) {
        text_ = entity.text.data();
        textSize_ = entity.text.size();
        length_ = end + 1;
        return;
      }
    }
  }
  Malformed("a reference to an entity that is not declared");
}

void Reference::Encode(std::uint32_t code) {
  auto byte = [](std::uint32_t bits) {
    return static_cast<char>(static_cast<unsigned char>(bits));
  };
  if (code < 0x80) {
    utf8_[0] = byte(code);
    textSize_ = 1;
  } else if (code < 0x800) {
    utf8_[0] = byte(0xC0 | code >> 6);
    utf8_[1] = byte(0x80 | (code & 0x3F));
    textSize_ = 2;
  } else if (code < 0x10000) {
    utf8_[0] = byte(0xE0 | code >> 12);
    utf8_[1] = byte(0x80 | (code >> 6 & 0x3F));
    utf8_[2] = byte(0x80 | (code & 0x3F));
    textSize_ = 3;
  } else {
    utf8_[0] = byte(0xF0 | code >> 18);
    utf8_[1] = byte(0x80 | (code >> 12 & 0x3F));
    utf8_[2] = byte(0x80 | (code >> 6 & 0x3F));
    utf8_[3] = byte(0x80 | (code & 0x3F));
    textSize_ = 4;
  }
}

bool NeedsDecoding(std::string_view rawValue) {
  for (char c : rawValue) {
    if (c == '&' || c == '\t' || c == '\n' || c == '\r') return true;
  }
  return false;
}

void AppendAttributeValue(std::string_view rawValue, std::string& out) {
  std::size_t at = 0;
  while (at < rawValue.size()) {
    const char c = rawValue[at];
    if (c == '&') {
      const Reference reference(rawValue.substr(at));
      out += reference.text();
      at += reference.length();
      continue;
    }
    // A line end is one line feed before it becomes a blank.
    if (c == '\r' && at + 1 < rawValue.size() && rawValue[at + 1] == '\n') ++at;
    out += IsSpace(c) ? ' ' : c;
    ++at;
  }
}

}  // namespace tavlon::xlsx
