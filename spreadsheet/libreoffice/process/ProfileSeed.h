#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavlon::libreoffice {

// A new office profile that says it has already been used by the office about to start it.
// On its first start with a fresh profile, LibreOffice 7.4 runs its graphics render tests,
// which cost a headless start several seconds and most of its CPU (12 s of wall time against
// 2 s on our machines) and change nothing a document does; it skips them, as it does on every
// later start, when the profile's settings name the running version as the last one set up.

// The version the office program `officeProgram` (soffice.bin) sets up its profiles as
// ("7.4"), read from its own configuration (share/registry/main.xcd beside program/);
// nullopt when it cannot be read.
std::optional<std::string> OfficeSetupVersion(const std::filesystem::path& officeProgram);

// The settings file of a profile that names `version` as the last one set up.
std::string SeededSettings(const std::string& version);

// Writes those settings into the new profile `profileFolder` (user/registrymodifications.xcu)
// for the office `officeProgram`. Returns false, leaving the profile as it was, when the
// version cannot be read or the file cannot be written: the office then only starts slower.
bool SeedProfile(const std::filesystem::path& profileFolder,
                 const std::filesystem::path& officeProgram);

}  // namespace tavlon::libreoffice
