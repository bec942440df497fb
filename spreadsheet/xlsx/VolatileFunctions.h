#pragma once

#include <string_view>

namespace tavlon::xlsx {

// Whether the formula `formula` (as a file writes it, in any case) calls a function that the
// office calculates again whenever it opens a workbook (NOW, TODAY, RAND, OFFSET, INDIRECT...),
// so that it shows a new result in place of the one the file saved. A reader that serves
// saved results leaves such a workbook to the office.
bool CallsVolatileFunction(std::string_view formula);

}  // namespace tavlon::xlsx
