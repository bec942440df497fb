// The office process on its own, without a UNO connection: how it is found from outside.
#include "spreadsheet/libreoffice/process/OfficeProcess.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "spreadsheet/libreoffice/process/RunningOffices.h"
#include "tests/support/OfficeFinder.h"
#include "tests/support/TempFolder.h"

namespace tavlon::libreoffice {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using namespace std::chrono_literals;

// Waits up to a generous bound for `done`; a test that needs longer has found a hang.
template <typename Condition>
bool Eventually(Condition done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

// TMPDIR for one test: the office's profile folder is made in it.
class ScopedTmpDir {
 public:
  explicit ScopedTmpDir(const fs::path& folder) {
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    setenv("TMPDIR", folder.c_str(), 1);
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

TEST(OfficeProcess, IsFoundByItsToolAndByWhereItsProfileLies) {
  TempFolder temp;
  const fs::path tmpdir = temp.MakeFolder("a b#%名前");
  ScopedTmpDir scoped(tmpdir);
  OfficeProcess office;
  const fs::path profile = office.ProfileFolder();
  EXPECT_EQ(profile.parent_path(), tmpdir);

  // The first start on a new profile ends and is started again: the office is looked for
  // until it is there, and known by its profile, not its pid.
  std::vector<RunningOffice> found;
  ASSERT_TRUE(Eventually([&] {
    found = OfficesStartedBy(getpid());
    return found.size() == 1;
  })) << testsupport::Describe(found);
  EXPECT_EQ(found.front().profileFolder, profile);

  struct Case {
    fs::path folder;
    bool finds;
  };
  const Case cases[] = {
      {tmpdir, true},
      {temp.Path(), true},
      {temp.Path() / "a b", false},  // a prefix of the name, not a folder on the way
      {profile, true},
      {temp.Path() / "elsewhere", false},
  };
  for (const Case& c : cases) {
    std::vector<RunningOffice> under;
    ASSERT_TRUE(Eventually([&] {
      under = OfficesWithProfileUnder(c.folder);
      return under.size() == (c.finds ? 1u : 0u);
    })) << c.folder
        << ": " << testsupport::Describe(under);
    if (c.finds) {
      EXPECT_EQ(under.front().profileFolder, profile) << c.folder;
    }
  }
  EXPECT_EQ(ProfileFoldersIn(tmpdir), std::vector<fs::path>{profile});

  // Stop returns once the office is gone and its profile removed.
  office.Stop(0ms);
  EXPECT_EQ(OfficesStartedBy(getpid()), std::vector<RunningOffice>{});
  EXPECT_EQ(OfficesWithProfileUnder(tmpdir), std::vector<RunningOffice>{});
  EXPECT_EQ(ProfileFoldersIn(tmpdir), std::vector<fs::path>{});
}

}  // namespace
}  // namespace tavlon::libreoffice
