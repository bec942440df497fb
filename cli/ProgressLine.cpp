#include "cli/ProgressLine.h"

#include <cstdio>

namespace tavlon::cli {
namespace {

struct Character {
  char32_t code;
  std::size_t length;  // bytes taken
};

// Decodes the character at the start of `text`; an invalid byte stands for itself.
Character DecodeOne(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || length > text.size()) return {lead, 1};
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {lead, 1};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return {code, length};
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

int DisplayWidth(std::string_view utf8) {
  int width = 0;
  while (!utf8.empty()) {
    const Character c = DecodeOne(utf8);
    width += IsWide(c.code) ? 2 : 1;
    utf8.remove_prefix(c.length);
  }
  return width;
}

std::string FitToWidth(std::string_view utf8, int columns) {
  std::size_t kept = 0;
  int width = 0;
  while (kept < utf8.size()) {
    const Character c = DecodeOne(utf8.substr(kept));
    width += IsWide(c.code) ? 2 : 1;
    if (width > columns) break;
    kept += c.length;
  }
  return std::string(utf8.substr(0, kept));
}

std::string FormatProgressLine(const ProgressSnapshot& snapshot, int columns) {
  char bars[64];
  std::snprintf(bars, sizeof bars, "workbooks %3d%%  sheets %3d%%  rows %3d%%", snapshot.workbooks,
                snapshot.sheets, snapshot.rows);
  std::string line = bars;
  if (!snapshot.workbook.empty() || !snapshot.sheet.empty()) {
    line += "  " + snapshot.workbook + " / " + snapshot.sheet;
  }
  return FitToWidth(line, columns - 1);
}

}  // namespace tavlon::cli
