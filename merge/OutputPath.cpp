#include "merge/OutputPath.h"

#include <filesystem>
#include <system_error>

namespace tavlon::merge {

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

std::string PathExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
  return path.substr(dot);
}

bool FileExists(const std::string& path) {
  // The error_code form: an unreadable folder on the way means "no file here", and the
  // save that follows reports the real problem with the path.
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

}  // namespace tavlon::merge
