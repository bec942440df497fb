/*
 * Checks the path helpers: joining a folder and a file name, taking a path's extension, and
 * telling files from folders on disk, for which a temporary folder is filled.
 */
#include "merge/OutputPath.h"

#include <gtest/gtest.h>

#include "tests/merge/MergeHarness.h"

namespace tavlon::merge {
namespace {

TEST(JoinPath, PutsASeparatorWhateverTheFolderEndsWith) {
  EXPECT_EQ(JoinPath("/data", "a.xls"), "/data/a.xls");
  // The folder's own trailing slash is kept, so the separator comes out doubled.
  EXPECT_EQ(JoinPath("/", "a.xls"), "//a.xls");
  EXPECT_EQ(JoinPath("/data/", "a.xls"), "/data//a.xls");
}

TEST(PathExtension, IsTheLastDotOnOfTheLastComponent) {
  struct Case {
    const char* path;
    const char* extension;
  };
  // Dots in folder names don't count: "/d.x/name" has no extension, nor has "/d/a.xls/", whose
  // last component is empty.
  const Case cases[] = {
      {"/d/tavlon.slk", ".slk"}, {"/d/a.b.CSV", ".CSV"}, {"/d/name", ""}, {"/d/name.", "."},
      {"/d.x/name", ""},         {"/d/.xls", ".xls"},    {"", ""},        {"/d/表.xls", ".xls"},
      {"/d/a.xls/", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
  }
}

TEST(FileExists, CountsFilesOnly) {
  testing::TempFolder folder;
  folder.MakeFile("file.slk");
  folder.MakeFolder("folder.slk");
  EXPECT_TRUE(FileExists(folder.Path().string() + "/file.slk"));
  EXPECT_TRUE(FileExists(folder.Path().string() + "//file.slk"));
  EXPECT_FALSE(FileExists(folder.Path().string() + "/folder.slk"));
  EXPECT_FALSE(FileExists(folder.Path().string() + "/missing.slk"));
  // A path that runs through a file gives false, not an error.
  EXPECT_FALSE(FileExists(folder.Path().string() + "/file.slk/below"));
}

}  // namespace
}  // namespace tavlon::merge
