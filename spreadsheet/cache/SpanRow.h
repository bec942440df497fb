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

// A stretch of one row that a cached sheet holds: one cell (first == last), or empty cells
// side by side that were given one format together (first < last), which share `cell`.
// Columns 0-based, both ends included.
struct CellSpan {
  std::int32_t first = 0;
  std::int32_t last = 0;
  CachedCell cell;
};

// The cells of one row that a cached sheet holds, kept sparse: spans in column order that
// never overlap. A column in no span holds nothing but what its source gives it. A row with
// a cell at each end takes two spans, not the columns between them; a format given to a
// stretch of empty cells takes one span.
class SpanRow {
 public:
  bool Empty() const { return spans_.empty(); }
  const std::vector<CellSpan>& Spans() const { return spans_; }
  std::vector<CellSpan>& Spans() { return spans_; }

  // The index of the first span that ends at or after `column`; Spans().size() when none.
  std::size_t FirstEndingAtOrAfter(std::int32_t column) const;

  // The span holding `column`, or nullptr.
  const CellSpan* Find(std::int32_t column) const;

  // The cell at `column`: made (empty, its format unknown) when no span holds it; split out
  // of a span of several cells, keeping that span's format, when one does.
  CachedCell& At(std::int32_t column);

  // Gives `key` to the columns `first` to `last`, their formats marked to be sent when
  // `dirty`: the cells held there take it, the columns held by none become one span.
  // REQUIRES: first <= last.
  void SetFormat(std::int32_t first, std::int32_t last, std::int32_t key, bool dirty);

 private:
  // Splits the span holding `column`, if it holds more, so that one starts at `column`.
  void SplitBefore(std::int32_t column);

  std::vector<CellSpan> spans_;
};

// A row's spans in a few bytes a cell (13 or so for a number with its format, a handful for a
// stretch of empty cells), for the rows of a large sheet not being worked on: a span takes
// about 56 bytes unpacked. REQUIRES: no cell is dirty, and each content is one of the kinds
// of CellContent.
std::vector<std::byte> PackSpans(const std::vector<CellSpan>& spans);

// The spans that PackSpans packed, exactly as they were.
std::vector<CellSpan> UnpackSpans(const std::vector<std::byte>& packed);

}  // namespace tavlon::spreadsheet
