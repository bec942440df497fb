#include "merge/OutputPath.h"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "merge/automation/AsciiCase.h"

namespace tavlon::merge {

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

std::string DefaultExtension(int itemIndex) {
  switch (itemIndex) {
    case 0:
      return "slk";
    case 1:
      return "csv";
    case 2:
      return "xls";
    default:
      throw std::out_of_range("No output format item " + std::to_string(itemIndex));
  }
}

std::string PathExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
  return path.substr(dot);
}

std::optional<std::int32_t> FormatCodeForExtension(const std::string& extension) {
  static const std::array<std::pair<const char*, std::int32_t>, 3> kFormats = {{
      {".slk", kFormatSylk},
      {".csv", kFormatCsv},
      {".xls", kFormatWorkbook},
  }};
  // The extensions are ASCII, so ASCII folding is all the comparison needs; a locale's
  // wider folding would only let look-alike letters from other scripts match.
  for (const auto& [known, code] : kFormats) {
    if (automation::EqualsIgnoringAsciiCase(extension, known)) return code;
  }
  return std::nullopt;
}

bool FileExists(const std::string& path) {
  // The error_code form: an unreadable folder on the way means "no file here", and the
  // save that follows reports the real problem with the path.
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

}  // namespace tavlon::merge
