#include "cli/FileListHost.h"

namespace tavlon::cli {

merge::FileRow RowFromPath(const std::string& path) {
  const std::size_t separator = path.rfind('/');
  if (separator == std::string::npos) return {path, ""};
  const bool keepSeparator = separator == 0 || path[separator - 1] == '/';
  return {path.substr(separator + 1), path.substr(0, keepSeparator ? separator + 1 : separator)};
}

FileListHost::FileListHost(const std::vector<std::string>& paths, int formatIndex)
    : formatIndex_(formatIndex) {
  rows_.reserve(paths.size());
  for (const std::string& path : paths) rows_.push_back(RowFromPath(path));
}

int FileListHost::FileCount() const { return static_cast<int>(rows_.size()); }

merge::FileRow FileListHost::File(int index) const {
  return rows_.at(static_cast<std::size_t>(index));
}

int FileListHost::OutputFormatIndex() const { return formatIndex_; }

void FileListHost::RequestEnd() { endRequested_ = true; }

}  // namespace tavlon::cli
