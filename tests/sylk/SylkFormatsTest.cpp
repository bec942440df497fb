// The number formats added to the office's SYLK output, on texts shaped as the office
// writes them.
#include "spreadsheet/sylk/SylkFormats.h"

#include <gtest/gtest.h>

namespace tavlon::sylk {
namespace {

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

TEST(SylkFormats, KeepsTheFileAsItWasWhenNoCellHasAFormat) {
  const std::string office = "ID;PCALCOOO32\r\nC;X1;Y1;K\"a;;b\"\r\nE\r\n";
  EXPECT_EQ(AddSylkFormats(office, SylkCellFormats()), office);
}

TEST(SylkFormats, DoublesSemicolonsInCodesAndKeepsTheFilesLineEnds) {
  SylkCellFormats formats;
  formats.Add(1, 1, 1, 1, "#,##0;[RED]-#,##0");
  EXPECT_EQ(AddSylkFormats("ID;PCALCOOO32\r\nC;X1;Y1;K-5\r\nE\r\n", formats),
            "ID;PCALCOOO32\r\nP;P#,##0;;[RED]-#,##0\r\nF;P0;X1;Y1\r\nC;X1;Y1;K-5\r\nE\r\n");
}

TEST(SylkFormats, FollowsRowsAndColumnsLeftOutOfARecordAndIgnoresTextThatLooksLikeThem) {
  SylkCellFormats formats;
  formats.Add(2, 2, 2, 2, "0.0");
  // The second record keeps row 2 from the first; the value's ";;Y9" is text, not a row.
  EXPECT_EQ(AddSylkFormats("ID;P\nC;Y2;X1;K\"x;;Y9\"\nC;X2;K1\nE\n", formats),
            "ID;P\nP;P0.0\nC;Y2;X1;K\"x;;Y9\"\nF;P0;X2;Y2\nC;X2;K1\nE\n");
}

TEST(SylkFormats, ALaterAreaOverridesAnEarlierOneAndCodesAreListedOnce) {
  SylkCellFormats formats;
  formats.Add(1, 1, 3, 3, "@");
  formats.Add(2, 2, 2, 2, "0.00");
  formats.Add(3, 3, 3, 3, "@");
  EXPECT_EQ(formats.Codes(), (std::vector<std::string>{"@", "0.00"}));
  EXPECT_EQ(formats.At(2, 2), 1u);
  EXPECT_EQ(formats.At(2, 3), 0u);
  EXPECT_EQ(formats.At(4, 1), std::nullopt);
  EXPECT_EQ(formats.At(1, 4), std::nullopt);
}

}  // namespace
}  // namespace tavlon::sylk
