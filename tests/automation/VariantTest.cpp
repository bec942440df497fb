/*
 * Pins down how a Variant turns into an integer or a text and when two Variants are equal.
 * Conversions cross kinds freely where a value has a meaning in the other kind, whereas comparison
 * does not cross them at all in the cases here.
 */
#include <gtest/gtest.h>

#include "merge/automation/OleErrors.h"
#include "merge/automation/Variant.h"

namespace tavlon::automation {
namespace {

struct IntegerCase {
  Variant value;
  std::int32_t expected;
};

TEST(Variant, ToIntegerRoundsHalfToEvenAndReadsNumberTexts) {
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Currency counts ten-thousandths,
  // so 25000 is 2.5 and also gives 2. The range applies to the rounded value, which is why
  // 2147483647.4 still fits.
  const IntegerCase cases[] = {
      {Variant(), 0},
      {Variant(true), -1},
      {Variant(12), 12},
      {Variant(2.5), 2},
      {Variant(3.5), 4},
      {Variant(-2.5), -2},
      {Variant("  17"), 17},
      {Variant("+4.5"), 4},
      {Variant(Currency{25000}), 2},
      {Variant(Date{3.75}), 4},
      {Variant(2147483647.4), 2147483647},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(c.value.ToInteger(), c.expected) << Describe(c.value);
  }
}

TEST(Variant, ToIntegerRefusesValuesWithoutANumberMeaning) {
  // An empty text is a mismatch although an empty Variant reads as 0. 2147483648.0 is one past the
  // largest 32-bit integer, so it overflows.
  const std::pair<Variant, HResult> cases[] = {
      {Variant("12a"), hresult::kTypeMismatch},
      {Variant(""), hresult::kTypeMismatch},
      {Variant(Null{}), hresult::kTypeMismatch},
      {Variant(ErrorCode{hresult::Make(0x800A07D7)}), hresult::kTypeMismatch},
      {Variant(2147483648.0), hresult::kOverflow},
      {Variant(-1e300), hresult::kOverflow},
  };
  for (const auto& [value, code] : cases) {
    try {
      value.ToInteger();
      ADD_FAILURE() << Describe(value) << ": no exception";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), code) << Describe(value);
    }
  }
}

struct TextCase {
  Variant value;
  const char* expected;
};

TEST(Variant, ToTextWordsEveryKindThatHasAText) {
  // Currency drops trailing zeros, so 50000 is "5". Dates count days with day 1 as 1899/12/31, and
  // the time appears only when there is a fraction: 45292.5 adds 12:00:00.
  const TextCase cases[] = {
      {Variant(), ""},
      {Variant("シート1"), "シート1"},
      {Variant(false), "False"},
      {Variant(-7), "-7"},
      {Variant(0.1), "0.1"},
      {Variant(1e20), "1e+20"},
      {Variant(Currency{-12345}), "-1.2345"},
      {Variant(Currency{50000}), "5"},
      {Variant(Date{45292}), "2024/01/01"},
      {Variant(Date{45292.5}), "2024/01/01 12:00:00"},
      {Variant(Date{1}), "1899/12/31"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.value.ToText(), c.expected) << Describe(c.value);
}

TEST(Variant, KeepsKindsApartInComparison) {
  // Unequal even though ToText gives "" for both, so equal texts do not imply equal Variants.
  EXPECT_NE(Variant(), Variant(""));
  EXPECT_NE(Variant(1), Variant(1.0));
  EXPECT_NE(Variant(45000.0), Variant(Date{45000}));
  EXPECT_NE(Variant(Null{}), Variant());
  EXPECT_EQ(Variant("00123"), Variant(std::string("00123")));
  // Text that looks like a number stays a String, which preserves its leading zeros.
  EXPECT_EQ(Variant("00123").Kind(), VariantKind::String);
}

}  // namespace
}  // namespace tavlon::automation
