#include "merge/automation/AsciiCase.h"

#include <algorithm>

namespace tavlon::automation {
namespace {

// Not std::tolower: that asks the locale, and a single-byte locale (ISO-8859-1, say) folds
// bytes from 0xC0 up, so that bytes of two different UTF-8 letters could compare equal.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string AsciiLower(std::string_view text) {
  std::string lowered(text.size(), '\0');
  std::ranges::transform(text, lowered.begin(), Lower);
  return lowered;
}

}  // namespace tavlon::automation
