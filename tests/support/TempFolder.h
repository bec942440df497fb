#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavlon::testsupport {

// A new folder of its own in the system's temporary folder (TMPDIR), named after `prefix`
// with six random characters, for a test or a benchmark to work in. It is removed, with
// everything in it, when this object goes.
class TempFolder {
 public:
  // Throws std::system_error, naming the temporary folder and the reason, when the folder
  // cannot be made. REQUIRES: `prefix` holds no "/".
  explicit TempFolder(std::string_view prefix = "tavlon-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, under the temporary folder as the system names it.
  const std::filesystem::path& Path() const { return path_; }

  // Writes `content` to the file `relative` in this folder, replacing what is there, and
  // makes the folders on the way; returns the file's path. Throws std::runtime_error
  // naming the file when it cannot be written, std::invalid_argument when `relative` is
  // absolute.
  std::filesystem::path MakeFile(const std::filesystem::path& relative,
                                 std::string_view content = {}) const;
  // Makes the folder `relative` in this folder and those on the way (a folder already
  // there is kept); returns its path. Throws as MakeFile does.
  std::filesystem::path MakeFolder(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path Inside(const std::filesystem::path& relative) const;

  std::filesystem::path path_;
};

// Makes `folder` the temporary folder (TMPDIR) of this process for the lifetime of this
// object, then restores what was there: what the code under test makes in TMPDIR (an
// office's profile) is then found there and nowhere else.
class ScopedTmpDir {
 public:
  explicit ScopedTmpDir(const std::filesystem::path& folder) {
    if (const char* saved = std::getenv("TMPDIR")) saved_ = saved;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~ScopedTmpDir() {
    if (saved_) {
      setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  ScopedTmpDir(const ScopedTmpDir&) = delete;
  ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace tavlon::testsupport
