#include "spreadsheet/xls/ExcelFormatCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace tavlon::xls {
namespace {

constexpr std::array<std::string_view, 8> kColours = {"BLACK",   "BLUE", "CYAN",  "GREEN",
                                                      "MAGENTA", "RED",  "WHITE", "YELLOW"};

bool IsDateLetter(char c) {
  return std::string_view("YMDHSymdhs").find(c) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Calls `visit(at, bracketed)` for each character of `code` that is outside quotes and not
// escaped (by a backslash, or as the width of a "_"), telling whether it is within brackets;
// stops when `visit` returns true.
template <typename Visit>
void ForEachCodeCharacter(std::string_view code, Visit visit) {
  bool quoted = false;
  bool bracketed = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"' && !bracketed) quoted = !quoted;
    if (quoted || c == '"') continue;
    if (c == '\\' || c == '_') {
      ++i;
      continue;
    }
    if (c == '[') bracketed = true;
    if (visit(i, bracketed)) return;
    if (c == ']') bracketed = false;
  }
}

// The sections of a code, split at the semicolons outside quotes and brackets.
std::vector<std::string_view> Sections(std::string_view code) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  ForEachCodeCharacter(code, [&](std::size_t at, bool bracketed) {
    if (code[at] == ';' && !bracketed) {
      sections.push_back(code.substr(start, at - start));
      start = at + 1;
    }
    return false;
  });
  sections.push_back(code.substr(start));
  return sections;
}

// Whether a section shows a date or a time: it has a date or time keyword outside quotes
// and brackets.
bool IsDateSection(std::string_view section) {
  bool date = false;
  ForEachCodeCharacter(section, [&](std::size_t at, bool bracketed) {
    date = !bracketed && IsDateLetter(section[at]);
    return date;
  });
  return date;
}

// The length of the UTF-8 character starting with byte `lead`.
std::size_t CharLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

// One section in the export's syntax; nullopt when some part of it is not known here.
std::optional<std::string> ExcelSection(std::string_view section) {
  const bool date = IsDateSection(section);
  const bool fraction = !date && section.find('/') != std::string_view::npos;
  std::string out;
  for (std::size_t i = 0; i < section.size();) {
    const char c = section[i];
    if (c == '[') {
      const std::size_t end = section.find(']', i);
      if (end == std::string_view::npos) return std::nullopt;
      const std::string_view inside = section.substr(i + 1, end - i - 1);
      const std::string lower = Lower(inside);
      const bool elapsed = lower == "hh" || lower == "h" || lower == "mm" || lower == "m" ||
                           lower == "ss" || lower == "s";
      // A currency with its symbol; a locale alone (an era, a calendar) is not known here.
      const bool currency = inside.starts_with("$") && inside.size() > 1 && inside[1] != '-';
      if (elapsed) {
        out += "[" + lower + "]";
      } else if (currency || std::ranges::find(kColours, inside) != kColours.end()) {
        out += section.substr(i, end - i + 1);
      } else {
        return std::nullopt;
      }
      i = end + 1;
    } else if (c == '"') {
      const std::size_t end = section.find('"', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      const std::string_view literal = section.substr(i + 1, end - i - 1);
      // One character is escaped; how longer literals are written is not known here.
      if (literal.empty() || CharLength(static_cast<unsigned char>(literal[0])) != literal.size()) {
        return std::nullopt;
      }
      out += "\\";
      out += literal;
      i = end + 1;
    } else if (c == '\\' || c == '_') {
      if (i + 1 >= section.size()) return std::nullopt;
      const std::size_t length = CharLength(static_cast<unsigned char>(section[i + 1]));
      out += section.substr(i, 1 + length);
      i += 1 + length;
    } else if (date && IsDateLetter(c)) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ++i;
    } else if (date && section.substr(i).starts_with("AM/PM")) {
      out += "AM/PM";
      i += 5;
    } else if (!date && (c == 'E' || c == 'e') && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      out += section.substr(i, 2);
      i += 2;
    } else if (std::string_view("0#?,%@").find(c) != std::string_view::npos) {
      if (date && c != '0') return std::nullopt;
      out += c;
      ++i;
    } else if (c == '.') {
      // A decimal point, also of seconds; a literal between date parts.
      const bool decimal = !date || (i > 0 && std::tolower(section[i - 1]) == 's' &&
                                     i + 1 < section.size() && section[i + 1] == '0');
      out += decimal ? "." : "\\.";
      ++i;
    } else if (c == '/' && (date || fraction)) {
      out += c;
      ++i;
    } else if (c == ':' && date) {
      out += c;
      ++i;
    } else if (c == ' ' && fraction) {
      out += c;
      ++i;
    } else if (c == ' ' || c == '-' || c == '(' || c == ')') {
      out += "\\";
      out += c;
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> ExcelFormatCode(std::string_view englishCode) {
  if (englishCode == "General") return std::string(englishCode);
  if (englishCode == "BOOLEAN") return std::string("\"TRUE\";\"TRUE\";\"FALSE\"");
  std::string code;
  bool first = true;
  for (std::string_view section : Sections(englishCode)) {
    std::optional<std::string> excel = ExcelSection(section);
    if (!excel) return std::nullopt;
    if (!first) code += ';';
    code += *excel;
    first = false;
  }
  return code;
}

}  // namespace tavlon::xls
