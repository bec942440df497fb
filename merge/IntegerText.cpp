/*
 * Turns text into a 32-bit integer: ParseIntegerText drops leading spaces and lets the prefix
 * choose the hexadecimal or the decimal parser. A bad text travels up as an empty optional, which
 * only StrToInt turns into an exception.
 */
#include "merge/IntegerText.h"

#include <stdexcept>
#include <string>

namespace tavlon::merge {
namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHexadecimalDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so value is at most FFFFFFFF before the next multiplication and 64
    // bits hold the product, however long the text.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  // The digits are a 32-bit pattern: from 80000000 up they give negative numbers.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The negative range reaches one further: "-2147483648" passes, "2147483648" fails at its last
  // digit.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (!IsDecimalDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  // Negated in 64 bits, since 2147483648 does not fit a positive 32-bit integer.
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);

  // A non-space character remains here, so front() has one to read.
  if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
    return ParseHexadecimalDigits(text.substr(1));
  }
  // ParseDecimal would reject the x, so this comes first; "0x1F" gives 1 * 16 + 15 = 31.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHexadecimalDigits(text.substr(2));
  }
  return ParseDecimal(text);
}

std::int32_t StrToInt(std::string_view text) {
  const std::optional<std::int32_t> value = ParseIntegerText(text);
  if (!value) {
    throw std::invalid_argument("「" + std::string(text) + "」は有効な整数値ではありません");
  }
  return *value;
}

}  // namespace tavlon::merge
