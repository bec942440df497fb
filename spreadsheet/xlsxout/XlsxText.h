#pragma once

#include <string>
#include <string_view>

// The spelling of values inside the XML parts of an .xlsx package.
namespace tavlon::xlsxout {

// Appends `text` (UTF-8) as the content of an element or a double-quoted attribute: "&",
// "<", ">" and '"' as entities; each control character that XML 1.0 cannot carry (all below
// U+0020 but tab, LF and CR) and CR itself, which an XML reader turns into LF, as Excel's
// escape "_xHHHH_"; and a "_" that would start such an escape read back as "_x005F_", so that
// every reader that decodes the escapes, Excel and the office among them, gets `text` back.
void AppendXmlText(std::string& out, std::string_view text);

// Appends `value` in the fewest decimal digits that read back as the same double (as
// std::to_chars gives them), so that every double survives the file exactly.
// REQUIRES: `value` is finite.
void AppendNumber(std::string& out, double value);

}  // namespace tavlon::xlsxout
