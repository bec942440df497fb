#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::spreadsheet {

// A cell whose source reads it wrongly, and the content the file really holds.
struct CellCorrection {
  std::int32_t row = 0;  // 0-based
  std::int32_t column = 0;
  CellContent content;
};

// The cells of `inner`, except that each corrected cell reads as its correction (a later
// correction of the same cell wins) until it is written; the content area holds the
// corrected cells too. Everything else passes to `inner` unchanged.
std::unique_ptr<SheetStore> MakeCorrectedSheet(std::unique_ptr<SheetStore> inner,
                                               const std::vector<CellCorrection>& corrections);

}  // namespace tavlon::spreadsheet
