#include "bench/common/OfficeConversion.h"

#include <stdexcept>

#include "tests/support/TempFolder.h"

namespace tavlon::bench {

namespace fs = std::filesystem;

Measurement ConvertWithOffice(const std::vector<fs::path>& inputs, const std::string& filter,
                              const fs::path& folder) {
  const testsupport::TempFolder profile("tavlon-conversion-profile");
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
