/*
 * Marks a new office profile as already set up, by copying the version from the office's own
 * registry file into the profile's settings file. The version is found by plain text search, and
 * without one SeedProfile writes nothing. This has to happen before the office starts on the
 * profile.
 */
#include "spreadsheet/libreoffice/process/ProfileSeed.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace tavlon::libreoffice {

namespace fs = std::filesystem;

std::optional<std::string> OfficeSetupVersion(const fs::path& officeProgram) {
  // Two levels up from the program: /opt/office/program/soffice.bin leads to
  // /opt/office/share/registry/main.xcd.
  const fs::path settings =
      officeProgram.parent_path().parent_path() / "share" / "registry" / "main.xcd";
  std::ifstream file(settings, std::ios::binary);
  // A file that cannot be opened gives an empty text, so the search below ends in nullopt.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // <prop oor:name="ooSetupVersion"><value>7.4</value></prop>, with any blanks between.
  const std::string name = "oor:name=\"ooSetupVersion\">";
  const std::size_t prop = text.find(name);
  if (prop == std::string::npos) return std::nullopt;
  const std::size_t open = text.find("<value>", prop + name.size());
  // The first non-blank after the name must begin the value tag found; otherwise that tag belongs
  // to a later element.
  if (open == std::string::npos || text.find_first_not_of(" \t\r\n", prop + name.size()) != open) {
    return std::nullopt;
  }
  const std::size_t start = open + 7;
  const std::size_t close = text.find("</value>", start);
  if (close == std::string::npos || close == start || close - start > 32) return std::nullopt;
  std::string version = text.substr(start, close - start);
  // Digits and dots need no escaping when SeededSettings puts them into the XML.
  if (version.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  return version;
}

std::string SeededSettings(const std::string& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
         "oor:op=\"fuse\"><value>" +
         version + "</value></prop></item>\n</oor:items>\n";
}

bool SeedProfile(const fs::path& profileFolder, const fs::path& officeProgram) {
  const std::optional<std::string> version = OfficeSetupVersion(officeProgram);
  if (!version) return false;
  std::error_code error;
  fs::create_directories(profileFolder / "user", error);
  if (error) return false;
  std::ofstream file(profileFolder / "user" / "registrymodifications.xcu", std::ios::binary);
  file << SeededSettings(*version);
  // Closing flushes the buffer, so a failed write still shows in the state returned.
  file.close();
  return static_cast<bool>(file);
}

}  // namespace tavlon::libreoffice
