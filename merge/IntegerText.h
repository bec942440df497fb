#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlon::merge {

// The number that a skip-row field's text stands for. The whole text counts:
//   - leading blanks are skipped (the space character only, not tabs or U+3000);
//   - then either a decimal number, an optional + or - directly followed by digits 0-9,
//     within -2147483648..2147483647 (leading zeros allowed),
//   - or one of the prefixes $, x, X, 0x, 0X, with no sign, directly followed by
//     hexadecimal digits worth at most FFFFFFFF, taken as a 32-bit pattern (FFFFFFFF is -1);
//   - and nothing after the last digit.
// Returns nothing for every other text: empty, blanks only, a sign or prefix without digits,
// a trailing blank, a decimal point, an exponent, grouping, full-width digits, a signed
// hexadecimal number, a value out of range.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// The same conversion for callers that treat a bad text as an error: throws
// std::invalid_argument, naming the text, where ParseIntegerText returns nothing.
std::int32_t StrToInt(std::string_view text);

}  // namespace tavlon::merge
