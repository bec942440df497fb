#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/FolderInputs.h"

namespace tavlon::cli {

// A request checked against the file system and made concrete: every path absolute.
struct RunPlan {
  std::vector<std::string> files;  // the workbooks, in the order they are merged
  // Each file's path as --path-column shows it: from the folder given that it was found in,
  // or, for a file named itself, from the working folder ("../" where it lies outside).
  std::vector<std::string> shownPaths;
  std::string outputPath;  // empty when the rows go to standard output
  bool toStandardOutput = false;
  int formatIndex = 0;  // the index (OutputFormats.h) of the format the output is written in
  CsvEncoding encoding = CsvEncoding::kUtf8;  // of a CSV output
  // Files of the folders given that were not taken because they bear a default output
  // name (FolderInputs.h), in the order found; each once.
  std::vector<std::string> passedOver;
  // With --recursive: the links to folders not followed, since their folders were read
  // already (a loop among them), in the order met.
  std::vector<LinkNotFollowed> linksNotFollowed;
};

// Why a request cannot run: kUsage, kOutputExists or kRunError, and a one-line message.
struct PlanError {
  ExitStatus status;
  std::string message;
};

// Makes the plan for `request`, relative paths read against the current folder:
// - each input must exist; a folder stands for its spreadsheet files (FolderInputs.h), those
//   of its subfolders too with request.recursive;
// - --output "-" sends CSV to standard output: --format csv must be given (else a usage
//   error), and no output file is looked at;
// - --encoding is a usage error unless the output is CSV;
// - the output is --output, else the format's default file name (merge/OutputFormats.h)
//   in the first workbook's folder;
// - --output's extension must be an output format's (ignoring ASCII case) and decides
//   the format; a --format that names another one is a usage error;
// - the output file is never taken from a folder, and naming it as an input is a usage
//   error (the save would overwrite a workbook just read);
// - the output must not be a folder, and its folder must exist and be a folder (else a
//   usage error);
// - an existing default output is kOutputExists unless request.force; a file named by
//   --output is replaced;
// - the output's folder must be writable, and the output's name short enough for it and
//   for the files the office writes beside it (else kRunError): checked here so that a
//   run that could not save fails before the office starts, not after the merge.
// Files of a folder that bear a default output name of any format are passed over and
// listed in the plan. Nothing is created or changed.
std::variant<RunPlan, PlanError> MakeRunPlan(const MergeRequest& request);

}  // namespace tavlon::cli
