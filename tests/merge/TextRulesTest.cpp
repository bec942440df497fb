// The rules that turn texts into what the run takes: a skip count's text into a number, a
// file's path into a file list row. Both the window and the command line apply them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "merge/FileRowRule.h"
#include "merge/IntegerText.h"

namespace tavlon::merge {
namespace {

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> expected;  // nothing: invalid
};

TEST(ParseIntegerText, TakesDecimalAndHexadecimalFormsAndRefusesEveryOther) {
  static const IntegerCase kCases[] = {
      {"12", 12},
      {"+5", 5},
      {"-3", -3},
      {"007", 7},
      {"0", 0},
      {"-0", 0},
      {" 7", 7},
      {"   -7", -7},
      {"7 ", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\t7", std::nullopt},
      {"\xE3\x80\x80"
       "7",
       std::nullopt},  // a full-width blank before it
      {"1e3", std::nullopt},
      {"1.0", std::nullopt},
      {"1,000", std::nullopt},
      {"$10", 16},
      {"0x10", 16},
      {"0X10", 16},
      {"x10", 16},
      {"X10", 16},
      {"$0010", 16},
      {"$ff", 255},
      {"$aBcD", 0xABCD},
      {" $10", 16},
      {"-$10", std::nullopt},
      {"+0x10", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"x", std::nullopt},
      {"$ 10", std::nullopt},
      {"$10 ", std::nullopt},
      {"$1G", std::nullopt},
      {"0x0x1", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"- 3", std::nullopt},
      {"+-3", std::nullopt},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN},
      {"-2147483649", std::nullopt},
      {"0000000000002147483647", 2147483647},
      {"99999999999999999999", std::nullopt},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$7FFFFFFF", 2147483647},
      {"$000000000FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"\xEF\xBC\x95", std::nullopt},  // a full-width 5
      {"$-1", std::nullopt},
      {"0b101", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const IntegerCase& c : kCases) {
    EXPECT_EQ(ParseIntegerText(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

TEST(StrToInt, RaisesForAnInvalidTextAndConvertsAValidOne) {
  EXPECT_EQ(StrToInt(" $10"), 16);
  EXPECT_THROW(StrToInt("7 "), std::invalid_argument);
}

struct RowCase {
  const char* path;
  const char* name;
  const char* folder;
};

TEST(SplitFilePath, SplitsAtTheLastSlashKeepingTheRootAndDoubledSlashes) {
  static const RowCase kCases[] = {
      {"/home/u/a.xls", "a.xls", "/home/u"},
      {"/a.xls", "a.xls", "/"},
      {"sub/a.xls", "a.xls", "sub"},
      {"a.xls", "a.xls", ""},
      {"/home/u/", "", "/home/u"},
      {"/", "", "/"},
      {"", "", ""},
      {"//a.xls", "a.xls", "//"},
      {"/home//a.xls", "a.xls", "/home//"},
      {"/home/u/データ/表.xls", "表.xls", "/home/u/データ"},
      {"/home/u/データ1/a.xls", "a.xls", "/home/u/データ1"},
      {"/ソフト/表.xls", "表.xls", "/ソフト"},
      {"/My Files/a b.xls", "a b.xls", "/My Files"},
      {"C:\\Data\\a.xls", "C:\\Data\\a.xls", ""},  // a backslash is no separator here
  };
  for (const RowCase& c : kCases) {
    const FileRow row = SplitFilePath(c.path);
    EXPECT_EQ(row.Name, c.name) << "path: \"" << c.path << "\"";
    EXPECT_EQ(row.Folder, c.folder) << "path: \"" << c.path << "\"";
  }
}

}  // namespace
}  // namespace tavlon::merge
