// The .xlsx reader's limits, on packages made in memory: a workbook past a limit is left to the
// office with a reason that names the limit, before the memory is taken, and an empty cell or
// row costs nothing held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/model/ReaderLimits.h"
#include "spreadsheet/xlsx/OfficeNeeded.h"
#include "spreadsheet/xlsx/XlsxPackage.h"
#include "spreadsheet/xlsx/XlsxSheetCells.h"
#include "spreadsheet/xlsx/XlsxWorkbook.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipBuilder.h"

namespace tavlon::xlsx {
namespace {

namespace limits = spreadsheet::limits;
using testsupport::Deflated;
using testsupport::DeflatedRepeats;
using testsupport::StoredPart;
using testsupport::XlsxParts;
using testsupport::ZipFile;

constexpr std::string_view kSheetHead =
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
constexpr std::string_view kSheetTail = "</sheetData></worksheet>";
constexpr std::string_view kStringsHead =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";

// Why the office must open the workbook of `parts`; "" when it is read here.
std::string OfficeReason(const std::vector<StoredPart>& parts) {
  testsupport::TempFolder folder;
  const XlsxOpening opening = OpenXlsxWorkbook(folder.MakeFile("book.xlsx", ZipFile(parts)));
  return opening.book ? "" : opening.officeReason;
}

// The cells of `sheetXml` read with `budget`, the shared strings `strings`.
SheetCells ReadSheet(std::string_view sheetXml, ReadBudget& budget,
                     std::vector<std::string> strings = {}) {
  const XlsxPackage package = XlsxPackage::FromBytes(ZipFile({Deflated("sheet.xml", sheetXml)}));
  const CellValueContext context{
      std::make_shared<const std::vector<std::string>>(std::move(strings))};
  return ReadSheetCells(package, "sheet.xml", context, budget);
}

std::string Refusal(std::string_view sheetXml, ReadBudget& budget,
                    std::vector<std::string> strings = {}) {
  try {
    ReadSheet(sheetXml, budget, std::move(strings));
  } catch (const OfficeNeeded& refusal) {
    return refusal.what();
  }
  return "read";
}

std::string Sheet(std::string_view rows) {
  return std::string(kSheetHead) + std::string(rows) + std::string(kSheetTail);
}

// 40 million empty shared strings deflate to a few hundred KB: the part is refused by how many
// times its stored size it inflates to, before anything is inflated.
TEST(XlsxLimits, FortyMillionEmptySharedStringsAreRefusedBeforeTheyAreRead) {
  std::vector<StoredPart> parts = XlsxParts(Sheet(""), "<sst/>");
  parts.back() =
      DeflatedRepeats("xl/sharedStrings.xml", kStringsHead, "<si/>", 40'000'000, "</sst>");
  ASSERT_LT(parts.back().storedSize, 400'000u);
  const std::string reason = OfficeReason(parts);
  EXPECT_NE(reason.find("the part xl/sharedStrings.xml inflates to 200,000,"), std::string::npos)
      << reason;
  EXPECT_NE(reason.find("more than the 250 times its stored size"), std::string::npos) << reason;
}

// Shared strings that inflate as ordinary parts do are counted as they are read.
TEST(XlsxLimits, MoreSharedStringsThanTheLimitAreRefusedAsTheyAreCounted) {
  std::vector<StoredPart> parts = XlsxParts(Sheet(""), "<sst/>");
  parts.back() = DeflatedRepeats("xl/sharedStrings.xml", kStringsHead, "<si/>",
                                 limits::kSharedStrings + 1, "</sst>", 100);
  const std::string reason = OfficeReason(parts);
  EXPECT_NE(reason.find("the workbook has more than the 16,777,216 shared strings this reader "
                        "takes in"),
            std::string::npos)
      << reason;
}

// 3,000 rows of 16,384 empty cells each (196 MB) fit in about 200 KB: refused by the ratio.
// Rows of empty cells that inflate as ordinary parts do are read, and hold nothing: with the
// workbook's cells already at the limit, any cell held would be refused.
TEST(XlsxLimits, RowsOfEmptyCellsCostNothingHeld) {
  std::string wide = "<row>";
  for (int i = 0; i < 16'384; ++i) wide += "<c/>";
  wide += "</row>";
  std::vector<StoredPart> parts = XlsxParts(Sheet(""));
  parts[3] = DeflatedRepeats("xl/worksheets/sheet1.xml", kSheetHead, wide, 3'000, kSheetTail);
  ASSERT_LT(parts[3].storedSize, 400'000u);
  EXPECT_NE(OfficeReason(parts).find("more than the 250 times its stored size"), std::string::npos);

  std::string row = "<row>";
  for (int i = 0; i < 300; ++i) row += "<c/>";
  row += "</row><row/>";
  const XlsxPackage package = XlsxPackage::FromBytes(
      ZipFile({DeflatedRepeats("sheet.xml", kSheetHead, row, 6'000, kSheetTail, 1)}));
  ReadBudget full("cells");
  full.TakeCells(limits::kCells);
  const SheetCells cells = ReadSheetCells(
      package, "sheet.xml", {std::make_shared<const std::vector<std::string>>()}, full);
  EXPECT_TRUE(cells.rows.empty());
  EXPECT_FALSE(cells.contentArea);
  // A cell with a style of its own is held, and counts.
  EXPECT_NE(Refusal(Sheet("<row><c s=\"1\"/></row>"), full)
                .find("its cells are too many to hold here (more than the 16,777,216 cells"),
            std::string::npos);
}

// The cells held and the bytes of their texts are counted for the whole workbook, a shared
// string for each cell that shows it: one past what the workbook has left is refused.
TEST(XlsxLimits, CellsAndTextsAreCountedAgainstTheWorkbooksLimits) {
  static const struct {
    const char* name;
    std::int64_t cellsLeft;
    std::int64_t textBytesLeft;
    const char* rows;
    const char* reason;  // "read" when within the limits
  } kCases[] = {
      {"cells at the limit", 2, limits::kTextBytes, "<row><c><v>1</v></c><c><v>2</v></c></row>",
       "read"},
      {"a cell past it", 2, limits::kTextBytes,
       "<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row>", "too many to hold here"},
      {"a shared string shown twice at the limit", 9, 8,
       R"(<row><c t="s"><v>0</v></c><c t="s"><v>0</v></c></row>)", "read"},
      {"shown a third time", 9, 8,
       R"(<row><c t="s"><v>0</v></c><c t="s"><v>0</v></c><c t="s"><v>0</v></c></row>)",
       "its texts are too long to hold here (more than the 268,435,456 bytes of text"},
      {"an inline text past the limit", 9, 4,
       R"(<row><c t="inlineStr"><is><t>abcde</t></is></c></row>)",
       "its texts are too long to hold here"},
      {"a formula's text result past the limit", 9, 4,
       R"(<row><c t="str"><f>A1</f><v>abcde</v></c></row>)", "its texts are too long to hold here"},
  };
  for (const auto& c : kCases) {
    ReadBudget budget("cells");
    budget.TakeCells(limits::kCells - c.cellsLeft);
    budget.TakeTextBytes(limits::kTextBytes - c.textBytesLeft);
    const std::string refusal = Refusal(Sheet(c.rows), budget, {"abcd"});
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.name << ": " << refusal;
  }
}

TEST(XlsxLimits, SheetsPastTheLimitOrReadTwiceAreRefused) {
  static const std::string kWorkbookHead =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
  std::vector<StoredPart> many = XlsxParts(Sheet(""));
  many[1] = DeflatedRepeats("xl/workbook.xml", kWorkbookHead, R"(<sheet name="s" r:id="rId1"/>)",
                            limits::kSheets + 1, "</sheets></workbook>", 1);
  EXPECT_NE(OfficeReason(many).find("the workbook lists more than the 10,000 sheets"),
            std::string::npos);
  std::vector<StoredPart> twice = XlsxParts(Sheet("<row><c><v>1</v></c></row>"));
  twice[1] =
      Deflated("xl/workbook.xml", kWorkbookHead + R"(<sheet name="a" r:id="rId1"/>)" +
                                      R"(<sheet name="b" r:id="rId1"/></sheets></workbook>)");
  EXPECT_NE(OfficeReason(twice).find("the part xl/worksheets/sheet1.xml is named by two sheets"),
            std::string::npos);
}

}  // namespace
}  // namespace tavlon::xlsx
