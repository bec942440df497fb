/*
 * Checks the row arithmetic at its edges: which rows of a sheet are copied once its head and tail
 * are skipped, where the progress bar stands, and when a row or column number is too large. Many
 * cases sit at the limits of 32-bit integers, where a plain sum or product would overflow.
 */
#include "merge/RowArithmetic.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace tavlon::merge {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// When copies is false no span is expected, and the three row numbers after it are not compared.
struct SpanCase {
  const char* name;
  std::int32_t skipFirst, skipLast, lastRow;
  bool copies;
  std::int32_t firstRow, endRow, rowsToCopy;
};

// The first row is skipFirst + 1, with a negative head counted as 0, and the end row is lastRow -
// skipLast, itself copied. Skips of 2 and 2 on 5 rows give rows 3 to 3, one row; a tail of -2 on 3
// rows ends at row 5.
const SpanCase kSpanCases[] = {
    {"no skips", 0, 0, 5, true, 1, 5, 5},
    {"head of two of seven rows", 2, 0, 7, true, 3, 7, 5},
    {"head and tail leave one row", 2, 2, 5, true, 3, 3, 1},
    {"head and tail cover the sheet", 3, 2, 5, false, 0, 0, 0},
    {"head alone covers the sheet", 5, 0, 5, false, 0, 0, 0},
    {"negative tail copies rows past the used range", 0, -2, 3, true, 1, 5, 5},
    {"negative head starts at row 1", -3, 0, 4, true, 1, 4, 4},
    {"head of -1 starts at row 1", -1, 1, 4, true, 1, 3, 3},
    {"most negative head starts at row 1", kMin, 0, 4, true, 1, 4, 4},
    {"head past the 32-bit range", kMax, 0, 5, false, 0, 0, 0},
    {"tail moving the end past the 32-bit range", 0, kMin, 5, false, 0, 0, 0},
    {"tail moving the end to the last 32-bit row", 0, -(kMax - 5), 5, true, 1, kMax, kMax},
    {"most negative head with the end at the last 32-bit row", kMin, -(kMax - 5), 5, true, 1, kMax,
     kMax},
    {"huge tail", 0, kMax, 5, false, 0, 0, 0},
};

TEST(SheetRows, KeepsTheRowsBetweenTheSkippedHeadAndTail) {
  for (const SpanCase& c : kSpanCases) {
    SCOPED_TRACE(::testing::Message() << c.name << ": SheetRows(" << c.skipFirst << ", "
                                      << c.skipLast << ", " << c.lastRow << ")");
    const std::optional<RowSpan> span = SheetRows(c.skipFirst, c.skipLast, c.lastRow);
    ASSERT_EQ(span.has_value(), c.copies);
    if (!span) continue;
    EXPECT_EQ(span->FirstRow, c.firstRow);
    EXPECT_EQ(span->EndRow, c.endRow);
    EXPECT_EQ(span->RowsToCopy, c.rowsToCopy);
  }
}

TEST(ProgressPosition, TruncatesTowardZeroAndStaysOnTheBar) {
  struct Case {
    std::int32_t n, d;
    int position;
  };
  // The position is 100 * n / d, cut to whole numbers and held within 0 to 100: 199 of 200 is 99.5
  // and gives 99, 4 of 3 gives 100. A total of 0 gives 0.
  const Case cases[] = {{1, 3, 33}, {2, 3, 66},     {3, 3, 100},       {1, 5, 20},
                        {0, 5, 0},  {199, 200, 99}, {kMax, kMax, 100}, {1, kMax, 0},
                        {1, 0, 0},  {4, 3, 100},    {-1, 3, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressPosition(c.n, c.d), c.position) << c.n << " of " << c.d;
  }
}

TEST(RowOrColumnNumber, RefusesNumbersPastThe32BitRange) {
  EXPECT_EQ(RowOrColumnNumber(kMax), kMax);
  // Widened to 64 bits before the 1 is added, since the sum would overflow in 32.
  EXPECT_THROW(RowOrColumnNumber(std::int64_t{kMax} + 1), std::overflow_error);
}

}  // namespace
}  // namespace tavlon::merge
