#pragma once

#include <cstddef>
#include <functional>

#include "spreadsheet/xls/BiffRecords.h"

namespace tavlon::xls {

// Hands `take` each record of the worksheet whose substream starts at `bofOffset` in
// `stream`, in stream order, up to the sheet's EOF: the sheet's own records only, those of
// charts embedded in it (their own BOF..EOF inside the sheet's) left out. False when there is
// no worksheet BOF at `bofOffset`, no whole record can be read before the sheet's EOF, or
// `take` returns false (a record it cannot read).
bool ForEachSheetRecord(Bytes stream, std::size_t bofOffset, BiffVersion version,
                        const std::function<bool(const Record&)>& take);

}  // namespace tavlon::xls
