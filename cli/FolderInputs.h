#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavlon::cli {

// Whether a file name has one of the extensions a folder argument takes: .xls, .xlsx,
// .xlsm, .ods, .csv, .slk, ignoring ASCII case. Office owner files ("~$name.xlsx", left
// by an open workbook and no workbook themselves) are not taken.
bool IsSpreadsheetFileName(const std::string& fileName);

// The spreadsheet files directly in `folder` (not in its subfolders): regular files, or
// links to them, whose names pass IsSpreadsheetFileName, in byte order of their names.
// Each path is `folder` joined with the name. Throws std::filesystem::filesystem_error
// when the folder cannot be read.
std::vector<std::filesystem::path> SpreadsheetFilesIn(const std::filesystem::path& folder);

}  // namespace tavlon::cli
