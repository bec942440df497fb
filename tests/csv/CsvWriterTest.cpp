// CSV text written from rows of fields, quoted as the office's CSV filter quotes them.
#include "spreadsheet/csv/CsvWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlon::csv {
namespace {

std::string Write(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  CsvWriter writer([&](std::string_view piece) { text += piece; });
  for (const std::vector<std::string>& row : rows) {
    for (const std::string& field : row) writer.Field(field);
    writer.EndRow();
  }
  writer.Finish();
  return text;
}

TEST(CsvWriter, QuotesAFieldOnlyWhenItHoldsASeparatorAQuoteOrALineBreak) {
  const struct {
    const char* field;
    const char* written;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {" spaces kept ", " spaces kept "},
      {"tab\there", "tab\there"},
      {"semi;colon", "semi;colon"},
      {"1,234.50", "\"1,234.50\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"carriage\rreturn", "\"carriage\nreturn\""},
      {"both\r\nends", "\"both\nends\""},
      {"日本,語", "\"日本,語\""},
      {"c\x96\xBCz", "c\uFFFD\uFFFDz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Write({{c.field, "x"}}), std::string(c.written) + ",x\n") << c.field;
  }
}

TEST(CsvWriter, EndsEveryRowWithALineFeedAndKeepsEmptyFields) {
  EXPECT_EQ(Write({{"a", "", ""}, {"", "", ""}, {"", "b", "c"}}), "a,,\n,,\n,b,c\n");
  EXPECT_EQ(Write({}), "");
}

TEST(CsvWriter, HandsOnALargeFileInPiecesAsItGoes) {
  std::size_t pieces = 0;
  std::string text;
  CsvWriter writer([&](std::string_view piece) {
    ++pieces;
    text += piece;
  });
  for (int row = 0; row < 100'000; ++row) {
    writer.Field("book.xlsx");
    writer.Field("some text in a cell");
    writer.EndRow();
  }
  EXPECT_GE(pieces, 2u) << "handed on before the end";
  writer.Finish();
  EXPECT_EQ(text.size(), 100'000u * std::string("book.xlsx,some text in a cell\n").size());
}

}  // namespace
}  // namespace tavlon::csv
