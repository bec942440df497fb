#pragma once

#include <optional>
#include <string_view>

// The value attributes of an .ods cell as numbers, as the office reads them.
namespace tavlon::ods {

// A finite number written as office:value ("7306.51", "-1E+30"); nullopt for any other text.
std::optional<double> ParseOdsNumber(std::string_view text);

// The serial, in the 1900 date system, of an office:date-value: a date ("2024-01-15") or a
// date and time ("2024-01-15T10:30:00.5"); nullopt for anything else, a time zone among it.
std::optional<double> ParseOdsDate(std::string_view text);

// The days of an office:time-value, a duration ("PT12H30M15S", "PT36H00M00S", "P1DT2H",
// "-PT1H"), as the fraction of a day a time cell holds; nullopt for anything else.
std::optional<double> ParseOdsDuration(std::string_view text);

}  // namespace tavlon::ods
