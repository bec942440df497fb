#include "merge/OutputPath.h"

#include <filesystem>
#include <system_error>

#include "merge/FileRowRule.h"
#include "merge/OutputFormats.h"

namespace tavlon::merge {

std::string UnsavableNameMessage(const std::string& path) {
  std::string extensions;
  for (const OutputFormat& format : kOutputFormats) {
    if (!extensions.empty()) extensions += "、";
    extensions += format.extension;
  }
  return "「" + SplitFilePath(path).Name + "」には保存できません。拡張子を " + extensions +
         " のいずれかにしてください";
}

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
