#include <gtest/gtest.h>

#include <optional>

#include "cli/IntegerText.h"

namespace tavlon::cli {
namespace {

struct IntegerTextCase {
  const char* text;
  std::optional<std::int32_t> expected;  // nothing: invalid
};

TEST(IntegerText, ReadsDecimalAndHexadecimalAsTheSkipFieldsDo) {
  static const IntegerTextCase kCases[] = {
      {"12", 12},
      {"+5", 5},
      {"-3", -3},
      {"007", 7},
      {" 7", 7},
      {"   -7", -7},
      {"0", 0},
      {"$10", 16},
      {"0x10", 16},
      {"0X1f", 31},
      {"x10", 16},
      {"X10", 16},
      {"$0010", 16},
      {"$000000000001", 1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"00000000002147483647", 2147483647},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"$7fffffff", 2147483647},
  };
  for (const IntegerTextCase& c : kCases) {
    EXPECT_EQ(ParseIntegerText(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST(IntegerText, RefusesEveryOtherText) {
  static const char* const kInvalid[] = {
      "",
      " ",
      "7 ",
      "\t7",
      "\xE3\x80\x80"
      "7",  // full-width blank
      "1e3",
      "1.0",
      "1,000",
      "+",
      "-",
      "- 3",
      "+-3",
      "--3",
      "$",
      "0x",
      "x",
      "-$10",
      "+0x10",
      "$-1",
      "$ 10",
      "$10 ",
      "$G",
      "0x1g",
      "2147483648",
      "-2147483649",
      "99999999999999999999",
      "$100000000",
      "\xEF\xBC\x95",  // full-width 5
      "abc",
      "0b101",
      "7a",
  };
  for (const char* text : kInvalid) {
    EXPECT_EQ(ParseIntegerText(text), std::nullopt) << "text \"" << text << "\"";
  }
}

}  // namespace
}  // namespace tavlon::cli
