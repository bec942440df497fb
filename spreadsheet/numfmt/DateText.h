#pragma once

#include <optional>
#include <string>

#include "spreadsheet/numfmt/FormatCode.h"

namespace tavlon::numfmt {

// The last serial number with a date (9999-12-31).
inline constexpr double kLastDateSerial = 2958465;

// `serial` (days since the start of the 1900 date system, the fraction the time of day)
// through a section with date or time parts. Dates follow Excel's 1900 system, which counts
// a 29 February 1900 (serial 60) and a 0 January 1900 (serial 0). Seconds are cut, not
// rounded, after the number is taken to 12 significant digits; fractions of a second are
// rounded but never to a whole second. nullopt for negative serials, dates past 9999, and
// parts the renderer does not know (eras outside [$-411], month names in Japanese...).
std::optional<std::string> DateSectionText(const Section& section, double serial);

}  // namespace tavlon::numfmt
