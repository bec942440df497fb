#pragma once

#include <filesystem>
#include <string>

// Checks a merged CSV against the office's conversion of the same inputs (one CSV per
// sheet, see OfficeConversion.h): each run of rows led by one workbook's and sheet's names
// must hold, after those two fields, the values of that sheet's converted rows.
namespace tavlon::bench {

// "" when every sheet's rows of `merged` hold the values (CsvValues' SameValue; a missing
// trailing field counts as empty) of `<stem>-<sheet>.csv` in `conversionFolder`, and every
// converted sheet was merged; else where and how they first differ.
std::string DifferenceFromConversion(const std::filesystem::path& merged,
                                     const std::filesystem::path& conversionFolder);

}  // namespace tavlon::bench
