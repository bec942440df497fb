// The pieces of a re-encoded CSV output: the encoder, the place of a byte in the file, and
// the source of an output cell.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "cli/CsvEncoder.h"
#include "cli/CsvPosition.h"
#include "cli/OutputRowOrigins.h"

namespace tavlon::cli {
namespace {

// Checks, on small tables of cases, the steps that lead from a character the output encoding
// cannot hold back to its source cell. EncodeCsvText gives either the encoded bytes or the
// character with its byte offset, CsvPositionAt turns such an offset into a record and field, and
// OutputRowOrigins::Find turns an output row and column into workbook, sheet, row and column. The
// tests call each step on its own and share no state.
struct EncodedCase {
  const char* text;
  CsvEncoding encoding;
  std::string bytes;
};

TEST(CsvEncoder, WritesEachEncodingAsAWindowsSpreadsheetReadsIt) {
  // The byte order mark stands in a literal of its own: the "a" after it is a hex digit and would
  // be drawn into the \xBF escape.
  const EncodedCase kCases[] = {
      {"a,売上\n", CsvEncoding::kUtf8, "a,\xE5\xA3\xB2\xE4\xB8\x8A\n"},
      {"a,売上\n", CsvEncoding::kUtf8WithBom,
       "\xEF\xBB\xBF"
       "a,\xE5\xA3\xB2\xE4\xB8\x8A\n"},
      {"", CsvEncoding::kUtf8WithBom, "\xEF\xBB\xBF"},
      {"a,売上\n", CsvEncoding::kCp932, "a,\x94\x84\x8F\xE3\n"},
      // Half-width katakana, the NEC circled digit and the wave dash of Japanese texts.
      {"ｱ①〜～", CsvEncoding::kCp932, "\xB1\x87\x40\x81\x60\x81\x60"},
      {"\"x\"\"y\"\r\n", CsvEncoding::kCp932, "\"x\"\"y\"\r\n"},
  };
  for (const EncodedCase& c : kCases) {
    const auto encoded = EncodeCsvText(c.text, c.encoding);
    // Must stop the test here, since std::get throws when the variant holds the other alternative.
    ASSERT_TRUE(std::holds_alternative<std::string>(encoded)) << c.text;
    EXPECT_EQ(std::get<std::string>(encoded), c.bytes) << c.text;
  }
}

struct UnencodableCase {
  const char* text;
  std::size_t offset;
  // The whole UTF-8 character, or just the one byte where the text is not valid UTF-8.
  const char* character;
  const char* codePoint;
};

TEST(CsvEncoder, NamesTheFirstCharacterCodePage932CannotHoldAndReplacesNothing) {
  // Offsets count bytes, not characters: 売上 takes 6 and the comma 1, so 🍣 is at 7, and the é
  // behind it goes unreported. A sequence cut short is reported at its lead byte.
  const UnencodableCase kCases[] = {
      {"a,café\n", 5, "é", "U+00E9"},
      {"売上,🍣,é", 7, "🍣", "U+1F363"},
      {"x\xFFy", 1, "\xFF", "byte 0xFF"},
      {"ab\xE5\xA3", 2, "\xE5", "byte 0xE5"},
  };
  for (const UnencodableCase& c : kCases) {
    const auto encoded = EncodeCsvText(c.text, CsvEncoding::kCp932);
    ASSERT_TRUE(std::holds_alternative<UnencodableCharacter>(encoded)) << c.text;
    const auto& found = std::get<UnencodableCharacter>(encoded);
    EXPECT_EQ(found.offset, c.offset) << c.text;
    EXPECT_EQ(found.character, c.character) << c.text;
    EXPECT_EQ(CodePointName(found.character), c.codePoint) << c.text;
  }
}

TEST(CsvPosition, CountsRecordsAndFieldsOutsideQuotesOnly) {
  const std::string csv = "a,b,c\n\"x,\n\"\"y\",z\n,,é";
  struct Case {
    std::size_t offset;
    CsvPosition position;
  };
  // Offset 12 is the y after the doubled quote, still inside the field; 16 is the line end after
  // z, which belongs to the record it closes.
  const Case kCases[] = {
      {0, {1, 1}},  {2, {1, 2}},  {4, {1, 3}},
      {6, {2, 1}},  {9, {2, 1}},  // the line end inside quotes
      {12, {2, 1}}, {16, {2, 2}}, {19, {3, 3}},
  };
  for (const Case& c : kCases) {
    const CsvPosition position = CsvPositionAt(csv, c.offset);
    EXPECT_EQ(position.record, c.position.record) << c.offset;
    EXPECT_EQ(position.field, c.position.field) << c.offset;
  }
}

TEST(OutputRowOrigins, TracesAnOutputCellToItsSourceAndForgetsRowsTakenBack) {
  OutputRowOrigins origins;
  origins.SheetStarts("/a.xlsx", "S1", 2, 1);  // rows 2..4 to output rows 1..3
  origins.SheetStarts("/b.xlsx", "S2", 1, 4);  // taken back: b.xlsx was left out
  // Starts at output row 4 again, so this sheet replaces the one before it from there on.
  origins.SheetStarts("/c.xlsx", "T", 5, 4);
  // Columns placed by header: source column 1 went to output column 5, column 2 to 3.
  origins.SheetStarts("/d.xlsx", "H", 2, 10, {5, 3});
  struct Case {
    std::int64_t row, column;
    CellOrigin origin;
  };
  // Rows count on from the sheet's start: output row 6 is 5 + (6 - 4) = 7. Without a column list
  // the source column is the output column less the two name columns, which themselves give -1 and
  // 0.
  const Case kCases[] = {
      {1, 3, {"/a.xlsx", "S1", 2, 1}},  {3, 5, {"/a.xlsx", "S1", 4, 3}},
      {3, 1, {"/a.xlsx", "S1", 4, -1}}, {3, 2, {"/a.xlsx", "S1", 4, 0}},
      {4, 3, {"/c.xlsx", "T", 5, 1}},   {6, 4, {"/c.xlsx", "T", 7, 2}},
      {11, 5, {"/d.xlsx", "H", 3, 1}},  {10, 3, {"/d.xlsx", "H", 2, 2}},
      {10, 1, {"/d.xlsx", "H", 2, -1}},
  };
  for (const Case& c : kCases) {
    const std::optional<CellOrigin> found = origins.Find(c.row, c.column);
    ASSERT_TRUE(found) << c.row;
    EXPECT_EQ(found->workbookPath, c.origin.workbookPath) << c.row;
    EXPECT_EQ(found->sheetName, c.origin.sheetName) << c.row;
    EXPECT_EQ(found->row, c.origin.row) << c.row;
    EXPECT_EQ(found->column, c.origin.column) << c.row;
  }
  EXPECT_FALSE(origins.Find(10, 4)) << "a column that the sheet has not";
  EXPECT_FALSE(OutputRowOrigins().Find(1, 1));
}

TEST(OutputRowOrigins, TracesAHeaderOfTheFirstRowToTheSheetThatWroteItLast) {
  OutputRowOrigins origins;
  // Data starts at output row 2, so row 1 is known only through HeaderWritten.
  origins.SheetStarts("/a.xlsx", "S1", 3, 2, {4, 3});
  origins.HeaderWritten("/a.xlsx", "S1", 2, 1, 4);
  origins.HeaderWritten("/a.xlsx", "S1", 2, 2, 3);
  origins.HeaderWritten("/b.xlsx", "T", 5, 2, 3);  // a later workbook's header there
  const std::optional<CellOrigin> first = origins.Find(1, 4);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->workbookPath, "/a.xlsx");
  EXPECT_EQ(first->row, 2);
  EXPECT_EQ(first->column, 1);
  const std::optional<CellOrigin> replaced = origins.Find(1, 3);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->workbookPath, "/b.xlsx");
  EXPECT_EQ(replaced->sheetName, "T");
  EXPECT_EQ(replaced->row, 5);
  EXPECT_EQ(replaced->column, 2);
  EXPECT_FALSE(origins.Find(1, 5)) << "no header written there";
}

}  // namespace
}  // namespace tavlon::cli
