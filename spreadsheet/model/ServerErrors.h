#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon::spreadsheet {

// The source named in every error of the spreadsheet application.
inline constexpr std::string_view kErrorSource = "LibreOffice Calc";

// Throws EOleException(DISP_E_EXCEPTION) from the spreadsheet application with
// `description`.
[[noreturn]] void Fail(const std::string& description);

// A path or name quoted for a message.
std::string Quoted(std::string_view text);

// A count for a message, its digits grouped by commas ("16,777,216").
std::string WithThousands(std::int64_t number);

}  // namespace tavlon::spreadsheet
