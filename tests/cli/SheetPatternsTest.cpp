/*
 * Checks sheet selection by direct calls, with no workbook or process started. Name patterns go
 * through a SheetPatterns object, positions through SheetAtPosition, and pattern text through
 * SheetPatternProblem, whose result is true for refused text. The first two tests run tables of
 * cases that share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/SheetPatterns.h"

namespace tavlon::cli {
namespace {

struct MatchCase {
  std::vector<std::string> patterns;
  const char* sheet;
  bool chosen;
};

// Whole names, case-sensitive, one character per "?" however many bytes it takes.
TEST(SheetPatterns, AWildcardMatchesWholeNamesByCharacter) {
  // "\\*" reaches the matcher as \*, so it matches a literal star and not "x". With several
  // patterns, one match is enough.
  static const MatchCase kCases[] = {
      {{"売?"}, "売上", true},
      {{"売?"}, "売上2", false},
      {{"売*"}, "売上2", true},
      {{"Data"}, "data", false},
      {{"Data"}, "Data ", false},
      {{"[!N]*"}, "Notes", false},
      {{"[!N]*"}, "在庫", true},
      {{"[a-c]?"}, "b1", true},
      {{"\\*"}, "*", true},
      {{"\\*"}, "x", false},
      {{"a/b"}, "a/b", true},
      {{"Notes", "売*"}, "売上", true},
      {{"Notes", "売*"}, "Sheet1", false},
      {{"*"}, "", true},
  };
  for (const MatchCase& c : kCases) {
    // The failure message reads patterns.front(), so every row needs at least one pattern.
    EXPECT_EQ(SheetPatterns(c.patterns).Chooses(c.sheet), c.chosen)
        << c.patterns.front() << " against " << c.sheet;
  }
}

// Positions from the first sheet up and from the last down; past either end, none.
TEST(SheetPatterns, APositionCountsFromEitherEnd) {
  struct Case {
    std::vector<std::int32_t> positions;
    std::int32_t count;
    std::vector<std::int32_t> chosen;  // the sheets at those positions, in sheet order
  };
  // Of 3 sheets, -3 is sheet 1 (3 - 3 + 1), so {1, -3} chooses it once. The int32 extremes must
  // choose nothing.
  static const Case kCases[] = {
      {{1}, 3, {1}},  {{-1}, 3, {3}},    {{2, -1}, 3, {2, 3}},
      {{-3}, 3, {1}}, {{1, -3}, 3, {1}}, {{4}, 3, {}},
      {{-4}, 3, {}},  {{1}, 0, {}},      {{-2147483647 - 1, 2147483647}, 2, {}},
      {{}, 3, {}},
  };
  for (const Case& c : kCases) {
    std::vector<std::int32_t> chosen;
    for (std::int32_t index = 1; index <= c.count; ++index) {
      if (SheetAtPosition(c.positions, index, c.count)) chosen.push_back(index);
    }
    std::string positions;
    for (std::int32_t p : c.positions) positions += std::to_string(p) + " ";
    EXPECT_EQ(chosen, c.chosen) << "positions " << positions << "of " << c.count << " sheets";
  }
}

TEST(SheetPatterns, OnlyEmptyAndBrokenTextAreRefused) {
  EXPECT_TRUE(SheetPatternProblem(""));
  // 0xE5 opens a three-byte UTF-8 character, and only two bytes are here.
  EXPECT_TRUE(SheetPatternProblem("\xe5\xa3"));
  // An unclosed bracket and a trailing backslash are accepted too.
  for (const char* fine : {"*", "[", "a\\", "$(rm -rf x)", "../x", "-"}) {
    EXPECT_FALSE(SheetPatternProblem(fine)) << fine;
  }
}

}  // namespace
}  // namespace tavlon::cli
