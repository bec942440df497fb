#include "spreadsheet/numfmt/FormatCode.h"

#include <algorithm>
#include <cstdlib>

namespace tavlon::numfmt {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Upper(text[at + i]) != word[i]) return false;
  }
  return true;
}

// The bytes of the UTF-8 character that starts at `at`.
std::size_t CharLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size() - at);
}

void AddLiteral(Section& section, std::string_view text) {
  if (!section.tokens.empty() && section.tokens.back().kind == TokenKind::Literal) {
    section.tokens.back().text += text;
  } else {
    section.tokens.push_back({TokenKind::Literal, std::string(text)});
  }
}

bool IsColour(const std::string& word) {
  static constexpr std::string_view kColours[] = {"BLACK", "BLUE",    "CYAN",  "GREEN",
                                                  "RED",   "MAGENTA", "WHITE", "YELLOW"};
  if (std::find(std::begin(kColours), std::end(kColours), word) != std::end(kColours)) {
    return true;
  }
  return word.size() > 5 && word.starts_with("COLOR") &&
         std::all_of(word.begin() + 5, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Condition> ReadCondition(std::string_view text) {
  Condition condition;
  std::size_t length = 1;
  if (text.starts_with("<=")) {
    condition.op = Condition::Op::LessEqual, length = 2;
  } else if (text.starts_with(">=")) {
    condition.op = Condition::Op::GreaterEqual, length = 2;
  } else if (text.starts_with("<>")) {
    condition.op = Condition::Op::NotEqual, length = 2;
  } else if (text.starts_with("<")) {
    condition.op = Condition::Op::Less;
  } else if (text.starts_with(">")) {
    condition.op = Condition::Op::Greater;
  } else {
    condition.op = Condition::Op::Equal;
  }
  const std::string number(text.substr(length));
  char* end = nullptr;
  condition.limit = std::strtod(number.c_str(), &end);
  if (number.empty() || end != number.c_str() + number.size()) return std::nullopt;
  return condition;
}

// The bracketed part "[...]" (without its brackets); false for one the renderer does not know.
bool ReadBracket(std::string_view inside, Section& section) {
  std::string upper;
  for (char c : inside) upper += Upper(c);
  if (upper.empty()) return false;
  if (IsColour(upper)) return true;
  if (upper[0] == '<' || upper[0] == '>' || upper[0] == '=') {
    if (section.condition) return false;
    section.condition = ReadCondition(inside);
    return section.condition.has_value();
  }
  if (upper[0] == '$') {
    const std::size_t dash = inside.find('-');
    const std::string_view symbol =
        inside.substr(1, dash == std::string_view::npos ? dash : dash - 1);
    const std::string locale = dash == std::string_view::npos ? "" : upper.substr(dash + 1);
    if (!symbol.empty()) {
      AddLiteral(section, symbol);
      return true;
    }
    if (locale == "411") {
      section.japanese = true;
      return true;
    }
    return locale == "409";
  }
  // Elapsed time: [H], [MM], [SS]...
  if (std::all_of(upper.begin(), upper.end(), [&](char c) { return c == upper[0]; }) &&
      (upper[0] == 'H' || upper[0] == 'M' || upper[0] == 'S') && upper.size() <= 2) {
    section.tokens.push_back({TokenKind::DatePart, "[" + upper + "]"});
    return true;
  }
  return false;
}

bool IsDateLetter(char c) {
  return c == 'Y' || c == 'M' || c == 'D' || c == 'H' || c == 'S' || c == 'N' || c == 'A' ||
         c == 'G' || c == 'E';
}

}  // namespace

bool Condition::Holds(double value) const {
  switch (op) {
    case Op::Less:
      return value < limit;
    case Op::LessEqual:
      return value <= limit;
    case Op::Greater:
      return value > limit;
    case Op::GreaterEqual:
      return value >= limit;
    case Op::Equal:
      return value == limit;
    case Op::NotEqual:
      return value != limit;
  }
  return false;
}

bool Section::HasDatePart() const {
  return std::any_of(tokens.begin(), tokens.end(),
                     [](const Token& t) { return t.kind == TokenKind::DatePart; });
}

bool IsHourPart(const std::string& part) { return part[0] == 'H' || part.starts_with("[H"); }
bool IsSecondPart(const std::string& part) { return part[0] == 'S' || part.starts_with("[S"); }

std::vector<bool> Section::MinuteTokens() const {
  std::vector<bool> minute(tokens.size(), false);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::DatePart || tokens[i].text[0] != 'M') continue;
    for (std::size_t j = i; j-- > 0;) {
      if (tokens[j].kind != TokenKind::DatePart) continue;
      minute[i] = IsHourPart(tokens[j].text);
      break;
    }
    for (std::size_t j = i + 1; j < tokens.size() && !minute[i]; ++j) {
      if (tokens[j].kind != TokenKind::DatePart) continue;
      minute[i] = IsSecondPart(tokens[j].text);
      break;
    }
  }
  return minute;
}

