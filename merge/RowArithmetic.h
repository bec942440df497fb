#pragma once

#include <cstdint>
#include <optional>

// The arithmetic of the sheet copy: which source rows are copied, and the progress
// bars' positions.
namespace tavlon::merge {

struct RowSpan {
  std::int32_t FirstRow = 1;    // first source row copied, at least 1
  std::int32_t EndRow = 0;      // last source row copied
  std::int32_t RowsToCopy = 0;  // EndRow - FirstRow + 1, at least 1
};

// The rows of a sheet whose used range ends at `lastRow` that are left once `skipFirst`
// rows are skipped at the head and `skipLast` at the tail: rows skipFirst + 1 to
// lastRow - skipLast. A negative skipFirst starts the copy at row 1, since there is no
// row above it. Nothing (the sheet is passed over) when no row is left, or when a bound
// would leave the signed 32-bit range.
std::optional<RowSpan> SheetRows(std::int32_t skipFirst, std::int32_t skipLast,
                                 std::int32_t lastRow);

// `value` as a 32-bit row or column number.
// Throws std::overflow_error when it does not fit, which no real sheet comes near.
std::int32_t RowOrColumnNumber(std::int64_t value);

// n * 100 / d truncated toward zero, kept within 0..100; 0 when d is not positive.
int ProgressPosition(std::int32_t n, std::int32_t d);

}  // namespace tavlon::merge
