#include "cli/FolderInputs.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "merge/OutputFormats.h"
#include "merge/automation/AsciiCase.h"

namespace tavlon::cli {

bool IsSpreadsheetFileName(const std::string& fileName) {
  if (fileName.starts_with("~$")) return false;
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string_view extension = std::string_view(fileName).substr(dot + 1);
  static constexpr std::array<std::string_view, 6> kExtensions = {"xls", "xlsx", "xlsm",
                                                                  "ods", "csv",  "slk"};
  return std::ranges::any_of(kExtensions, [extension](std::string_view known) {
    return automation::EqualsIgnoringAsciiCase(extension, known);
  });
}

bool IsDefaultOutputName(const std::string& fileName) {
  // Exactly as the merge writes them: on a file system that tells case apart, "Tavlon.csv"
  // is somebody's workbook.
  return std::ranges::any_of(merge::kOutputFormats, [&fileName](const merge::OutputFormat& format) {
    return fileName == format.defaultFileName;
  });
}

FolderFiles SpreadsheetFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    std::error_code error;  // a link to nowhere is simply not a file
    if (!entry.is_regular_file(error)) continue;
    std::string name = entry.path().filename().string();
    if (IsSpreadsheetFileName(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  FolderFiles found;
  for (const std::string& name : names) {
    (IsDefaultOutputName(name) ? found.passedOver : found.files).push_back(folder / name);
  }
  return found;
}

}  // namespace tavlon::cli
