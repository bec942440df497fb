#pragma once

#include <optional>
#include <string>

#include "spreadsheet/numfmt/FormatCode.h"

namespace tavlon::numfmt {

// Whether the section writes a fraction: digit placeholders, "/", then digit placeholders
// or a fixed denominator ("# ?/?", "# ??/100", "?/4").
bool IsFractionSection(const Section& section);

// `magnitude` (>= 0) as a fraction: an optional whole part, then the numerator and the
// denominator closest to the rest (the smallest such denominator that the placeholders
// hold), or over the fixed denominator. A zero numerator leaves blanks where "?" stood.
// With `minus`, a "-" goes in front unless the number shown is zero. nullopt for shapes
// the renderer does not know.
// REQUIRES: IsFractionSection(section).
std::optional<std::string> FractionSectionText(const Section& section, double magnitude,
                                               bool minus);

}  // namespace tavlon::numfmt
