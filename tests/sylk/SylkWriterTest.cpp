// SYLK text written from cells: the records the office's SYLK filter writes for the same
// cells, with the formats and the exact numbers that filter leaves out.
#include "spreadsheet/sylk/SylkWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/model/CellErrors.h"

namespace tavlon::sylk {
namespace {

using spreadsheet::CellContent;

// Runs a SylkWriter over the cells a test gives and joins the pieces it hands to its callback into
// one text. The writer takes the list of format codes first, then cells by row, column, content
// and optional index into that list. Finish comes last, as it closes the text with the E record
// and hands on what is left. The large sheet test makes its own writer instead, to see the pieces
// one by one.
std::string Write(const std::vector<std::string>& codes,
                  const std::function<void(SylkWriter&)>& cells) {
  std::string text;
  SylkWriter writer(codes, [&](std::string_view piece) { text += piece; });
  cells(writer);
  writer.Finish();
  return text;
}

TEST(SylkWriter, WritesEachKindOfCellAsTheOfficesFilterDoes) {
  const struct {
    CellContent content;
    // Without the ID and E records around it, which the loop adds. CR, LF and CRLF each become one
    // "ESC space colon", a stray UTF-8 continuation byte becomes one U+FFFD, and an error is
    // written as K0 with an expression that yields it, such as 1/0.
    const char* record;
  } cases[] = {
      {CellContent("plain"), "C;X1;Y1;K\"plain\""},
      // ";" is doubled; a double quote stays as it is, as the filter leaves it.
      {CellContent("a;b \"q\""), "C;X1;Y1;K\"a;;b \"q\"\""},
      {CellContent("line\nbreak"), "C;X1;Y1;K\"line\x1b :break\""},
      {CellContent("cr\rand\r\nboth"), "C;X1;Y1;K\"cr\x1b :and\x1b :both\""},
      {CellContent("日本語"), "C;X1;Y1;K\"日本語\""},
      {CellContent("c\x96\xBCz"), "C;X1;Y1;K\"c\uFFFD\uFFFDz\""},
      {CellContent(0.1), "C;X1;Y1;K0.1"},
      {CellContent(9007199254740993.0), "C;X1;Y1;K9007199254740992"},
      {CellContent(1e21), "C;X1;Y1;K1E+21"},
      {CellContent(-1e-300), "C;X1;Y1;K-1E-300"},
      {CellContent(45293.12783564815), "C;X1;Y1;K45293.12783564815"},
      {CellContent(true), "C;X1;Y1;K1"},
      {CellContent(spreadsheet::CellError(spreadsheet::cellerror::kDiv0)), "C;X1;Y1;K0;E1/0"},
      {CellContent(spreadsheet::CellError(spreadsheet::cellerror::kNA)), "C;X1;Y1;K0;ENA()"},
      {CellContent(spreadsheet::CellError(spreadsheet::cellerror::kValue)), "C;X1;Y1;K0;E\"a\"+1"},
  };
  for (const auto& c : cases) {
    // A new writer for each case, so the cell is the only one in its text and no format code is
    // listed.
    EXPECT_EQ(Write({}, [&](SylkWriter& w) { w.Cell(1, 1, c.content, std::nullopt); }),
              std::string("ID;PCALCOOO32\n") + c.record + "\nE\n")
        << c.record;
  }
}

// The P records come before the first cell and count from 0 in the order of the codes, so index 1
// gives F;P1. Cell takes the row first while the record has the column first: row 7, column 12
// becomes X12;Y7.
TEST(SylkWriter, ListsTheCodesAndPointsEachFormattedCellAtItsCode) {
  EXPECT_EQ(Write({"YYYY/MM/DD", "#,##0.00;[RED]-#,##0.00"},
                  [](SylkWriter& w) {
                    w.Cell(1, 1, CellContent("name"), std::nullopt);
                    w.Cell(1, 3, CellContent(45293.0), 0);
                    w.Cell(2, 2, CellContent(), 1);  // an empty cell writes nothing
                    w.Cell(7, 12, CellContent(-1.5), 1);
                  }),
            "ID;PCALCOOO32\n"
            "P;PYYYY/MM/DD\n"
            "P;P#,##0.00;;[RED]-#,##0.00\n"
            "C;X1;Y1;K\"name\"\n"
            "F;P0;X3;Y1\n"
            "C;X3;Y1;K45293\n"
            "F;P1;X12;Y7\n"
            "C;X12;Y7;K-1.5\n"
            "E\n");
}

TEST(SylkWriter, HandsOnALargeSheetInPiecesAsItGoes) {
  std::vector<std::size_t> pieces;
  std::string text;
  SylkWriter writer({}, [&](std::string_view piece) {
    pieces.push_back(piece.size());
    text += piece;
  });
  // A record here is about 35 bytes, so the sheet comes to some 7 MB, well over the 2 MiB allowed
  // for a piece.
  constexpr std::int32_t kRows = 200'000;
  for (std::int32_t row = 1; row <= kRows; ++row) {
    writer.Cell(row, 1, CellContent("some text in a cell"), std::nullopt);
  }
  // Checked before Finish, since a writer that held everything back until then would also give the
  // right text.
  EXPECT_GE(pieces.size(), 2u) << "handed on before the end";
  writer.Finish();
  EXPECT_TRUE(text.ends_with("C;X1;Y200000;K\"some text in a cell\"\nE\n"));
  for (std::size_t piece : pieces) EXPECT_LE(piece, std::size_t{2} << 20);
}

}  // namespace
}  // namespace tavlon::sylk
