// Which processes count as an office that a tool of ours started, read from command lines
// as /proc shows them.
#include "spreadsheet/libreoffice/process/RunningOffices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavlon::libreoffice {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Case {
  const char* name;
  std::string commandLine;  // arguments each ended by a NUL byte
  std::optional<fs::path> profile;
};

// Prints a command line with its NUL bytes visible.
std::string Shown(const std::string& commandLine) {
  std::string shown;
  for (char c : commandLine) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  return shown;
}

TEST(RunningOffices, RecognisesAnOfficeByItsProgramAndItsPrivateProfile) {
  const std::string program = "/usr/lib/libreoffice/program/soffice.bin\0"s;
  const std::string rest = "--headless\0--accept=pipe,name=tavlon_1f;urp\0"s;
  const Case cases[] = {
      {"ours", program + "-env:UserInstallation=file:///tmp/tavlon-office-a1B2c3\0"s + rest,
       fs::path("/tmp/tavlon-office-a1B2c3")},
      {"ours, TMPDIR with blanks, #, % and non-ASCII names",
       program +
           "-env:UserInstallation=file:///tmp/a%20b%23c%25/%E5%90%8D%E7%B0%BF/"
           "tavlon-office-x\0"s +
           rest,
       fs::path("/tmp/a b#c%/名簿/tavlon-office-x")},
      {"the user's own office, default profile", program + rest, std::nullopt},
      {"an office on someone else's profile",
       program + "-env:UserInstallation=file:///home/u/.config/lo\0"s + rest, std::nullopt},
      {"the launcher, not the office",
       "/usr/bin/soffice\0-env:UserInstallation=file:///tmp/tavlon-office-a1B2c3\0"s + rest,
       std::nullopt},
      {"another program naming our profile",
       "/usr/bin/tail\0-f\0-env:UserInstallation=file:///tmp/tavlon-office-a1B2c3\0"s,
       std::nullopt},
      {"a profile URL of another host",
       program + "-env:UserInstallation=file://host/tmp/tavlon-office-a1B2c3\0"s, std::nullopt},
      {"a broken escape", program + "-env:UserInstallation=file:///tmp/%G0/tavlon-office-x\0"s,
       std::nullopt},
      {"an ended process (no command line)", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProfileFolderOf(c.commandLine), c.profile) << c.name << ": " << Shown(c.commandLine);
  }
}

}  // namespace
}  // namespace tavlon::libreoffice
