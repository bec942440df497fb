// The .xlsx writer read back by openpyxl (xlsx_cells.py): numbers to the last bit, texts
// with every character that XML or the escapes could bend, truth values, errors, formatted
// empty cells, built-in number formats by their ids and custom codes as given, and a
// package whose parts stream out deflated.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "spreadsheet/xlsxout/ExcelNumberFormat.h"
#include "spreadsheet/xlsxout/XlsxBookWriter.h"
#include "spreadsheet/xlsxout/XlsxText.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TempFolder.h"

namespace tavlon::xlsxout {
namespace {

using testsupport::TempFolder;

// Writes a workbook through `fill` to a file in `folder` and returns what openpyxl reads.
template <typename Fill>
std::string WrittenAndRead(const TempFolder& folder, std::optional<std::int32_t> lastRow,
                           std::int32_t lastColumn, Fill fill) {
  const std::filesystem::path file = folder.Path() / "book.xlsx";
  {
    std::ofstream out(file, std::ios::binary);
    const ZipStreamWriter::Sink sink = [&](std::string_view bytes) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    XlsxBookWriter book(sink, "Sheet1", lastRow, lastColumn);
    fill(book);
    book.Finish();
  }
  return testsupport::CommandOutput("/usr/bin/python3 " + std::string(TAVLON_XLSX_CELLS_SCRIPT) +
                                    " '" + file.string() + "'");
}

std::string Bits(double value) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return hex;
}

// Doubles of every magnitude and digit count, as random bits give them, with the edges:
// each reads back with its very bits.
TEST(XlsxBookWriter, EveryDoubleReadsBackExactly) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.1,
                                1.0 / 3.0,
                                3.0 / 7.0,
                                0.1 + 0.2,
                                123456789012345678.0,
                                1e-310,  // subnormal
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(),
                                9007199254740993.0,
                                45000.999999999993};
  std::mt19937_64 random(20231218);
  while (values.size() < 263) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  TempFolder folder;
  const std::string read = WrittenAndRead(
      folder, static_cast<std::int32_t>(values.size() - 1), 0, [&](XlsxBookWriter& book) {
        for (std::size_t i = 0; i < values.size(); ++i) {
          book.Sheet().Row(static_cast<std::int32_t>(i), std::nullopt);
          book.Sheet().Number(0, 0, values[i]);
        }
      });
  std::string expected = "sheet Sheet1 range A1:A263\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    // openpyxl reads -0 as the integer 0.
    const double shown = values[i] == 0.0 ? 0.0 : values[i];
    expected += "A" + std::to_string(i + 1) + " number:" + Bits(shown) + " @0=General\n";
  }
  EXPECT_EQ(read, expected);
}

// Each cell kind, texts with the characters that XML would bend. (openpyxl leaves Excel's
// "_xHHHH_" escapes undecoded: the texts that need them are read back by the office, in
// tests/libreoffice.)
TEST(XlsxBookWriter, CellsOfEveryKindReadBack) {
  TempFolder folder;
  const std::string read = WrittenAndRead(folder, 3, 4, [](XlsxBookWriter& book) {
    XlsxWorksheetWriter& sheet = book.Sheet();
    const std::uint32_t wrapped = book.Styles().CellFormat({0, {}}, true);
    const std::uint32_t percent = book.Styles().CellFormat({10, {}}, false);
    sheet.Row(0, std::nullopt);
    sheet.Text(0, 0, "a&b<c>\"d\" 'e'");
    sheet.Text(1, 0, "  spaces kept  ");
    sheet.Text(2, 0, "tab\t kept");
    sheet.Text(3, 0, "_x00 and _x12345_ are no escapes");
    sheet.Text(4, 0, "日本語 ü 𝄞");
    sheet.Row(1, 25.6);
    sheet.Text(0, wrapped, "two\nlines");
    sheet.Boolean(1, 0, true);
    sheet.Boolean(2, 0, false);
    sheet.Error(3, 0, "#DIV/0!");
    sheet.Error(4, 0, "#N/A");
    sheet.Row(3, std::nullopt);
    sheet.Blank(2, percent);
    sheet.Text(4, 0, "");
  });
  EXPECT_EQ(read,
            "sheet Sheet1 range A1:E4\n"
            "A1 text:'a&b<c>\"d\" \\'e\\'' @0=General\n"
            "B1 text:'  spaces kept  ' @0=General\n"
            "C1 text:'tab\\t kept' @0=General\n"
            "D1 text:'_x00 and _x12345_ are no escapes' @0=General\n"
            "E1 text:'日本語 ü 𝄞' @0=General\n"
            "A2 text:'two\\nlines' @0=General wrap\n"
            "B2 bool:TRUE @0=General\n"
            "C2 bool:FALSE @0=General\n"
            "D2 error:#DIV/0! @0=General\n"
            "E2 error:#N/A @0=General\n"
            "C4 empty: @10=0.00%\n"
            "E4 text:'' @0=General\n");
}

