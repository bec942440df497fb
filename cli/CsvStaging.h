#pragma once

#include <string>

#include "cli/OutputRowOrigins.h"
#include "cli/RunPlan.h"
#include "spreadsheet/output/TemporaryOutput.h"

namespace tavlon::cli {

// A CSV output that does not stay as the office writes it: re-encoded (--encoding other than
// utf-8) or sent to standard output (--output -). The run saves into a temporary file of its
// own (beside the output file, or in TMPDIR for standard output); once the file is complete
// it is re-encoded as a whole and then put in the output's place or written to standard
// output. Until then the output file is untouched, and on any failure nothing is saved; the
// temporary folder goes with the object (and with a signal, see TemporaryOutput).
class CsvStaging {
 public:
  // Whether `plan` needs one.
  static bool Needed(const RunPlan& plan);

  // Makes the temporary folder. Throws std::filesystem::filesystem_error when it cannot.
  explicit CsvStaging(const RunPlan& plan);

  // Where the run is to save its CSV file.
  std::string File() const { return temporary_.File().string(); }

  // `message` with the temporary file's path replaced by the output's name as the user
  // gave it, for errors of the save that name the file it wrote.
  std::string InUsersTerms(std::string message) const;

  // Re-encodes the saved file and delivers it: renamed over the output file, or written to
  // `standardOutput` (a reader that has gone away, a closed pipe, ends the writing quietly).
  // Throws std::runtime_error with a message for the user: a character that the encoding
  // cannot hold, named by the workbook, sheet and cell it came from (`origins`), or a
  // failed read or write, naming the file and the cause.
  void Deliver(const OutputRowOrigins& origins, int standardOutput);

 private:
  std::string OutputName() const;

  const RunPlan& plan_;
  output::TemporaryOutput temporary_;
};

}  // namespace tavlon::cli
