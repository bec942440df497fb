#include <gtest/gtest.h>

#include "cli/FileListHost.h"
#include "cli/FolderInputs.h"

namespace tavlon::cli {
namespace {

TEST(FolderInputs, TakesTheSixSpreadsheetExtensionsInAnyCase) {
  static const std::pair<const char*, bool> kCases[] = {
      {"a.xls", true},   {"a.XLSX", true}, {"a.xlsm", true},    {"a.Ods", true},
      {"a.csv", true},   {"a.SLK", true},  {"a.b.xls", true},   {"名簿.xlsx", true},
      {"a.xlsb", false}, {"a.txt", false}, {"xls", false},      {"a.xls.bak", false},
      {"a.", false},     {".xls", false},  {"~$a.xlsx", false}, {".~lock.a.ods#", false},
  };
  for (const auto& [name, taken] : kCases) {
    EXPECT_EQ(IsSpreadsheetFileName(name), taken) << name;
  }
}

TEST(FileListHost, ListsTheFilesInOrderWithTheFormatAndRemembersTheEndRequest) {
  FileListHost host({"/x/b.ods", "/a.xls"}, 1);
  ASSERT_EQ(host.FileCount(), 2);
  EXPECT_EQ(host.File(0).Name, "b.ods");
  EXPECT_EQ(host.File(0).Folder, "/x");
  EXPECT_EQ(host.File(1).Folder, "/");
  EXPECT_EQ(host.OutputFormatIndex(), 1);
  EXPECT_FALSE(host.EndRequested());
  host.RequestEnd();
  EXPECT_TRUE(host.EndRequested());
}

}  // namespace
}  // namespace tavlon::cli
