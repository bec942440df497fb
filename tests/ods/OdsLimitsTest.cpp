// The .ods reader's limits on content.xml made in memory: repeat counts let a few bytes stand
// for gigabytes, so cells and texts are counted as they repeat, before they are held, and a
// document past a limit is left to the office with a reason that names it.
#include <gtest/gtest.h>

#include <string>

#include "spreadsheet/model/ReaderLimits.h"
#include "spreadsheet/ods/OdsContent.h"
#include "spreadsheet/xlsx/OfficeNeeded.h"

namespace tavlon::ods {
namespace {

constexpr std::string_view kHead =
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
    "<office:body><office:spreadsheet>";
constexpr std::string_view kTail = "</office:spreadsheet></office:body></office:document-content>";

std::string Refusal(const std::string& tables) {
  OdsStyles styles;
  try {
    ReadContent(std::string(kHead) + tables + std::string(kTail), styles);
  } catch (const xlsx::OfficeNeeded& refusal) {
    return refusal.what();
  }
  return "read";
}

// One text in a row of `columns` cells, the row repeated `rows` times.
std::string RepeatedText(std::size_t bytes, int columns, int rows) {
  return R"(<table:table table:name="S"><table:table-row table:number-rows-repeated=")" +
         std::to_string(rows) + R"("><table:table-cell table:number-columns-repeated=")" +
         std::to_string(columns) + R"(" office:value-type="string"><text:p>)" +
         std::string(bytes, 'x') + "</text:p></table:table-cell></table:table-row></table:table>";
}

TEST(OdsLimits, RepeatedCellsAndTextsAreCountedBeforeTheyAreHeld) {
  static const struct {
    const char* name;
    std::string tables;
    const char* reason;  // "read" when within the limits
  } kCases[] = {
      // 327 MB from a text of 1,000 bytes: within the 512 MB the reader once took.
      {"texts past the limit", RepeatedText(1'000, 16'384, 20),
       "its texts are too long to hold here (more than the 268,435,456 bytes of text this reader "
       "takes in)"},
      {"texts within it", RepeatedText(1'000, 16'384, 1), "read"},
      {"cells past the limit", RepeatedText(1, 16'384, 1'025),
       "its cells with values are too many to hold here (more than the 16,777,216 cells this "
       "reader takes in)"},
  };
  for (const auto& c : kCases) {
    const std::string refusal = Refusal(c.tables);
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.name << ": " << refusal;
  }
}

TEST(OdsLimits, MoreSheetsThanTheLimitAreRefused) {
  std::string tables;
  for (int i = 0; i <= spreadsheet::limits::kSheets; ++i) {
    tables += R"(<table:table table:name="S)" + std::to_string(i) + R"("/>)";
  }
  EXPECT_NE(
      Refusal(tables).find("the document has more than the 10,000 sheets this reader takes in"),
      std::string::npos);
}

}  // namespace
}  // namespace tavlon::ods
