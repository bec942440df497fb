#include "cli/SheetPatterns.h"

#include <fnmatch.h>
#include <locale.h>

#include <algorithm>
#include <stdexcept>

#include "merge/automation/Utf8Text.h"

namespace tavlon::cli {
namespace {

// The UTF-8 character classification that fnmatch reads its characters by, set for the
// calling thread only while it matches; the process's own locale stays as it is.
class Utf8Matching {
 public:
  Utf8Matching() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
    if (locale_ == locale_t{}) throw std::runtime_error("the locale C.UTF-8 is not available");
    previous_ = uselocale(locale_);
  }
  ~Utf8Matching() {
    uselocale(previous_);
    freelocale(locale_);
  }
  Utf8Matching(const Utf8Matching&) = delete;
  Utf8Matching& operator=(const Utf8Matching&) = delete;

 private:
  locale_t locale_;
  locale_t previous_{};
};

}  // namespace

bool SheetAtPosition(const std::vector<std::int32_t>& positions, std::int32_t index,
                     std::int32_t count) {
  return std::ranges::any_of(positions, [index, count](std::int32_t position) {
    // 64 bits: -2147483648 counts from the end without overflow.
    return position > 0 ? position == index : std::int64_t{count} + position + 1 == index;
  });
}

std::optional<std::string> SheetPatternProblem(const std::string& pattern) {
  if (pattern.empty()) return "a pattern cannot be empty";
  if (!automation::IsValidUtf8(pattern)) {
    return "the pattern \"" + automation::ReadableUtf8(pattern) + "\" is not valid UTF-8 text";
  }
  return std::nullopt;
}

SheetPatterns::SheetPatterns(std::vector<std::string> patterns) : patterns_(std::move(patterns)) {}

bool SheetPatterns::Chooses(const std::string& sheetName) const {
  const Utf8Matching utf8;
  return std::ranges::any_of(patterns_, [&sheetName](const std::string& pattern) {
    return fnmatch(pattern.c_str(), sheetName.c_str(), 0) == 0;
  });
}

}  // namespace tavlon::cli
