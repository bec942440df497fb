/*
 * Checks how a TempFolder is made, filled, removed and refused, against the real file system.
 * Where the place matters, a test makes one TempFolder and points TMPDIR into it, so that the
 * folder under test is made, or fails to be made, there. ScopedTmpDir puts the old value back when
 * the scope ends, which keeps the tests independent of each other.
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tavlon::testsupport {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as "", the same as an empty one, so this cannot prove that an
// empty file exists; fs::file_size can, as it throws for a missing file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// TMPDIR for one test: the folder is made in it.
class ScopedTmpDir {
 public:
  explicit ScopedTmpDir(const std::string& value) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned. If
    // TMPDIR was unset, saved_ stays empty and the destructor unsets it again.
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    setenv("TMPDIR", value.c_str(), 1);
  }
  ~ScopedTmpDir() {
    if (saved_) {
      setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(TempFolder, IsANewEmptyFolderOfItsOwnInTheTemporaryFolder) {
  TempFolder outer;
  // Declared between outer and the two folders: destruction runs in reverse, so the folders go
  // first, then TMPDIR is restored, and outer is removed last.
  ScopedTmpDir tmpdir(outer.Path().string());
  TempFolder first("tavlon-bench");
  TempFolder second("tavlon-bench");
  for (const TempFolder* folder : {&first, &second}) {
    SCOPED_TRACE(folder->Path());
    EXPECT_EQ(folder->Path().parent_path(), outer.Path());
    EXPECT_TRUE(folder->Path().filename().string().starts_with("tavlon-bench-"));
    EXPECT_TRUE(fs::is_directory(folder->Path()));
    EXPECT_TRUE(fs::is_empty(folder->Path()));
  }
  EXPECT_NE(first.Path(), second.Path());
}

TEST(TempFolder, MakesFilesAndFoldersWithTheFoldersOnTheWay) {
  TempFolder folder;
  EXPECT_EQ(folder.MakeFile("a/b/名簿.csv", "1,2\n"), folder.Path() / "a/b/名簿.csv");
  EXPECT_EQ(ReadFile(folder.Path() / "a/b/名簿.csv"), "1,2\n");
  // Shorter than the first content on purpose: without truncation the file would read "x,2\n".
  folder.MakeFile("a/b/名簿.csv", "x");
  EXPECT_EQ(ReadFile(folder.Path() / "a/b/名簿.csv"), "x") << "a second write replaces";
  folder.MakeFile("empty");
  EXPECT_EQ(fs::file_size(folder.Path() / "empty"), 0u);

  EXPECT_EQ(folder.MakeFolder("c/d"), folder.Path() / "c/d");
  EXPECT_TRUE(fs::is_directory(folder.Path() / "c/d"));
  folder.MakeFolder("a");
  EXPECT_TRUE(fs::exists(folder.Path() / "a/b/名簿.csv")) << "a folder already there is kept";
}

TEST(TempFolder, IsRemovedWithAllItHoldsButNothingItLinksTo) {
  TempFolder outside;
  const fs::path kept = outside.MakeFile("kept.txt", "stays");
  // Outlives the block below, at whose end the folder's destructor runs.
  fs::path path;
  {
    TempFolder folder;
    path = folder.Path();
    folder.MakeFile("a/b/c.txt", "x");
    folder.MakeFolder("empty/deeper");
    fs::create_symlink(kept, folder.Path() / "a/link");
    fs::create_directory_symlink(outside.Path(), folder.Path() / "outside");
  }
  // symlink_status does not follow links, so even a dangling link left at this path would count as
  // existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
  EXPECT_EQ(ReadFile(kept), "stays");
}

TEST(TempFolder, CannotBeMadeWithoutAUsableTemporaryFolder) {
  TempFolder scratch;
  const fs::path file = scratch.MakeFile("a file");
  // One path does not exist and the other is a regular file; neither is a directory, so the
  // constructor must throw for both and name the path.
  for (const fs::path& tmpdir : {scratch.Path() / "missing", file}) {
    SCOPED_TRACE("TMPDIR=" + tmpdir.string());
    ScopedTmpDir scoped(tmpdir.string());
    try {
      TempFolder folder;
      ADD_FAILURE() << "made " << folder.Path();
    } catch (const std::system_error& error) {
      EXPECT_NE(std::string(error.what()).find(tmpdir.string()), std::string::npos) << error.what();
    }
  }
}

TEST(TempFolder, RefusesWhatItCannotMakeInside) {
  TempFolder folder;
  folder.MakeFile("file");
  folder.MakeFolder("folder");
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string named;  // the path the message names
  };
  const Case cases[] = {
      {"a file below a file", [&] { folder.MakeFile("file/below"); },
       (folder.Path() / "file/below").string()},
      {"a file over a folder", [&] { folder.MakeFile("folder"); },
       (folder.Path() / "folder").string()},
      {"a folder over a file", [&] { folder.MakeFolder("file"); },
       (folder.Path() / "file").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.make();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
  }
  // Inside() throws before anything is written, so nothing appears at these paths.
  // std::invalid_argument is a std::logic_error, which the catch in the loop would not take, hence
  // the separate checks.
  EXPECT_THROW(folder.MakeFile("/etc/tavlon-test"), std::invalid_argument);
  EXPECT_THROW(folder.MakeFolder("/tmp/tavlon-test"), std::invalid_argument);
}

}  // namespace
}  // namespace tavlon::testsupport
