#pragma once

#include <string>
#include <vector>

#include "merge/RunHost.h"

namespace tavlon::cli {

// The merge run's owner on the command line: a fixed list of files, split into rows as the
// window's file list splits them, the format, and an end request that is only remembered.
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
