// The office process on its own, without a UNO connection: how it is found from outside,
// and what a start that fails halfway leaves (nothing).
#include "spreadsheet/libreoffice/process/OfficeProcess.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "merge/automation/OleErrors.h"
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

TEST(OfficeProcess, IsFoundByItsToolAndByWhereItsProfileLies) {
  TempFolder temp;
  const fs::path tmpdir = temp.MakeFolder("a b#%名前");
  testsupport::ScopedTmpDir scoped(tmpdir);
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

// The descriptors this process has open (not counting the one that lists them).
std::set<int> OpenDescriptors() {
  std::set<int> open;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return open;
  for (const dirent* entry; (entry = readdir(dir)) != nullptr;) {
    const std::string_view name = entry->d_name;
    int fd = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ptr !=
        name.data() + name.size())
      continue;
    if (fd != dirfd(dir)) open.insert(fd);
  }
  closedir(dir);
  return open;
}

// Lowers this process's descriptor limit so that only `free` more descriptors can be
// opened, given those `open` now; Restore (or the destructor) puts the limit back.
class DescriptorLimit {
 public:
  DescriptorLimit(const std::set<int>& open, int free) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlim_t limit = 0;
    for (int counted = 0; counted < free; ++limit) {
      if (!open.contains(static_cast<int>(limit))) ++counted;
    }
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorLimit() { Restore(); }
  void Restore() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

// A start needs descriptors for its pipes; with fewer free than that it fails at one pipe
// or the next. Each failure must close what it opened and remove the profile folder.
TEST(OfficeProcess, AStartThatRunsOutOfDescriptorsLeavesNothingBehind) {
#ifdef TAVLON_SANITIZED
  GTEST_SKIP() << "UBSan's type check reads an object's memory through a pipe of its own: "
                  "with no descriptor free it cannot, and takes the exception a failed start "
                  "throws for an object of no valid type";
#endif
  TempFolder temp;
  testsupport::ScopedTmpDir scoped(temp.Path());
  const std::set<int> before = OpenDescriptors();
  int failures = 0;
  bool started = false;
  for (int free = 0; free <= 16 && !started; ++free) {
    std::string outcome;
    {
      DescriptorLimit limit(before, free);
      try {
        OfficeProcess office;
        limit.Restore();
        office.Stop(0ms);
        started = true;
        outcome = "started";
      } catch (const automation::EOleSysError& error) {
        ++failures;
        outcome = error.what();
      }
    }
    const std::string attempt = std::to_string(free) + " descriptors free: " + outcome;
    EXPECT_EQ(OpenDescriptors(), before) << attempt;
    EXPECT_EQ(ProfileFoldersIn(temp.Path()), std::vector<fs::path>{}) << attempt;
    EXPECT_EQ(OfficesWithProfileUnder(temp.Path()), std::vector<RunningOffice>{}) << attempt;
  }
  EXPECT_TRUE(started);
  // With two free the first pipe is made and the second is not: the case of interest.
  EXPECT_GE(failures, 3);
}

}  // namespace
}  // namespace tavlon::libreoffice
