#include "cli/FolderInputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <compare>
#include <map>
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

namespace {

namespace fs = std::filesystem;

// A folder as the system knows it, whatever path leads to it.
struct FolderId {
  dev_t device = 0;
  ino_t inode = 0;
  auto operator<=>(const FolderId&) const = default;
};

FolderId IdOf(const fs::path& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) {
    throw fs::filesystem_error("cannot read the folder", folder,
                               std::error_code(errno, std::generic_category()));
  }
  return FolderId{info.st_dev, info.st_ino};
}

// One walk of a folder given, down its subfolders when asked: real folders first, then the
// links to folders met on the way, each followed once at most.
class FolderWalk {
 public:
  FolderWalk(fs::path top, bool subfolders) : top_(std::move(top)), subfolders_(subfolders) {}

  FolderFiles Walk() {
    Enter(top_, fs::path());
    // A link is followed only once every real folder is read, so that a folder is read
    // where it lies and a link to it is the one passed over.
    for (std::size_t next = 0; next < links_.size(); ++next) {
      const fs::path way = links_[next];  // a copy: entering may add links
      Enter(top_ / way, way);
    }
    std::sort(ways_.begin(), ways_.end());
    for (const std::string& way : ways_) {
      const fs::path file = top_ / way;
      (IsDefaultOutputName(file.filename().string()) ? found_.passedOver : found_.files)
          .push_back(file);
    }
    return std::move(found_);
  }

 private:
  // `way` leads from the folder given to `folder`; empty for that folder itself.
  void Enter(const fs::path& folder, const fs::path& way) {
    const FolderId id = IdOf(folder);
    if (const auto seen = read_.find(id); seen != read_.end()) {
      found_.linksNotFollowed.push_back({folder, seen->second});
      return;
    }
    read_.emplace(id, folder);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const fs::path path = folder / name;
      std::error_code error;  // a link to nowhere is neither a file nor a folder
      const fs::file_status status = fs::status(path, error);
      if (fs::is_regular_file(status)) {
        if (IsSpreadsheetFileName(name)) ways_.push_back((way / name).string());
      } else if (subfolders_ && fs::is_directory(status) && !name.starts_with(".")) {
        if (fs::is_symlink(fs::symlink_status(path, error))) {
          links_.push_back(way / name);
        } else {
          Enter(path, way / name);
        }
      }
    }
  }

  const fs::path top_;
  const bool subfolders_;
  FolderFiles found_;
  std::vector<std::string> ways_;  // of the spreadsheet files, from top_
  std::map<FolderId, fs::path> read_;
  std::vector<fs::path> links_;  // ways of the links to folders, in the order met
};

}  // namespace

FolderFiles SpreadsheetFilesIn(const std::filesystem::path& folder, bool subfolders) {
  return FolderWalk(folder, subfolders).Walk();
}

}  // namespace tavlon::cli
