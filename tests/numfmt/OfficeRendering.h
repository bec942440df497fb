#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/numfmt/RenderingPairs.h"

namespace tavlon::numfmt::testing {

// The office's own rendering of many pairs at once: one new document with every content in
// column A (one setDataArray), each run of rows of one code given its format as a range,
// stored as CSV with the options of the office's CSV save ("as shown") and read back.
// Starts a private office on construction and ends it on destruction.
class OfficeRendering {
 public:
  OfficeRendering();
  ~OfficeRendering();
  OfficeRendering(const OfficeRendering&) = delete;
  OfficeRendering& operator=(const OfficeRendering&) = delete;

  // The text of each pair as the office's CSV shows it; nullopt for a pair whose code the
  // office refuses. Contents must be numbers or texts.
  std::vector<std::optional<std::string>> Render(const std::vector<RenderingPair>& pairs);

 private:
  struct Office;
  std::unique_ptr<Office> office_;
};

}  // namespace tavlon::numfmt::testing
