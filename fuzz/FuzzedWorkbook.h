#pragma once

#include <functional>
#include <memory>

#include "spreadsheet/model/Workbook.h"

// What every reader's fuzz target does with the workbook a fuzzer's input gave: asks for
// everything a merge asks of it, so that a fault in serving the cells shows as well as one in
// reading them.
namespace tavlon::fuzz {

// Reads what a merge would of every sheet of `book`: its name, used range, and for the
// first rows of that range each cell with content or a format, and that format's code and
// kind.
void ReadWhole(spreadsheet::Workbook& book);

// Runs `read`, and then ReadWhole on the workbook it gives (if any), passing over the
// refusals a reader may give for a file it cannot read (OfficeNeeded, an EOleError naming
// the file). Anything else it throws goes through, and so ends the fuzzer's run as a fault.
void ReadOrRefuse(const std::function<std::shared_ptr<spreadsheet::Workbook>()>& read);

}  // namespace tavlon::fuzz
