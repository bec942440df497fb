// The renderer of number format codes against the office on the same generated pairs: the
// office's time is one bulk rendering (a document, the data array, the formats by range,
// the CSV save and read back; its start-up not counted), the renderer's the same pairs
// parsed and rendered one by one, repeated to be measurable. Prints both and the ratio.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "spreadsheet/numfmt/CellText.h"
#include "tests/numfmt/OfficeRendering.h"
#include "tests/numfmt/RenderingPairs.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  namespace testing = tavlon::numfmt::testing;
  const std::vector<testing::RenderingPair> pairs = testing::GeneratedPairs();

  testing::OfficeRendering office;
  office.Render(pairs);  // warms the office up
  const Clock::time_point officeStart = Clock::now();
  office.Render(pairs);
  const double officeSeconds = SecondsSince(officeStart);

  constexpr int kRounds = 50;
  std::size_t rendered = 0;
  std::size_t bytes = 0;
  const Clock::time_point ownStart = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    for (const testing::RenderingPair& pair : pairs) {
      const std::optional<std::string> text = tavlon::numfmt::CellText(pair.code, pair.content);
      if (text) {
        ++rendered;
        bytes += text->size();
      }
    }
  }
  const double ownSeconds = SecondsSince(ownStart) / kRounds;
  std::printf("pairs: %zu, rendered by the renderer: %zu (%zu bytes a round)\n", pairs.size(),
              rendered / kRounds, bytes / kRounds);
  std::printf("office (bulk, CSV as shown): %.4f s, %.2f us a pair\n", officeSeconds,
              officeSeconds * 1e6 / static_cast<double>(pairs.size()));
  std::printf("renderer (parse + render each pair): %.6f s, %.3f us a pair\n", ownSeconds,
              ownSeconds * 1e6 / static_cast<double>(pairs.size()));
  std::printf("office/renderer ratio: %.1f\n", officeSeconds / ownSeconds);
  return 0;
}
