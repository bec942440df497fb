#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The sheets that --sheet chooses: a sheet is merged when its name matches one of the
// patterns. A pattern is a shell-style wildcard and nothing else ("*" any text, "?" one
// character, "[...]" one of a set, "\" takes the next character as it is), matched against
// the whole name, case-sensitively, character by character in UTF-8 whatever the user's
// locale (so that "売?" matches "売上"). A pattern is never run, opened or read as a path.
namespace tavlon::cli {

// Whether the sheet numbered `index` (from 1) of a workbook of `count` sheets stands at one
// of `positions` (--sheet-index): a position from 1 up counts from the first sheet, one from
// -1 down from the last; a position past either end chooses no sheet.
bool SheetAtPosition(const std::vector<std::int32_t>& positions, std::int32_t index,
                     std::int32_t count);

// Why `pattern` cannot choose a sheet, for a usage error; nothing when it can. Empty text
// and text that is not valid UTF-8 (no sheet name matches either) are refused.
std::optional<std::string> SheetPatternProblem(const std::string& pattern);

class SheetPatterns {
 public:
  // REQUIRES: no pattern has a problem (SheetPatternProblem).
  explicit SheetPatterns(std::vector<std::string> patterns);

  // Whether `sheetName` matches at least one of the patterns.
  bool Chooses(const std::string& sheetName) const;

 private:
  std::vector<std::string> patterns_;
};

}  // namespace tavlon::cli
