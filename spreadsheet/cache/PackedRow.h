#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::spreadsheet {

// The format key of a cached cell whose format has not been asked for yet.
inline constexpr std::int32_t kUnknownFormat = -1;

// One cell of a cached sheet: its content, its format key, and whether either was written
// and not yet sent to the source.
struct CachedCell {
  CellContent content;
  std::int32_t format = kUnknownFormat;
  bool contentDirty = false;
  bool formatDirty = false;
};

// A row of cells in a few bytes a cell (a tag, the format key when known, the value), for
// the rows of a large sheet that are not being worked on: a cell takes about 48 bytes as a
// CachedCell, 13 bytes packed for a number with its format.
// REQUIRES: no cell is dirty, and each content is one of the kinds of CellContent.
std::vector<std::byte> PackRow(const std::vector<CachedCell>& cells);

// The cells that PackRow packed, exactly as they were.
std::vector<CachedCell> UnpackRow(const std::vector<std::byte>& packed);

}  // namespace tavlon::spreadsheet
