#include "spreadsheet/xlsxout/XlsxText.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "spreadsheet/xlsx/OoxmlEscapes.h"

namespace tavlon::xlsxout {
namespace {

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
        if (xlsx::StartsWithOoxmlEscape(text.substr(i))) {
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

}  // namespace tavlon::xlsxout
