#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavlon::cli {

// Whether a file name has one of the extensions a folder argument takes: .xls, .xlsx,
// .xlsm, .ods, .csv, .slk, ignoring ASCII case. Office owner files ("~$name.xlsx", left
// by an open workbook and no workbook themselves) are not taken.
bool IsSpreadsheetFileName(const std::string& fileName);

// Whether `fileName` is, exactly, a name the merge saves its output under when given none:
// the default file name of any row of merge/OutputFormats.h, whatever format is chosen now.
bool IsDefaultOutputName(const std::string& fileName);

// What a folder gives: its spreadsheet files, and those passed over as earlier outputs.
struct FolderFiles {
  std::vector<std::filesystem::path> files;       // to merge
  std::vector<std::filesystem::path> passedOver;  // named as the merge's default outputs
};

// The spreadsheet files directly in `folder` (not in its subfolders): regular files, or
// links to them, whose names pass IsSpreadsheetFileName, in byte order of their names.
// Those with a default output name (IsDefaultOutputName) are passed over, so that the
// outputs of earlier runs in that folder, of any format, are not merged again. Each path is
// `folder` joined with the name. Throws std::filesystem::filesystem_error when the folder
// cannot be read.
FolderFiles SpreadsheetFilesIn(const std::filesystem::path& folder);

}  // namespace tavlon::cli