// Built-in formats keep their ids, which each Excel shows in its own locale; custom codes
// keep every character as given: locale tags, the case of am/pm, escapes.
TEST(XlsxBookWriter, NumberFormatsKeepIdsAndCodes) {
  const std::vector<ExcelNumberFormat> formats = {
      {14, {}},
      {22, {}},
      {-1, "[$-409]mmmm d, yyyy"},
      {-1, "h:mm am/pm"},
      {-1, "yyyy\\-mm\\-dd"},
      {-1, "\"<&>\"0.00"},
      {-1, "[$-409]mmmm d, yyyy"},  // again: the same id
  };
  TempFolder folder;
  const std::string read = WrittenAndRead(
      folder, 0, static_cast<std::int32_t>(formats.size() - 1), [&](XlsxBookWriter& book) {
        book.Sheet().Row(0, std::nullopt);
        for (std::size_t i = 0; i < formats.size(); ++i) {
          book.Sheet().Number(static_cast<std::int32_t>(i),
                              book.Styles().CellFormat(formats[i], false), 45000.5);
        }
      });
  const std::string date = " date:" + Bits(45000.5);
  EXPECT_EQ(read,
            "sheet Sheet1 range A1:G1\n"
            "A1" +
                date +
                " @14=mm-dd-yy\n"
                "B1" +
                date +
                " @22=m/d/yy h:mm\n"
                "C1" +
                date +
                " @164=[$-409]mmmm d, yyyy\n"
                "D1" +
                date +
                " @165=h:mm am/pm\n"
                "E1" +
                date +
                " @166=yyyy\\-mm\\-dd\n"
                "F1 number:" +
                Bits(45000.5) +
                " @167=\"<&>\"0.00\n"
                "G1" +
                date + " @164=[$-409]mmmm d, yyyy\n");
}

// The office's codes of Excel's built-in formats go back to their ids; other codes to Excel's
// syntax; a code whose Excel form is not known here to none.
TEST(ExcelNumberFormatOf, BuiltInCodesBecomeTheirIds) {
  const struct {
    const char* english;
    std::optional<ExcelNumberFormat> expected;
  } kCases[] = {
      {"General", ExcelNumberFormat{0, {}}},
      {"0.00%", ExcelNumberFormat{10, {}}},
      {"M/D/YYYY", ExcelNumberFormat{14, {}}},
      {"H:MM AM/PM", ExcelNumberFormat{18, {}}},
      {"M/D/YYYY H:MM", ExcelNumberFormat{22, {}}},
      {"[H]:MM:SS", ExcelNumberFormat{46, {}}},
      {"@", ExcelNumberFormat{49, {}}},
      {"YYYY-MM-DD", ExcelNumberFormat{-1, "yyyy\\-mm\\-dd"}},
      {"0.000", ExcelNumberFormat{-1, "0.000"}},
      {"BOOLEAN", ExcelNumberFormat{-1, "\"TRUE\";\"TRUE\";\"FALSE\""}},
      {"[NatNum1]0", std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ExcelNumberFormatOf(c.english), c.expected) << c.english;
  }
}

// An empty sheet, and a package of one large deflated part, both open.
TEST(XlsxBookWriter, EmptyAndLargeSheetsOpen) {
  TempFolder folder;
  EXPECT_EQ(WrittenAndRead(folder, std::nullopt, 0, [](XlsxBookWriter&) {}),
            "sheet Sheet1 range A1:A1\n");
  const std::string read = WrittenAndRead(folder, 19'999, 2, [](XlsxBookWriter& book) {
    for (std::int32_t row = 0; row < 20'000; ++row) {
      book.Sheet().Row(row, std::nullopt);
      book.Sheet().Number(0, 0, row);
      book.Sheet().Text(2, 0, "row " + std::to_string(row));
    }
  });
  EXPECT_TRUE(read.starts_with("sheet Sheet1 range A1:C20000\nA1 number:")) << read.substr(0, 200);
  EXPECT_NE(read.find("\nC20000 text:'row 19999' @0=General\n"), std::string::npos);
}

}  // namespace
}  // namespace tavlon::xlsxout
