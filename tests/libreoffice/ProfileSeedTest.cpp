// A new office profile is seeded with the running office's version, so that the office's
// first start skips its graphics render tests: the version is read from the office's own
// configuration, and an office of ours started on such a profile runs none of them, where
// one started on a bare profile does.
#include "spreadsheet/libreoffice/process/ProfileSeed.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/libreoffice/process/OfficeProcess.h"
#include "spreadsheet/libreoffice/session/Session.h"
#include "tests/support/OfficeFinder.h"
#include "tests/support/TempFolder.h"

namespace tavlon::libreoffice {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// What the office writes into a profile when its render tests have run.
constexpr const char* kRenderTestsLog = "user/GraphicsRenderTests.log";

TEST(ProfileSeed, TheVersionIsReadFromTheOfficesOwnConfiguration) {
  struct Case {
    const char* name;
    std::optional<std::string> mainXcd;  // nullopt: no file
    std::optional<std::string> version;
  };
  const Case cases[] = {
      {"as the office writes it",
       "<prop oor:name=\"ooSetupVersion\">\n        <value>7.4</value>\n      </prop>", "7.4"},
      {"the schema's declaration of the property is passed over",
       "<prop oor:name=\"ooSetupVersion\" oor:type=\"xs:string\"><value/></prop>"
       "<prop oor:name=\"ooSetupVersion\"><value>24.2</value></prop>",
       "24.2"},
      {"no such property", "<prop oor:name=\"ooSetupVersionAboutBox\"><value>7.4.7.2</value>",
       std::nullopt},
      {"a value that is no version", "<prop oor:name=\"ooSetupVersion\"><value>x</value>",
       std::nullopt},
      {"no configuration", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder office;
    fs::create_directories(office.Path() / "program");
    fs::create_directories(office.Path() / "share" / "registry");
    if (c.mainXcd) std::ofstream(office.Path() / "share" / "registry" / "main.xcd") << *c.mainXcd;
    const fs::path program = office.Path() / "program" / "soffice.bin";
    EXPECT_EQ(OfficeSetupVersion(program), c.version);
    TempFolder profile;
    EXPECT_EQ(SeedProfile(profile.Path() / "p", program), c.version.has_value());
    EXPECT_EQ(fs::exists(profile.Path() / "p" / "user" / "registrymodifications.xcu"),
              c.version.has_value());
  }
}

TEST(ProfileSeed, AnOfficeOfOursRunsNoRenderTestsWhereABareProfileDoes) {
  const std::optional<std::string> version = OfficeSetupVersion(FindOfficeProgram());
  ASSERT_TRUE(version) << "the installed office's version cannot be read";

  Session session{SessionOptions{}};
  session.Require();
  const std::vector<RunningOffice> offices = testsupport::OfficeFinder::StartedBy(getpid()).Find();
  ASSERT_EQ(offices.size(), 1u) << testsupport::Describe(offices);
  const fs::path seeded = offices.front().profileFolder;
  EXPECT_FALSE(fs::exists(seeded / kRenderTestsLog));
  std::ifstream settings(seeded / "user" / "registrymodifications.xcu");
  const std::string text((std::istreambuf_iterator<char>(settings)),
                         std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<value>" + *version + "</value>"), std::string::npos) << text;
  session.Quit();

  // The same office on a bare profile, as its launcher runs a conversion: the log is there.
  TempFolder bare;
  std::ofstream(bare.Path() / "in.csv") << "1\n";
  const fs::path launcher = fs::path(FindOfficeProgram()).parent_path() / "soffice";
  const std::string command = "cd '" + bare.Path().string() + "' && TMPDIR='" +
                              bare.Path().string() + "' '" + launcher.string() +
                              "' -env:UserInstallation=file://" + bare.Path().string() +
                              "/profile --headless --convert-to xlsx in.csv >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::exists(bare.Path() / "profile" / kRenderTestsLog));
}

}  // namespace
}  // namespace tavlon::libreoffice
