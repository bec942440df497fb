#pragma once

#include <string>
#include <vector>

#include "merge/RunHost.h"

namespace tavlon::cli {

// Splits a path into the file list's two parts, as the window does: the name after the
// last "/", and the folder before it (the "/" kept when it is the first character or
// follows another "/", so that "/a.xls" has the folder "/"). No "/": an empty folder.
merge::FileRow RowFromPath(const std::string& path);

// The merge run's owner on the command line: a fixed list of files and format, and an
// end request that is only remembered.
class FileListHost : public merge::RunHost {
 public:
  FileListHost(const std::vector<std::string>& paths, int formatIndex);

  int FileCount() const override;
  merge::FileRow File(int index) const override;
  int OutputFormatIndex() const override;
  void RequestEnd() override;

  bool EndRequested() const { return endRequested_; }

 private:
  std::vector<merge::FileRow> rows_;
  int formatIndex_;
  bool endRequested_ = false;
};

}  // namespace tavlon::cli
