// The renderer against the office's own CSV "as shown" on a few thousand generated pairs:
// wherever the renderer answers, it shows what the office shows, except for the listed
// deliberate differences (kOfficeDifferences), which are left out of the comparison and
// held to Excel's texts by the hand table.
#include <gtest/gtest.h>

#include "spreadsheet/numfmt/CellText.h"
#include "tests/libreoffice/OfficeTestSupport.h"
#include "tests/numfmt/OfficeRendering.h"
#include "tests/numfmt/RenderingPairs.h"

namespace tavlon::numfmt {
namespace {

TEST(OfficeAgreementTest, RendersEveryGeneratedPairAsTheOfficeDoes) {
  const std::vector<testing::RenderingPair> pairs = testing::GeneratedPairs();
  testing::OfficeRendering office;
  const std::vector<std::optional<std::string>> shown = office.Render(pairs);
  ASSERT_EQ(shown.size(), pairs.size());

  std::size_t compared = 0;
  std::size_t unknown = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const testing::RenderingPair& pair = pairs[i];
    ASSERT_TRUE(shown[i].has_value()) << "the office refuses the code " << pair.code;
    if (KnownOfficeDifference(pair.code, pair.content)) continue;
    const std::optional<std::string> rendered = CellText(pair.code, pair.content);
    if (!rendered) {
      ++unknown;
      continue;
    }
    ++compared;
    EXPECT_EQ(*rendered, *shown[i])
        << "code " << pair.code << ", content " << automation::Describe(pair.content);
  }
  // A renderer that gave up on most pairs would pass the comparison above without
  // rendering anything: most of them must be its own.
  EXPECT_GT(compared, 20 * unknown)
      << compared << " rendered, " << unknown << " left to the office";
}

}  // namespace
}  // namespace tavlon::numfmt
