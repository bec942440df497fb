// The number formats added to the office's SYLK output, on texts shaped as the office
// writes them.
#include "spreadsheet/sylk/SylkFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlon::sylk {
namespace {

// Feeds short SYLK texts to AddSylkFormats and compares the whole text that comes back. A test
// first fills SylkCellFormats with areas given as first row, first column, last row, last column,
// and in some cases SylkCellNumbers with one double per row and column. An area's code gets an
// index in Codes(), and that index is the number after P in the F record put before a cell. The
// lookups and ExactNumberText are also checked by themselves.
TEST(SylkFormats, AddsACodeListAndAFormatRecordBeforeEachFormattedCell) {
  SylkCellFormats formats;
  formats.Add(1, 1, 2, 1, "yyyy/mm/dd");  // A1:A2
  formats.Add(1, 3, 1, 3, "0.00%");       // C1
  const std::string office =
      "ID;PCALCOOO32\n"
      "C;X1;Y1;K45383\n"
      "C;X2;Y1;K\"00123\"\n"
      "C;X3;Y1;K0.25\n"
      "C;X1;Y2;K45384\n"
      "E\n";
  EXPECT_EQ(AddSylkFormats(office, formats),
            "ID;PCALCOOO32\n"
            "P;Pyyyy/mm/dd\n"
            "P;P0.00%\n"
            "F;P0;X1;Y1\n"
            "C;X1;Y1;K45383\n"
            "C;X2;Y1;K\"00123\"\n"
            "F;P1;X3;Y1\n"
            "C;X3;Y1;K0.25\n"
            "F;P0;X1;Y2\n"
            "C;X1;Y2;K45384\n"
            "E\n");
}

// With no formats there must be no P or F record at all, and the CRLF ends and the doubled
// semicolon have to come back byte for byte.
TEST(SylkFormats, KeepsTheFileAsItWasWhenNoCellHasAFormat) {
  const std::string office = "ID;PCALCOOO32\r\nC;X1;Y1;K\"a;;b\"\r\nE\r\n";
  EXPECT_EQ(AddSylkFormats(office, SylkCellFormats()), office);
}

TEST(SylkFormats, DoublesSemicolonsInCodesAndKeepsTheFilesLineEnds) {
  SylkCellFormats formats;
  // A bare ";" would end the field in a SYLK record, so the code's own semicolon has to come out
  // as ";;" in the P record.
  formats.Add(1, 1, 1, 1, "#,##0;[RED]-#,##0");
  EXPECT_EQ(AddSylkFormats("ID;PCALCOOO32\r\nC;X1;Y1;K-5\r\nE\r\n", formats),
            "ID;PCALCOOO32\r\nP;P#,##0;;[RED]-#,##0\r\nF;P0;X1;Y1\r\nC;X1;Y1;K-5\r\nE\r\n");
}

TEST(SylkFormats, FollowsRowsAndColumnsLeftOutOfARecordAndIgnoresTextThatLooksLikeThem) {
  SylkCellFormats formats;
  // Only B2 has a format. The record "C;X2;K1" names no row, so it is found only if row 2 is
  // carried over; were Y9 taken from the quoted text, the cell would count as B9 and get no F
  // record.
  formats.Add(2, 2, 2, 2, "0.0");
  // The second record keeps row 2 from the first; the value's ";;Y9" is text, not a row.
  EXPECT_EQ(AddSylkFormats("ID;P\nC;Y2;X1;K\"x;;Y9\"\nC;X2;K1\nE\n", formats),
            "ID;P\nP;P0.0\nC;Y2;X1;K\"x;;Y9\"\nF;P0;X2;Y2\nC;X2;K1\nE\n");
}

TEST(SylkFormats, ALaterAreaOverridesAnEarlierOneAndCodesAreListedOnce) {
  SylkCellFormats formats;
  formats.Add(1, 1, 3, 3, "@");
  formats.Add(2, 2, 2, 2, "0.00");
  // "@" is in the list already, so this area reuses index 0 and Codes() stays at two entries.
  formats.Add(3, 3, 3, 3, "@");
  EXPECT_EQ(formats.Codes(), (std::vector<std::string>{"@", "0.00"}));
  EXPECT_EQ(formats.At(2, 2), 1u);
  EXPECT_EQ(formats.At(2, 3), 0u);
  // Row 4 and column 4 lie just outside the 3 by 3 area, which pins its last row and column as
  // inclusive.
  EXPECT_EQ(formats.At(4, 1), std::nullopt);
  EXPECT_EQ(formats.At(1, 4), std::nullopt);
}

TEST(SylkNumbers, AreWrittenWithTheDigitsThatReadBackAsTheSameDouble) {
  EXPECT_EQ(ExactNumberText(9007199254740992.0), "9007199254740992");
  EXPECT_EQ(ExactNumberText(0.1), "0.1");
  EXPECT_EQ(ExactNumberText(1e-300), "1E-300");
  EXPECT_EQ(ExactNumberText(-0.5), "-0.5");
  EXPECT_EQ(ExactNumberText(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(ExactNumberText(123456789012345678.0), "123456789012345680");
  EXPECT_EQ(ExactNumberText(45383), "45383");
  // The literal 9007199254740993.0 cannot be held in a double and becomes 9007199254740992, so the
  // first value is 9007199254740991. 0.1 + 0.2 needs 17 digits, and the two values near e-308 and
  // e308 are the smallest normal and the largest double.
  for (double value : {9007199254740993.0 - 1, 0.1 + 0.2, 1e-300, 2.2250738585072014e-308,
                       1.7976931348623157e308, -123.456, 1.0 / 3}) {
    const std::string text = ExactNumberText(value);
    // Compared exactly, with no tolerance, since a text one digit short would read back as a
    // neighbouring double.
    EXPECT_EQ(std::stod(text), value) << text;
  }
}

TEST(SylkNumbers, TheOfficesFifteenDigitsAreReplacedByTheCellsExactNumbers) {
  SylkCellNumbers numbers;
  // In any order; texts and cells the office wrote no number for are left alone.
  numbers.Add(2, 1, 1.0 / 3);
  numbers.Add(1, 2, 9007199254740992.0);
  numbers.Add(1, 1, 0.1);
  numbers.Add(3, 1, 1e-300);
  SylkCellFormats formats;
  // A2 has both a format and an exact number, so its record gets an F record before it and a new K
  // value, while its ER1C1 field stays.
  formats.Add(2, 1, 2, 1, "0.00");
  const std::string office =
      "ID;PCALCOOO32\r\n"
      "C;X1;Y1;K0.1\r\n"
      "C;X2;K9.00719925474099E+015\r\n"
      "C;X1;Y2;K0.333333333333333;ER1C1\r\n"
      "C;X2;K\"0.5\"\r\n"
      "C;X1;Y3;K1E-300\r\n"
      "C;X2;Y3;K7\r\n"
      "E\r\n";
  EXPECT_EQ(AddSylkFormats(office, formats, numbers),
            "ID;PCALCOOO32\r\n"
            "P;P0.00\r\n"
            "C;X1;Y1;K0.1\r\n"
            "C;X2;K9007199254740992\r\n"
            "F;P0;X1;Y2\r\n"
            "C;X1;Y2;K0.3333333333333333;ER1C1\r\n"
            "C;X2;K\"0.5\"\r\n"
            "C;X1;Y3;K1E-300\r\n"
            "C;X2;Y3;K7\r\n"
            "E\r\n");
}

// A number that is not the record's cut to 15 digits belongs to another cell: the record
// keeps its own.
TEST(SylkNumbers, ANumberThatIsNotTheRecordsOwnIsNotWritten) {
  SylkCellNumbers numbers;
  // 2.5 at 15 digits is still 2.5, not the 3 in the record, so K3 stays. B1 has a number too, but
  // its record holds #N/A, which is no number to replace.
  numbers.Add(1, 1, 2.5);
  numbers.Add(1, 2, 1.0);
  EXPECT_EQ(AddSylkFormats("ID;P\nC;X1;Y1;K3\nC;X2;Y1;K#N/A\nE\n", {}, numbers),
            "ID;P\nC;X1;Y1;K3\nC;X2;Y1;K#N/A\nE\n");
  EXPECT_EQ(numbers.At(1, 1), 2.5);
  EXPECT_EQ(numbers.At(1, 3), std::nullopt);
  EXPECT_EQ(numbers.At(2, 1), std::nullopt);
}

}  // namespace
}  // namespace tavlon::sylk
