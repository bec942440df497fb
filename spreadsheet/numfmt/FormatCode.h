#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon::numfmt {

// One piece of a section of a number format code, in the order written.
enum class TokenKind {
  Literal,        // text shown as written: "...", \x, _x (a blank), $, -, (, a space...
  Digit,          // a digit placeholder: text is "0", "#" or "?"
  DecimalPoint,   // "."
  Comma,          // "," (grouping between digits, scaling by 1000 after them)
  Percent,        // "%"
  Exponent,       // "E+", "E-", "e+" or "e-", as written
  FractionSlash,  // "/" between digit placeholders
  General,        // the general format keyword
  TextValue,      // "@": the cell's text
  DatePart,       // a date or time keyword, upper-cased: "YYYY", "MM", "[H]", "AM/PM", "GGG"...
};

struct Token {
  TokenKind kind = TokenKind::Literal;
  std::string text;
};

// A section's condition, as "[>=100]" writes it.
struct Condition {
  enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };
  Op op = Op::Less;
  double limit = 0;
  bool Holds(double value) const;
};

struct Section {
  std::vector<Token> tokens;
  std::optional<Condition> condition;
  bool japanese = false;  // [$-411]: Japanese eras, weekday names and AM/PM words
  bool HasDatePart() const;
  bool HasDigits() const;
  bool HasText() const;  // an "@"
  // For each token, whether it is an "M" or "MM" that stands for minutes: one that follows
  // an hour or comes before a second, other date parts aside.
  std::vector<bool> MinuteTokens() const;
  // Whether the section shows a part of a calendar date (year, month, day, weekday, era),
  // and whether it shows a time (hours, minutes, seconds, AM/PM).
  bool ShowsDate() const;
  bool ShowsTime() const;
};

// Whether a date part ("HH", "[H]", "SS", "[SS]") is an hour or a second.
bool IsHourPart(const std::string& part);
bool IsSecondPart(const std::string& part);

// A format code split into its sections (at most four).
struct FormatCode {
  std::vector<Section> sections;
};

// Reads a code in the office's syntax (keywords in any case: "General", "YYYY-MM-DD",
// "[RED]0.00;[BLUE]-0.00"). Colours are dropped; a currency such as "[$€-2]" becomes its
// symbol. Returns nullopt for a code, or a part of one, that the renderer does not know
// (locales other than English-US and Japanese, calendars, native numerals, fill
// characters aside, week and quarter keywords...): such codes are left to the office.
std::optional<FormatCode> ParseFormatCode(std::string_view code);

}  // namespace tavlon::numfmt
