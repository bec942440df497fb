#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/ProcessTree.h"

// The office's own conversion of workbooks, as a user would run it: one headless soffice
// with a fresh private profile, start-up included. Converting to CSV is the floor that a
// tool driving the office can approach; the benchmarks measure against it, and an XLS output
// also against the conversion to XLS.
namespace tavlon::bench {

// Every sheet of every workbook as CSV in UTF-8, cells as shown ("-1": all sheets, each
// written as <workbook's stem>-<sheet's name>.csv).
inline constexpr const char* kCsvFloorFilter =
    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1";

// Every workbook as an Excel 97 file of its own: the floor of an XLS output, whose writing
// the conversion to CSV does not pay for.
inline constexpr const char* kXlsFloorFilter = "xls:MS Excel 97";

// The first sheet of every workbook as SYLK: the floor of a merge whose only output that
// fits on a disk is SYLK (a sheet spanning the whole grid makes a CSV file of gigabytes).
inline constexpr const char* kSylkFloorFilter = "slk:SYLK";

// Converts `inputs` with `filter` (an argument of soffice's --convert-to) into `folder` and
// measures it. Throws std::runtime_error when the office fails or writes nothing.
Measurement ConvertWithOffice(const std::vector<std::filesystem::path>& inputs,
                              const std::string& filter, const std::filesystem::path& folder);

}  // namespace tavlon::bench
