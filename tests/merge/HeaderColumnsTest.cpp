// Columns matched by header: which blanks a header loses, what a header cell's value names,
// and where each sheet's columns go among the output columns met so far.
#include "merge/HeaderColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlon::merge {
namespace {

TEST(HeaderColumns, BlanksAreCutAtBothEndsOnly) {
  const struct {
    std::string text;
    std::string trimmed;
  } kCases[] = {
      {"売上", "売上"},
      {" \t売上\u3000 ", "売上"},
      {"\u3000\u3000", ""},
      {"売 上", "売 上"},            // blanks inside stay
      {"\u00a0売上", "\u00a0売上"},  // a no-break space is no blank here
      {"売上\n", "売上\n"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TrimHeaderBlanks(c.text), c.trimmed) << c.text;
  }
}

TEST(HeaderColumns, AHeaderCellNamesItsValuesText) {
  const struct {
    automation::Variant value;
    std::string text;
  } kCases[] = {
      {automation::Variant(), ""},
      {automation::Variant(" 金額\u3000"), "金額"},
      {automation::Variant(2024.0), "2024"},
      {automation::Variant(0.5), "0.5"},
      {automation::Variant(std::int32_t{7}), "7"},
      {automation::Variant(true), "True"},
      {automation::Variant(automation::ErrorCode{static_cast<std::int32_t>(0x800A07FA)}), "#N/A"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(HeaderText(c.value), c.text) << automation::Describe(c.value);
  }
}

struct PlacingCase {
  const char* name;
  std::vector<std::vector<std::string>> sheets;   // header texts of each sheet, in order
  std::vector<std::vector<std::int32_t>> placed;  // the output column of each header
  std::vector<std::string> columns;               // the output columns' texts at the end
};

const PlacingCase kPlacingCases[] = {
    {"the same headers in other orders, one sheet with one more",
     {{"a", "b", "c"}, {"c", "a", "b"}, {"b", "d", "a", "c"}},
     {{0, 1, 2}, {2, 0, 1}, {1, 3, 0, 2}},
     {"a", "b", "c", "d"}},
    {"empty headers keep their rank among the empty-headed columns",
     {{"a", "", "b", ""}, {"", "b", "", "", "a"}},
     {{0, 1, 2, 3}, {1, 2, 3, 4, 0}},
     {"a", "", "b", "", ""}},
    {"a repeated header: the k-th goes under the k-th column of its text",
     {{"x", "y", "x"}, {"x", "x", "x", "y"}, {"y", "x"}},
     {{0, 1, 2}, {0, 2, 3, 1}, {1, 0}},
     {"x", "y", "x", "x"}},
    {"no header at all", {{}, {"a"}}, {{}, {0}}, {"a"}},
};

TEST(HeaderColumns, EachSheetsColumnsGoUnderTheirOwnHeaders) {
  for (const PlacingCase& c : kPlacingCases) {
    SCOPED_TRACE(c.name);
    HeaderColumns columns;
    for (std::size_t i = 0; i < c.sheets.size(); ++i) {
      EXPECT_EQ(columns.Place(c.sheets[i]), c.placed[i]) << "sheet " << i + 1;
    }
    std::vector<std::string> texts;
    for (std::int32_t k = 0; k < columns.Count(); ++k) texts.push_back(columns.Text(k));
    EXPECT_EQ(texts, c.columns);
  }
}

TEST(HeaderColumns, ColumnsTakenBackAreMadeAgainForTheNextSheet) {
  HeaderColumns columns;
  columns.Place({"a", "b"});
  columns.Place({"b", "c", "b", "a"});  // adds c and a second b
  columns.KeepFirst(2);
  EXPECT_EQ(columns.Count(), 2);
  EXPECT_EQ(columns.Place({"b", "b", "c"}), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(columns.Text(2), "b");
  EXPECT_EQ(columns.Text(3), "c");
}

}  // namespace
}  // namespace tavlon::merge
