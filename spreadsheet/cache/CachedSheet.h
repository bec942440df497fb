#pragma once

#include <memory>
#include <optional>

#include "spreadsheet/cache/BulkCells.h"
#include "spreadsheet/model/SheetStore.h"

namespace tavlon::spreadsheet {

// A sheet's cells kept in memory: read in bulk from `source` on first use (the cells with
// content; the formats as runs of a row, as they are asked for), answered from the copy, and
// written back in bulk by Flush, grouped into rectangles. `contentArea` is what the source
// reports as its content's extent. Memory and time grow with the cells that have content
// (and the rows up to the last of them), not with the rectangle around them.
std::unique_ptr<SheetStore> MakeCachedSheet(std::unique_ptr<BulkCells> source,
                                            std::optional<CellArea> contentArea);

// A sheet that starts empty and lives in this process alone: its cells are kept as a cached
// sheet keeps them and go nowhere. A cell never written has the format key 0.
std::unique_ptr<SheetStore> MakeHeldSheet();

}  // namespace tavlon::spreadsheet
