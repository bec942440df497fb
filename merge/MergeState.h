#pragma once

#include <cstdint>

#include "merge/automation/Variant.h"

namespace tavlon::merge {

// The state that the window and the merge run share. The window owns it.
struct MergeState {
  // 0 go on, 1 stop; set to 1 by Abort and never set back.
  std::uint8_t StopRequested = 0;
  // The spreadsheet application, the source workbook being read and the output workbook.
  // Assigning releases the object held before.
  automation::Variant ExcelApp;
  automation::Variant SrcBook;
  automation::Variant OutBook;
  // Rows to ignore at the head and the tail of every sheet; any 32-bit value.
  std::int32_t SkipFirst = 0;
  std::int32_t SkipLast = 0;
};

}  // namespace tavlon::merge
