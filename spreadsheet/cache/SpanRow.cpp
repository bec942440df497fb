/*
 * Keeps a row's spans sorted and apart while cells are looked up, made or formatted. Lookups rest
 * on FirstEndingAtOrAfter; At and SetFormat first cut spans at the edges of the columns they touch
 * with SplitBefore, then change only whole spans. Each change may move the spans, so indices are
 * looked up again after a split.
 */
#include "spreadsheet/cache/SpanRow.h"

#include <algorithm>
#include <iterator>

namespace tavlon::spreadsheet {

std::size_t SpanRow::FirstEndingAtOrAfter(std::int32_t column) const {
  // A merge works along a row from left to right: the answer is mostly the last span.
  if (spans_.empty() || spans_.back().last < column) return spans_.size();
  // Sorted spans without overlap have rising ends too, which the binary search needs.
  auto found = std::ranges::lower_bound(spans_, column, {}, &CellSpan::last);
  return static_cast<std::size_t>(found - spans_.begin());
}

const CellSpan* SpanRow::Find(std::int32_t column) const {
  const std::size_t at = FirstEndingAtOrAfter(column);
  if (at == spans_.size() || spans_[at].first > column) return nullptr;
  return &spans_[at];
}

void SpanRow::SplitBefore(std::int32_t column) {
  const std::size_t at = FirstEndingAtOrAfter(column);
  if (at == spans_.size() || spans_[at].first >= column) return;
  // The copy takes the format and the dirty flags along, so both halves stay marked to be sent.
  CellSpan right = spans_[at];
  right.first = column;
  spans_[at].last = column - 1;
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(right));
}

CachedCell& SpanRow::At(std::int32_t column) {
  if (spans_.empty() || spans_.back().last < column) {
    return spans_.emplace_back(CellSpan{column, column, {}}).cell;
  }
  // With 3..9 held, At(5) leaves 3..4, 5..5 and 6..9.
  SplitBefore(column);
  SplitBefore(column + 1);
  // Some span ends at or after the column, as the early return took the other case, so the index
  // is in range.
  const std::size_t at = FirstEndingAtOrAfter(column);
  if (spans_[at].first == column) return spans_[at].cell;
  return spans_
      .insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), CellSpan{column, column, {}})
      ->cell;
}

void SpanRow::SetFormat(std::int32_t first, std::int32_t last, std::int32_t key, bool dirty) {
  const CachedCell formatted{CellContent(), key, false, dirty};
  if (spans_.empty() || spans_.back().last < first) {
    spans_.push_back(CellSpan{first, last, formatted});
    return;
  }
  // With 0..3 and 6..6 held, formatting 2..8 cuts off 0..1 and puts 2..3, 4..5, 6..6 and 7..8
  // after it.
  SplitBefore(first);
  SplitBefore(last + 1);
  // The spans inside take the format; the gaps between them become spans of their own.
  std::vector<CellSpan> inside;
  std::size_t at = FirstEndingAtOrAfter(first);
  const std::size_t begin = at;
  std::int32_t next = first;
  for (; at < spans_.size() && spans_[at].first <= last; ++at) {
    if (spans_[at].first > next) inside.push_back(CellSpan{next, spans_[at].first - 1, formatted});
    CellSpan& held = inside.emplace_back(std::move(spans_[at]));
    held.cell.format = key;
    // A format already waiting to be sent stays marked even when this call is not dirty.
    held.cell.formatDirty = held.cell.formatDirty || dirty;
    next = held.last + 1;
  }
  if (next <= last) inside.push_back(CellSpan{next, last, formatted});
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(begin),
               spans_.begin() + static_cast<std::ptrdiff_t>(at));
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(begin),
                std::make_move_iterator(inside.begin()), std::make_move_iterator(inside.end()));
}

}  // namespace tavlon::spreadsheet
