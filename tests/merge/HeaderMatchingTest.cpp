// The run with columns matched by header, against the in-memory application: the header
// row, cells and formats under their own headers, sheets without a value, a workbook left
// out taking its headers with it, and the column limit of the output sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/OutputSheet.h"
#include "tests/merge/MergeHarness.h"

namespace tavlon::merge::testing {
namespace {

namespace hresult = automation::hresult;

MergeOptions MatchingHeaders() {
  MergeOptions options;
  options.MatchHeaders = true;
  return options;
}

// Row 1 of `sheet` holds `headers`; each later row r holds, under header h, the text
// "h.r" (an empty header gives ".r").
testsupport::FakeSheet& TableSheet(testsupport::FakeSheet& sheet,
                                   const std::vector<std::string>& headers, int rows) {
  for (std::size_t k = 0; k < headers.size(); ++k) {
    const auto column = static_cast<std::int32_t>(k + 1);
    if (!headers[k].empty()) sheet.Set(1, column, headers[k]);
    for (int r = 2; r <= rows; ++r) sheet.Set(r, column, headers[k] + "." + std::to_string(r));
  }
  return sheet;
}

TEST(HeaderMatching, EveryCellGoesWithItsFormatUnderItsOwnHeader) {
  MergeHarness h;
  // A new empty sheet adds nothing, not even an empty-headed column.
  testsupport::FakeWorkbook& a = h.AddListedBook("a.xls");
  a.AddSheet("empty");
  TableSheet(a.AddSheet("A"), {"id", "date", "", "x", "x"}, 2).Set(2, 2, 45000.0, "YYYY/MM/DD");
  // Blanks around a header do not count.
  TableSheet(h.AddListedBook("b.xls").AddSheet("B"), {"x", "\u3000date ", "", "", "id", "extra"}, 3)
      .Set(3, 2, 45001.0, "YYYY/MM/DD");
  // A sheet of a header alone adds its column and no row.
  TableSheet(h.AddListedBook("c.xls").AddSheet("C"), {"only"}, 1);
  h.Engine(MatchingHeaders()).CallExcel();

  ASSERT_EQ(h.excel.Saves().size(), 1u);
  const testsupport::FakeSheet& out = h.excel.Saves()[0].contents.sheets.at(0);
  const std::vector<std::string> rows = {
      "workbook|sheet|id|date||x|x||extra|only",
      "a.xls|A|id.2|45000|.2|x.2|x.2",
      "b.xls|B|id.2|\u3000date .2|.2|x.2||.2|extra.2",
      "b.xls|B|id.3|45001|.3|x.3||.3|extra.3",
  };
  EXPECT_EQ(out.RowTexts(), rows);
  EXPECT_EQ(out.Format(2, 4), "YYYY/MM/DD");
  EXPECT_EQ(out.Format(4, 4), "YYYY/MM/DD");
  EXPECT_EQ(out.Format(3, 4), testsupport::kGeneralFormat);
}

TEST(HeaderMatching, TheFirstKeptRowIsTheHeader) {
  MergeHarness h;
  h.state.SkipFirst = 1;
  testsupport::FakeSheet& a = h.AddListedBook("a.xls").AddSheet("A");
  TableSheet(a, {"title", "", ""}, 1);
  for (int k = 1; k <= 3; ++k) a.Set(2, k, std::string(1, static_cast<char>('p' + k)));
  for (int k = 1; k <= 3; ++k) a.Set(3, k, k);
  h.Engine(MatchingHeaders()).CallExcel();

  ASSERT_EQ(h.excel.Saves().size(), 1u);
  EXPECT_EQ(h.excel.Saves()[0].contents.sheets.at(0).RowTexts(),
            (std::vector<std::string>{"workbook|sheet|q|r|s", "a.xls|A|1|2|3"}));
}

TEST(HeaderMatching, AWorkbookLeftOutTakesItsNewHeadersWithIt) {
  MergeHarness h;
  TableSheet(h.AddListedBook("a.xls").AddSheet("A"), {"a", "b"}, 2);
  TableSheet(h.AddListedBook("b.xls").AddSheet("B"), {"b", "gone", "a", "gone too"}, 3);
  h.excel.FailMember("Range([b.xls]B!C3)", "Value", {hresult::kException, "読めません"});
  TableSheet(h.AddListedBook("c.xls").AddSheet("C"), {"c", "a"}, 2);
  MergeOptions options = MatchingHeaders();
  options.OnWorkbookFailed = [](const std::string&, const std::exception&) { return true; };
  h.Engine(std::move(options)).CallExcel();

  ASSERT_EQ(h.excel.Saves().size(), 1u);
  const testsupport::FakeSheet& out = h.excel.Saves()[0].contents.sheets.at(0);
  const std::vector<std::string> rows = {"workbook|sheet|a|b|c", "a.xls|A|a.2|b.2",
                                         "c.xls|C|a.2||c.2"};
  EXPECT_EQ(out.RowTexts(), rows);
}

TEST(HeaderMatching, HeadersPastTheLastColumnAreRefusedBeforeAnyCellOfTheSheet) {
  MergeHarness h;
  // The headers of a.xls fill the output sheet to its last column; b.xls brings one more.
  constexpr std::int32_t kFitting = kOutputSheetColumns - kNameColumns;
  testsupport::FakeSheet& wide = h.AddListedBook("a.xls").AddSheet("wide");
  for (std::int32_t k = 1; k <= kFitting; ++k) wide.Set(1, k, "h" + std::to_string(k));
  wide.Set(2, kFitting, "last");
  TableSheet(h.AddListedBook("b.xls").AddSheet("more"), {"h1", "new"}, 2);
  TableSheet(h.AddListedBook("c.xls").AddSheet("C"), {"h2"}, 2);
  std::vector<std::string> leftOut;
  MergeOptions options = MatchingHeaders();
  options.OnWorkbookFailed = [&](const std::string&, const std::exception& error) {
    leftOut.push_back(error.what());
    return true;
  };
  h.Engine(std::move(options)).CallExcel();

  EXPECT_EQ(leftOut, std::vector<std::string>{
                         h.ListedPath("b.xls") +
                         ": sheet \"more\": its headers bring the output to 16,383 header "
                         "columns, which with the two name columns pass the last column of the "
                         "output sheet, column 16,384 (XFD)"});
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  const testsupport::FakeSheet& out = h.excel.Saves()[0].contents.sheets.at(0);
  EXPECT_EQ(out.Value(1, kOutputSheetColumns).ToText(), "h" + std::to_string(kFitting));
  EXPECT_EQ(out.Value(2, kOutputSheetColumns).ToText(), "last");
  EXPECT_EQ(out.RowTexts().size(), 3u) << "no row of b.xls";
  EXPECT_EQ(out.RowTexts().at(2), "c.xls|C||h2.2");
}

}  // namespace
}  // namespace tavlon::merge::testing
