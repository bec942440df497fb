#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "merge/automation/Variant.h"

// The output columns of a run that matches columns by header (MergeOptions::MatchHeaders):
// every sheet's first kept row names its columns, and each column goes under the output
// column of its name, whatever its place in the sheet.
namespace tavlon::merge {

// The blanks a header's text loses at both ends before headers are compared: ASCII space,
// tab and the ideographic space U+3000 that Japanese input methods type. Nothing inside
// the text changes.
std::string TrimHeaderBlanks(std::string_view text);

// What a header cell with the value `value` names, trimmed as above: a text as it is; a
// number, date, amount or truth value as its text in the run's conversion (Variant::ToText:
// 2024 and 0.5 as "2024" and "0.5", True as "True"); a cell error by the name the cell
// shows ("#N/A"); an empty cell as "". Throws EOleException for a value that has no text.
std::string HeaderText(const automation::Variant& value);

// The header texts of the matched output columns, in order of first appearance, and the
// placing of each sheet's columns under them. A text appears once per output column; a
// text that one sheet holds n times has (at least) n output columns, and the k-th of them
// in the sheet goes under the k-th output column of that text, made when it is missing.
// The empty text is placed by the same rule, so that the k-th empty-headed column of a
// sheet goes under the k-th empty-headed output column. Nothing is ever merged or lost.
class HeaderColumns {
 public:
  // The 0-based output column (among the matched columns, the name columns not counted)
  // of each header of one sheet, given in the sheet's column order; the output columns
  // it lacks are added at the end, in the sheet's order.
  std::vector<std::int32_t> Place(const std::vector<std::string>& headers);

  // How many matched output columns there are.
  std::int32_t Count() const { return static_cast<std::int32_t>(texts_.size()); }

  // The header text of the matched output column `column` (0-based).
  const std::string& Text(std::int32_t column) const {
    return texts_[static_cast<std::size_t>(column)];
  }

  // Forgets the output columns from `count` on, as if the sheets that added them had never
  // been placed. REQUIRES: count <= Count().
  void KeepFirst(std::int32_t count);

 private:
  std::vector<std::string> texts_;
  // The output columns of each text, in order.
  std::unordered_map<std::string, std::vector<std::int32_t>> columnsOf_;
};

}  // namespace tavlon::merge
