#include "merge/HeaderColumns.h"

#include <array>

#include "spreadsheet/model/CellErrors.h"

namespace tavlon::merge {
namespace {

constexpr std::array<std::string_view, 3> kHeaderBlanks = {" ", "\t", "\u3000"};

// The blank that `text` starts with (or, with `atEnd`, ends with); empty when none.
std::string_view BlankAt(std::string_view text, bool atEnd) {
  for (const std::string_view blank : kHeaderBlanks) {
    if (atEnd ? text.ends_with(blank) : text.starts_with(blank)) return blank;
  }
  return {};
}

}  // namespace

std::string TrimHeaderBlanks(std::string_view text) {
  for (std::string_view blank = BlankAt(text, false); !blank.empty();
       blank = BlankAt(text, false)) {
    text.remove_prefix(blank.size());
  }
  for (std::string_view blank = BlankAt(text, true); !blank.empty(); blank = BlankAt(text, true)) {
    text.remove_suffix(blank.size());
  }
  return std::string(text);
}

std::string HeaderText(const automation::Variant& value) {
  switch (value.Kind()) {
    case automation::VariantKind::Empty:
    case automation::VariantKind::Null:
      return {};
    case automation::VariantKind::Error: {
      const spreadsheet::CellErrorKind* kind = spreadsheet::FindCellErrorKind(value.Error());
      return kind != nullptr ? std::string(kind->name) : "#VALUE!";
    }
    default:
      return TrimHeaderBlanks(value.ToText());
  }
}

std::vector<std::int32_t> HeaderColumns::Place(const std::vector<std::string>& headers) {
  std::vector<std::int32_t> placed;
  placed.reserve(headers.size());
  std::unordered_map<std::string, std::size_t> seen;  // occurrences in this sheet so far
  for (const std::string& text : headers) {
    const std::size_t occurrence = seen[text]++;
    std::vector<std::int32_t>& columns = columnsOf_[text];
    if (occurrence == columns.size()) {
      columns.push_back(Count());
      texts_.push_back(text);
    }
    placed.push_back(columns[occurrence]);
  }
  return placed;
}

void HeaderColumns::KeepFirst(std::int32_t count) {
  while (Count() > count) {
    std::vector<std::int32_t>& columns = columnsOf_[texts_.back()];
    columns.pop_back();  // the last column added is the last of its text
    if (columns.empty()) columnsOf_.erase(texts_.back());
    texts_.pop_back();
  }
}

}  // namespace tavlon::merge
