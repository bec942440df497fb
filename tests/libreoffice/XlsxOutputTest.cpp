// .xlsx outputs written in this process: the office does not start for them, openpyxl reads
// every number back to the last bit and the built-in date formats by their ids, and the real
// office, as a witness, opens the file and reads back every value, kind and format code that
// was put, texts with the characters that need Excel's escapes among them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "merge/automation/Argument.h"
#include "spreadsheet/libreoffice/LibreOfficeServer.h"
#include "spreadsheet/libreoffice/ServerOptions.h"
#include "spreadsheet/model/CellErrors.h"
#include "tests/libreoffice/OfficeTestSupport.h"
#include "tests/support/OfficeFinder.h"
#include "tests/support/TempFolder.h"

namespace tavlon::libreoffice::testing {
namespace {

using automation::ByRef;
using automation::Variant;
using automation::VariantKind;
using testsupport::TempFolder;

// A cell put into the output as a run copies it from a source: its format code, and its
// value (a date of a date format).
struct PutCell {
  std::string format;
  Variant value;
};

std::string Bits(double value) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return hex;
}

// 263 doubles of random bits, every one finite, and the values whose 15 digits are not
// their own.
std::vector<double> RandomDoubles() {
  std::vector<double> values = {0.1 + 0.2, 1.0 / 3.0, 3.0 / 7.0, 45000.999999999993,
                                9007199254740993.0};
  std::mt19937_64 random(263);
  while (values.size() < 263) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value) && value != 0.0) values.push_back(value);
  }
  return values;
}

// The last row: a cell of each kind and format.
const std::vector<PutCell>& KindsRow() {
  static const std::vector<PutCell> row = {
      {"M/D/YYYY", Variant(automation::Date{45000.0})},
      {"M/D/YYYY H:MM", Variant(automation::Date{45000.75})},
      {"YYYY-MM-DD", Variant(automation::Date{45001.0})},
      {"0.00%", Variant(0.125)},
      {"H:MM AM/PM", Variant(automation::Date{0.75})},
      {"General", Variant("bell\x07, _x000D_ and CR LF\r\nend")},
      {"BOOLEAN", Variant(true)},
      {"General", Variant(spreadsheet::CellError(spreadsheet::cellerror::kDiv0))},
      {"@", Variant("  0012  ")},
  };
  return row;
}

Variant Cell(const Variant& book, std::int32_t row, std::int32_t column) {
  return book.Get("Worksheets", {1}).Get("Cells", {row, column});
}

// Writes the doubles in column A and the kinds row below them to `path` through `app`.
void SaveOutput(const Variant& app, const std::vector<double>& doubles, const std::string& path) {
  Variant book = app.Get("WorkBooks").Get("Add");
  for (std::size_t i = 0; i < doubles.size(); ++i) {
    Cell(book, static_cast<std::int32_t>(i + 1), 1).Put("Value", doubles[i]);
  }
  const auto kindsRow = static_cast<std::int32_t>(doubles.size() + 1);
  for (std::size_t c = 0; c < KindsRow().size(); ++c) {
    const Variant cell = Cell(book, kindsRow, static_cast<std::int32_t>(c + 1));
    cell.Put("NumberFormatLocal", KindsRow()[c].format);
    cell.Put("Value", KindsRow()[c].value);
  }
  Variant file(path);
  Variant format(51);
  book.Call("SaveAs", {ByRef(file), ByRef(format)});
  book.Put("Saved", true);
  book.Call("Close");
}

TEST(XlsxOutput, WrittenHereExactlyAndOpenedByTheOffice) {
  TempFolder folder;
  TempFolder profiles;  // where a started office would make its profile
  testsupport::ScopedTmpDir tmpDir(profiles.Path());
  const std::string path = (folder.Path() / "out.xlsx").string();
  const std::vector<double> doubles = RandomDoubles();
  {
    Variant app(CreateLibreOfficeApplication());
    SaveOutput(app, doubles, path);
    EXPECT_EQ(testsupport::OfficeFinder::StartedBy(getpid()).Find(), std::vector<RunningOffice>{});
    app.Call("Quit");
  }

  // openpyxl: each number's bits, and the built-in formats 14 and 22 by their ids.
  const std::string read = OpenpyxlCells(path);
  for (std::size_t i = 0; i < doubles.size(); ++i) {
    const std::string line =
        "\nA" + std::to_string(i + 1) + " number:" + Bits(doubles[i]) + " @0=General\n";
    EXPECT_NE(read.find(line), std::string::npos) << "row " << i + 1 << ": " << doubles[i];
  }
  const std::string kinds = std::to_string(doubles.size() + 1);
  EXPECT_NE(read.find("\nA" + kinds + " date:" + Bits(45000.0) + " @14="), std::string::npos)
      << read.substr(read.size() - 600);
  EXPECT_NE(read.find("\nB" + kinds + " date:" + Bits(45000.75) + " @22="), std::string::npos);
  EXPECT_NE(read.find("\nC" + kinds + " date:" + Bits(45001.0) + " @164=yyyy\\-mm\\-dd"),
            std::string::npos);

  // The office: the same values, kinds and codes, a text's CR LF kept as LF.
  ServerOptions officeReads;
  officeReads.readExcelInProcess = false;
  Variant office(CreateLibreOfficeApplication(officeReads));
  Variant book = OpenBook(office, path);
  for (std::size_t i = 0; i < doubles.size(); ++i) {
    const Variant value = Cell(book, static_cast<std::int32_t>(i + 1), 1).Get("Value");
    ASSERT_EQ(value.Kind(), VariantKind::Double) << Describe(value);
    EXPECT_EQ(Bits(value.Double()), Bits(doubles[i])) << "row " << i + 1 << ": " << doubles[i];
  }
  for (std::size_t c = 0; c < KindsRow().size(); ++c) {
    const PutCell& put = KindsRow()[c];
    const Variant cell =
        Cell(book, static_cast<std::int32_t>(doubles.size() + 1), static_cast<std::int32_t>(c + 1));
    Variant expected = put.value;
    if (expected.Kind() == VariantKind::String) {
      std::string text = expected.String();
      if (const std::size_t crlf = text.find("\r\n"); crlf != std::string::npos) {
        text.erase(crlf, 1);
      }
      expected = Variant(text);
    }
    EXPECT_EQ(Describe(cell.Get("Value")), Describe(expected)) << "column " << c + 1;
    EXPECT_EQ(cell.Get("NumberFormatLocal").ToText(), put.format) << "column " << c + 1;
  }
  book.Call("Close");
  office.Call("Quit");
}

}  // namespace
}  // namespace tavlon::libreoffice::testing
