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

// A link to a folder that a walk of subfolders did not follow, since the folder it leads
// to was read already (through another path, or as one of the link's own parents: a loop).
struct LinkNotFollowed {
  std::filesystem::path link;    // as the walk met it: the folder given joined with its way
  std::filesystem::path target;  // the folder it leads to, as the walk read it first
};

// What a folder gives: its spreadsheet files, and those passed over as earlier outputs.
struct FolderFiles {
  std::vector<std::filesystem::path> files;       // to merge
  std::vector<std::filesystem::path> passedOver;  // named as the merge's default outputs
  std::vector<LinkNotFollowed> linksNotFollowed;  // only when subfolders are walked
};

// The spreadsheet files in `folder`: regular files, or links to them, whose names pass
// IsSpreadsheetFileName. Those with a default output name (IsDefaultOutputName) are passed
// over, so that the outputs of earlier runs, of any format, are not merged again. Each path
// is `folder` joined with the file's way from it.
//
// Without `subfolders`, the files directly in `folder`, in byte order of their names. With
// it, also those of its subfolders at any depth, in byte order of their whole ways from
// `folder` ("a b/x.csv" before "a/x.csv", since a blank sorts before "/"). Hidden
// subfolders (a name led by ".") are not entered. A link to a folder is followed, after
// every real folder of the walk has been read, unless the folder it leads to was read
// already: then it is listed in linksNotFollowed instead, so that no file is taken twice
// and a loop ends.
//
// Throws std::filesystem::filesystem_error, naming the folder, when `folder` or one of the
// subfolders walked cannot be read.
FolderFiles SpreadsheetFilesIn(const std::filesystem::path& folder, bool subfolders = false);

}  // namespace tavlon::cli
