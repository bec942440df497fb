#pragma once

#include <string>
#include <string_view>

// Case folding for names that are ASCII by definition: automation member and server names,
// file extensions, option values. Only 'A'..'Z' fold to 'a'..'z'; every other byte, those
// of UTF-8 sequences (0x80 and up) included, stands for itself. The locale is never asked.
namespace tavlon::automation {

// Whether `a` and `b` have the same length and the same bytes once ASCII letters are folded.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// `text` with 'A'..'Z' replaced by 'a'..'z' and every other byte kept.
std::string AsciiLower(std::string_view text);

}  // namespace tavlon::automation
