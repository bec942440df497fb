#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tavlon::libreoffice {

// Finds, from outside, the offices that OfficeProcess started and that run now: for the
// tests that check that an office ends with its tool, and for the benchmarks that measure
// it. The tool itself never needs this.
//
// One rule recognises such an office: a process running soffice.bin whose profile argument
// names a folder that OfficeProcess made (see OfficeProfile.h). The process tree is
// tool -> supervisor -> soffice.bin; the supervisor is a fork of the tool, without exec.
// A user's own office has no such profile and is never found.
//
// Everything is read from /proc at the time of the call; processes may end while it is
// read, and those are left out. Ended offices not yet reaped (zombies) are not found.
struct RunningOffice {
  pid_t pid = -1;                       // the soffice.bin process
  std::filesystem::path profileFolder;  // its private profile, as OfficeProcess made it

  friend bool operator==(const RunningOffice&, const RunningOffice&) = default;
};

// Every such office on the machine, whoever started it, in the order of their pids.
std::vector<RunningOffice> RunningOffices();

// The offices that process `tool` started (through the supervisors of its OfficeProcess
// objects).
std::vector<RunningOffice> OfficesStartedBy(pid_t tool);

// The offices whose profile folder lies under `folder` (compared as written, after lexical
// normalisation). As the profile is made in the tool's TMPDIR, this finds the offices of a
// tool run with that TMPDIR whether or not the tool still runs: an office found here after
// its tool ended has outlived it.
std::vector<RunningOffice> OfficesWithProfileUnder(const std::filesystem::path& folder);

// The profile folders that OfficeProcess made directly in `folder` and that are still
// there, whether an office runs on them or not; sorted. Empty when `folder` cannot be read.
std::vector<std::filesystem::path> ProfileFoldersIn(const std::filesystem::path& folder);

// The profile folder of the office whose command line is `commandLine` (as in
// /proc/<pid>/cmdline: arguments each ended by a NUL byte), or nothing when that process
// is not an office started by OfficeProcess.
std::optional<std::filesystem::path> ProfileFolderOf(std::string_view commandLine);

}  // namespace tavlon::libreoffice
