#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace tavlon::xlsx {

// What one workbook has taken of the reader's limits on cells and on text (ReaderLimits.h),
// all its sheets together. Each reader counts what it holds before it holds it, so that a
// workbook past a limit is refused before the memory is taken.
class ReadBudget {
 public:
  // `cellsWhat` names the cells counted in a refusal ("cells with values").
  explicit ReadBudget(std::string cellsWhat) : cellsWhat_(std::move(cellsWhat)) {}

  // Counts `count` more cells held. Throws OfficeNeeded naming the limit when the workbook's
  // cells would pass it.
  void TakeCells(std::int64_t count);

  // Counts `bytes` more bytes of text held. Throws OfficeNeeded naming the limit when the
  // workbook's texts would pass it.
  void TakeTextBytes(std::int64_t bytes);

  // Throws as TakeTextBytes would for `pending` more bytes, counting none: for a text still
  // being gathered.
  void CheckTextBytes(std::int64_t pending) const;

 private:
  std::string cellsWhat_;
  std::int64_t cells_ = 0;
  std::int64_t textBytes_ = 0;
};

}  // namespace tavlon::xlsx
