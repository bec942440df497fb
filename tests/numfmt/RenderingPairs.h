#pragma once

#include <string>
#include <vector>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::numfmt::testing {

// A cell content under a format code, as the office's syntax writes the code.
struct RenderingPair {
  std::string code;
  spreadsheet::CellContent content;
};

// A few thousand pairs, the same on every call: each code of a list that covers every kind
// of section (general, digits and grouping, decimals, percent, scientific, fractions,
// conditions, dates and times, Japanese eras, literals, text sections) under the values of
// its kind, fixed ones at the edges and pseudo-random ones in between.
std::vector<RenderingPair> GeneratedPairs();

}  // namespace tavlon::numfmt::testing
