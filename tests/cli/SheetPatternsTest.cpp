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
    EXPECT_EQ(SheetPatterns(c.patterns).Chooses(c.sheet), c.chosen)
        << c.patterns.front() << " against " << c.sheet;
  }
}

TEST(SheetPatterns, OnlyEmptyAndBrokenTextAreRefused) {
  EXPECT_TRUE(SheetPatternProblem(""));
  EXPECT_TRUE(SheetPatternProblem("\xe5\xa3"));
  for (const char* fine : {"*", "[", "a\\", "$(rm -rf x)", "../x", "-"}) {
    EXPECT_FALSE(SheetPatternProblem(fine)) << fine;
  }
}

}  // namespace
}  // namespace tavlon::cli
