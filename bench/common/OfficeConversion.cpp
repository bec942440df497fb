#include "bench/common/OfficeConversion.h"

#include <stdexcept>

#include "spreadsheet/libreoffice/process/ProfileSeed.h"
#include "tests/support/TempFolder.h"

namespace tavlon::bench {

namespace fs = std::filesystem;

Measurement ConvertWithOffice(const std::vector<fs::path>& inputs, const std::string& filter,
                              const fs::path& folder) {
  const testsupport::TempFolder profile("tavlon-conversion-profile");
  // Seeded as tavlon-merge's own offices are, so that neither runs the office's first-start
  // render tests and the ratios stay honest.
  if (!libreoffice::SeedProfile(profile.Path(), fs::canonical(TAVLON_SOFFICE))) {
    throw std::runtime_error("cannot seed the conversion's office profile in " +
                             profile.Path().string());
  }
  std::vector<std::string> argv = {
      TAVLON_SOFFICE, "-env:UserInstallation=file://" + profile.Path().string(),
      "--headless",   "--norestore",
      "--convert-to", filter,
      "--outdir",     folder.string()};
  for (const fs::path& input : inputs) argv.push_back(input.string());
  fs::create_directories(folder);
  const Measurement measurement =
      MeasureCommand(argv, ErrorOutput::kHidden);  // its notes about Java
  if (fs::is_empty(folder)) {
    throw std::runtime_error("the office converted none of the inputs into " + folder.string());
  }
  return measurement;
}

}  // namespace tavlon::bench
