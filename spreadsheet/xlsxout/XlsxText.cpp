#include "spreadsheet/xlsxout/XlsxText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace tavlon::xlsxout {
namespace {

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Whether `text` at `at` reads as an escape "_xHHHH_".
bool StartsEscape(std::string_view text, std::size_t at) {
  if (text.size() - at < 7 || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    if (!IsHexDigit(text[i])) return false;
  }
  return true;
}

void AppendEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "_x00";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
  out += '_';
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '_':
        if (StartsEscape(text, i)) {
          out += "_x005F_";
        } else {
          out += c;
        }
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
          AppendEscape(out, static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
}

void AppendNumber(std::string& out, double value) {
  std::array<char, 32> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  (void)error;  // 32 characters hold every double's shortest form
  out.append(digits.data(), end);
}

void AppendColumnName(std::string& out, std::int32_t column) {
  std::array<char, 4> letters{};
  std::size_t count = 0;
  for (std::int32_t rest = column + 1; rest > 0; rest = (rest - 1) / 26) {
    letters[count++] = static_cast<char>('A' + (rest - 1) % 26);
  }
  while (count > 0) out += letters[--count];
}

}  // namespace tavlon::xlsxout
