#include "merge/RowArithmetic.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace tavlon::merge {
namespace {

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

bool Fits32(std::int64_t value) { return value >= kMin32 && value <= kMax32; }

}  // namespace

std::optional<RowSpan> SheetRows(std::int32_t skipFirst, std::int32_t skipLast,
                                 std::int32_t lastRow) {
  // 64-bit throughout: with any 32-bit skip counts the bounds are exact here, and a bound
  // that does not fit 32 bits passes the sheet over instead of wrapping around.
  std::int64_t firstRow = std::int64_t{skipFirst} + 1;
  const std::int64_t endRow = std::int64_t{lastRow} - skipLast;
  if (!Fits32(firstRow) || !Fits32(endRow)) return std::nullopt;
  firstRow = std::max<std::int64_t>(firstRow, 1);
  if (endRow < firstRow) return std::nullopt;
  const std::int64_t rowsToCopy = endRow - firstRow + 1;
  if (!Fits32(rowsToCopy)) return std::nullopt;
  return RowSpan{static_cast<std::int32_t>(firstRow), static_cast<std::int32_t>(endRow),
                 static_cast<std::int32_t>(rowsToCopy)};
}

std::int32_t RowOrColumnNumber(std::int64_t value) {
  if (!Fits32(value)) {
    throw std::overflow_error("Row or column number " + std::to_string(value) +
                              " is past the 32-bit range");
  }
  return static_cast<std::int32_t>(value);
}

int ProgressPosition(std::int32_t n, std::int32_t d) {
  if (d <= 0) return 0;
  // Integer division truncates toward zero, as the bars require (1 of 3 is 33, not 34).
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{n} * 100 / d, 0, 100));
}

}  // namespace tavlon::merge