bool Section::ShowsTime() const {
  const std::vector<bool> minute = MinuteTokens();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::DatePart) continue;
    const std::string& part = tokens[i].text;
    if (minute[i] || IsHourPart(part) || IsSecondPart(part) || part.starts_with("[M") ||
        part == "AM/PM" || part == "A/P") {
      return true;
    }
  }
  return false;
}

bool Section::ShowsDate() const {
  const std::vector<bool> minute = MinuteTokens();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::DatePart || minute[i]) continue;
    const std::string& part = tokens[i].text;
    if (!IsHourPart(part) && !IsSecondPart(part) && !part.starts_with("[M") && part != "AM/PM" &&
        part != "A/P") {
      return true;
    }
  }
  return false;
}

bool Section::HasDigits() const {
  return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
    return t.kind == TokenKind::Digit || t.kind == TokenKind::General;
  });
}

bool Section::HasText() const {
  return std::any_of(tokens.begin(), tokens.end(),
                     [](const Token& t) { return t.kind == TokenKind::TextValue; });
}

std::optional<FormatCode> ParseFormatCode(std::string_view code) {
  FormatCode format;
  format.sections.emplace_back();
  for (std::size_t i = 0; i < code.size();) {
    Section& section = format.sections.back();
    const char c = code[i];
    const char upper = Upper(c);
    if (c == ';') {
      if (format.sections.size() == 4) return std::nullopt;
      format.sections.emplace_back();
      ++i;
    } else if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      AddLiteral(section, code.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == '\\') {
      if (i + 1 >= code.size()) return std::nullopt;
      const std::size_t length = CharLength(code, i + 1);
      AddLiteral(section, code.substr(i + 1, length));
      i += 1 + length;
    } else if (c == '_' || c == '*') {
      // "_x" leaves the width of x blank (one blank in text); "*x" fills the column with x,
      // which text has no width for.
      if (i + 1 >= code.size()) return std::nullopt;
      if (c == '_') AddLiteral(section, " ");
      i += 1 + CharLength(code, i + 1);
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      if (!ReadBracket(code.substr(i + 1, close - i - 1), section)) return std::nullopt;
      i = close + 1;
    } else if (c == '0' || c == '#' || c == '?') {
      section.tokens.push_back({TokenKind::Digit, std::string(1, c)});
      ++i;
    } else if (c == '.') {
      section.tokens.push_back({TokenKind::DecimalPoint, "."});
      ++i;
    } else if (c == ',') {
      section.tokens.push_back({TokenKind::Comma, ","});
      ++i;
    } else if (c == '%') {
      section.tokens.push_back({TokenKind::Percent, "%"});
      ++i;
    } else if (c == '/') {
      section.tokens.push_back({TokenKind::FractionSlash, "/"});
      ++i;
    } else if (c == '@') {
      section.tokens.push_back({TokenKind::TextValue, "@"});
      ++i;
    } else if (StartsWithNoCase(code, i, "GENERAL")) {
      section.tokens.push_back({TokenKind::General, "General"});
      i += 7;
    } else if (StartsWithNoCase(code, i, "AM/PM")) {
      section.tokens.push_back({TokenKind::DatePart, "AM/PM"});
      i += 5;
    } else if (StartsWithNoCase(code, i, "A/P")) {
      section.tokens.push_back({TokenKind::DatePart, "A/P"});
      i += 3;
    } else if (upper == 'E' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-') &&
               section.HasDigits()) {
      // The letter keeps the case written: "0.0e+00" shows "1.0e+00".
      section.tokens.push_back({TokenKind::Exponent, std::string(code.substr(i, 2))});
      i += 2;
    } else if (IsDateLetter(upper)) {
      std::size_t end = i;
      while (end < code.size() && Upper(code[end]) == upper) ++end;
      section.tokens.push_back({TokenKind::DatePart, std::string(end - i, upper)});
      i = end;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      return std::nullopt;  // a keyword of the office's own (quarters, weeks, currency names...)
    } else {
      const std::size_t length = CharLength(code, i);
      AddLiteral(format.sections.back(), code.substr(i, length));
      i += length;
    }
  }
  return format;
}

}  // namespace tavlon::numfmt
