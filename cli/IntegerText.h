#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlon::cli {

// Reads a skip count the way the window's skip fields do. Leading spaces (U+0020 only) are
// skipped; then the whole rest must be either a decimal number with an optional sign, in
// the signed 32-bit range, or a hexadecimal number after "$", "x", "X", "0x" or "0X"
// (no sign) of at most FFFFFFFF, taken as a 32-bit pattern ("$FFFFFFFF" is -1).
// Returns nothing for every other text: empty, trailing characters, decimal points,
// digit grouping, full-width digits, a sign before a hexadecimal prefix, out of range.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

}  // namespace tavlon::cli
