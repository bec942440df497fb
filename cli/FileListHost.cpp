#include "cli/FileListHost.h"

#include "merge/FileRowRule.h"

namespace tavlon::cli {

FileListHost::FileListHost(const std::vector<std::string>& paths, int formatIndex)
    : formatIndex_(formatIndex) {
  rows_.reserve(paths.size());
  for (const std::string& path : paths) rows_.push_back(merge::SplitFilePath(path));
}

int FileListHost::FileCount() const { return static_cast<int>(rows_.size()); }

merge::FileRow FileListHost::File(int index) const {
  return rows_.at(static_cast<std::size_t>(index));
}

int FileListHost::OutputFormatIndex() const { return formatIndex_; }

void FileListHost::RequestEnd() { endRequested_ = true; }

}  // namespace tavlon::cli
