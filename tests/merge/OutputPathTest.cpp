#include "merge/OutputPath.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/merge/MergeHarness.h"

namespace tavlon::merge {
namespace {

TEST(JoinPath, PutsASeparatorWhateverTheFolderEndsWith) {
  EXPECT_EQ(JoinPath("/data", "a.xls"), "/data/a.xls");
  EXPECT_EQ(JoinPath("/", "a.xls"), "//a.xls");
  EXPECT_EQ(JoinPath("/data/", "a.xls"), "/data//a.xls");
}

TEST(DefaultExtension, FollowsTheFormatItem) {
  EXPECT_EQ(DefaultExtension(0), "slk");
  EXPECT_EQ(DefaultExtension(1), "csv");
  EXPECT_EQ(DefaultExtension(2), "xls");
  EXPECT_THROW(DefaultExtension(3), std::out_of_range);
  EXPECT_THROW(DefaultExtension(-1), std::out_of_range);
}

TEST(PathExtension, IsTheLastDotOnOfTheLastComponent) {
  struct Case {
    const char* path;
    const char* extension;
  };
  const Case cases[] = {
      {"/d/tavlon.slk", ".slk"}, {"/d/a.b.CSV", ".CSV"}, {"/d/name", ""}, {"/d/name.", "."},
      {"/d.x/name", ""},         {"/d/.xls", ".xls"},    {"", ""},        {"/d/表.xls", ".xls"},
      {"/d/a.xls/", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
  }
}

TEST(FormatCodeForExtension, MatchesTheThreeExtensionsIgnoringCase) {
  struct Case {
    const char* extension;
    std::optional<std::int32_t> code;
  };
  const Case cases[] = {
      {".slk", 2},
      {".SLK", 2},
      {".Csv", 6},
      {".csv", 6},
      {".xls", -4143},
      {".XLS", -4143},
      {".txt", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {".xlsx", std::nullopt},
      {"xls", std::nullopt},
      {".xl", std::nullopt},
      {".ｘｌｓ", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCodeForExtension(c.extension), c.code) << "\"" << c.extension << "\"";
  }
}

TEST(FileExists, CountsFilesOnly) {
  testing::TempFolder folder;
  folder.MakeFile("file.slk");
  folder.MakeFolder("folder.slk");
  EXPECT_TRUE(FileExists(folder.Path() + "/file.slk"));
  EXPECT_TRUE(FileExists(folder.Path() + "//file.slk"));
  EXPECT_FALSE(FileExists(folder.Path() + "/folder.slk"));
  EXPECT_FALSE(FileExists(folder.Path() + "/missing.slk"));
  EXPECT_FALSE(FileExists(folder.Path() + "/file.slk/below"));
}

}  // namespace
}  // namespace tavlon::merge
