#pragma once

#include <string_view>

#include "spreadsheet/model/SheetStore.h"

// What a field of a CSV file puts in its cell. A field is kept as the text it holds; it is
// a number only when it is the plain form in which that number is written, so that reading
// it as a number loses nothing of what the file says. The plain form is:
//   - an optional "-", then the integer part: "0", or digits not starting with 0;
//   - optionally "." and the fraction's digits, the last of them not 0;
//   - at most 15 significant digits (those after the leading zeros), the most a number
//     of a cell keeps exactly; and not "-0", which is the number 0 written otherwise.
// So "0", "42", "-7", "0.5", "-0.25" and "123456789012345" are numbers, while "-0",
// "00123", "007", "+81", ".5", "5.", "1.50", "1e5", "1,000", " 1", "1/2", "0x1F" and a
// 16-digit code stay texts. No formula is ever read: "=1+1" is the text "=1+1".
namespace tavlon::csv {

// Whether `field` is a number in its plain form (see above).
bool IsPlainNumber(std::string_view field);

// The cell of `field`: Empty for an empty field, a Double for a number in its plain form,
// else the String `field` (valid UTF-8 as given).
spreadsheet::CellContent CsvFieldContent(std::string_view field);

}  // namespace tavlon::csv
