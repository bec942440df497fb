#pragma once

#include <optional>
#include <string>

#include "spreadsheet/numfmt/FormatCode.h"

namespace tavlon::numfmt {

// A number through the general format, as the office shows it: up to 15 significant digits,
// an exponent ("1E+016", "1.5E-11") for very large and very small magnitudes. nullopt for
// the magnitudes where the office's choice between the two forms is not followed here
// (1E15 up to 1E16, 1E-10 up to 1E-4).
std::optional<std::string> GeneralText(double value);

// `magnitude` (>= 0) through a section of digit placeholders (no date or time part):
// integer and decimal digits, grouping, scaling, percent, exponent or fraction. With
// `minus`, a "-" goes in front unless the number shown rounds to zero. nullopt for a shape
// of section the renderer does not know.
std::optional<std::string> NumberSectionText(const Section& section, double magnitude, bool minus);

}  // namespace tavlon::numfmt
