#pragma once

#include <memory>
#include <optional>

#include "spreadsheet/cache/BulkCells.h"
#include "spreadsheet/model/SheetStore.h"

namespace tavlon::spreadsheet {

// A sheet's cells kept in memory: read in bulk from `source` on first use (the rectangle
// from A1 to the end of the content, values and formats, and the format groups of the
// rest), answered from the copy, and written back in bulk by Flush, grouped into
// rectangles. `contentArea` is what the source reports as its content's extent.
//
// Holds every cell from A1 to the end of the content: the caller chooses another store for
// sheets too large for that.
std::unique_ptr<SheetStore> MakeCachedSheet(std::unique_ptr<BulkCells> source,
                                            std::optional<CellArea> contentArea);

}  // namespace tavlon::spreadsheet
