#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlon::xls {

// The code that the office's Excel 97 export writes for a number format whose code in the
// office's English-US syntax is `englishCode` ("YYYY-MM-DD", "#,##0.00;[RED]-#,##0.00",
// "BOOLEAN"): date and time keywords in lower case, literal characters escaped with a
// backslash ("yyyy\-mm\-dd"), the truth value format spelt out. nullopt for a code whose
// Excel form is not known with certainty here (eras and other locale-bound parts,
// multi-character literals, fill characters, conditions, unknown keywords): such a code is
// left to the office.
std::optional<std::string> ExcelFormatCode(std::string_view englishCode);

}  // namespace tavlon::xls
