/*
 * Looks up running offices by one of two criteria, the tool that started them or the folder of
 * their profile, and words them for failure messages. A finder keeps only its criterion, so each
 * Find or Pids call searches anew.
 */
#include "tests/support/OfficeFinder.h"

#include <utility>

namespace tavlon::testsupport {

using libreoffice::RunningOffice;

OfficeFinder OfficeFinder::StartedBy(pid_t tool) { return OfficeFinder(tool, {}); }

OfficeFinder OfficeFinder::ProfileUnder(std::filesystem::path folder) {
  return OfficeFinder(std::nullopt, std::move(folder));
}

std::vector<RunningOffice> OfficeFinder::Find() const {
  // StartedBy leaves the folder empty and ProfileUnder leaves the id unset, so the id alone picks
  // the search.
  return tool_ ? libreoffice::OfficesStartedBy(*tool_)
               : libreoffice::OfficesWithProfileUnder(folder_);
}

std::set<pid_t> OfficeFinder::Pids() const {
  std::set<pid_t> pids;
  for (const RunningOffice& office : Find()) pids.insert(office.pid);
  return pids;
}

std::string Describe(const std::vector<RunningOffice>& offices) {
  std::string text;
  for (const RunningOffice& office : offices) {
    if (!text.empty()) text += "; ";
    text += "office " + std::to_string(office.pid) + " on " + office.profileFolder.string();
  }
  return text;
}

}  // namespace tavlon::testsupport

namespace tavlon::libreoffice {

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in RunningOffice's
// namespace.
void PrintTo(const RunningOffice& office, std::ostream* out) {
  *out << testsupport::Describe({office});
}

}  // namespace tavlon::libreoffice
