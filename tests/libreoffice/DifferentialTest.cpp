// The cached mode (sheets read in bulk, writes sent in bulk) against the direct mode (one
// remote call per member access): the same random call sequences over real workbooks must
// give the same answers, the same errors and the same saved files.
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "merge/automation/Argument.h"
#include "merge/automation/OleErrors.h"
#include "spreadsheet/libreoffice/ServerOptions.h"
#include "spreadsheet/numfmt/CellText.h"
#include "tests/libreoffice/OfficeTestSupport.h"
#include "tests/support/TempFolder.h"

namespace tavlon::libreoffice::testing {
namespace {

using automation::ByRef;
using automation::Date;
using automation::EOleError;
using automation::ErrorCode;
using automation::Variant;
using testsupport::TempFolder;

constexpr std::int32_t kDivZero = static_cast<std::int32_t>(0x800A07D7);
constexpr std::int32_t kNotAvailable = static_cast<std::int32_t>(0x800A07FA);

const char* const kFormats[] = {"General", "0.00",           "#,##0", "0.0%",    "YYYY/MM/DD",
                                "HH:MM",   "[$￥-411]#,##0", "@",     "BOOLEAN", "0.00E+00"};

Variant Cell(const Variant& sheet, std::int32_t row, std::int32_t column) {
  return sheet.Get("Cells", {row, column});
}

void SaveAs(const Variant& book, const std::string& path, std::int32_t format) {
  Variant pathArgument(path);
  book.Call("SaveAs", {ByRef(pathArgument), ByRef(format)});
}

// A workbook of mixed content, saved as .xls: numbers, texts that look like numbers, dates,
// truth values, errors, formats, gaps, and two sheets of different extent.
std::string MakeMixedWorkbook(const Variant& app, const TempFolder& folder) {
  Variant book = app.Get("WorkBooks").Get("Add");
  Variant sheet = book.Get("Worksheets", {1});
  std::mt19937 random(7);
  for (std::int32_t r = 2; r <= 40; ++r) {
    for (std::int32_t c = 1; c <= 7; ++c) {
      Variant cell = Cell(sheet, r, c);
      switch (random() % 8) {
        case 0:
          break;  // a gap
        case 1:
          cell.Put("Value", static_cast<double>(random() % 100000) / 100.0);
          break;
        case 2:
          cell.Put("Value", "0" + std::to_string(random() % 1000));
          break;
        case 3:
          cell.Put("Value", Date{45000.0 + static_cast<double>(random() % 400)});
          break;
        case 4:
          cell.Put("NumberFormatLocal", kFormats[random() % std::size(kFormats)]);
          cell.Put("Value", static_cast<double>(random() % 1000));
          break;
        case 5:
          cell.Put("Value", "テキスト " + std::to_string(r) + "," + std::to_string(c));
          break;
        case 6:
          cell.Put("NumberFormatLocal", "0.000");
          break;  // a format without a value
        default:
          cell.Put("Value", ErrorCode{kNotAvailable});
          break;
      }
    }
  }
  std::string path = (folder.Path() / "mixed.xls").string();
  SaveAs(book, path, -4143);
  book.Put("Saved", true);
  book.Call("Close");
  return path;
}

// One application and the workbooks it has open, addressed by number in both modes alike.
struct Side {
  Variant app;
  std::vector<Variant> books;  // the last one is the output workbook
};

// What a call sequence step gave, as text, errors included, so that both sides compare.
template <typename Step>
std::string Outcome(Step step) {
  try {
    return step();
  } catch (const EOleError& error) {
    return std::string("error: ") + error.what();
  }
}

// One random step applied to a side. The random numbers are drawn before, so that both
// sides get the same step.
struct StepPlan {
  int kind;
  std::size_t book, target;
  std::int32_t sheet, row, column, outRow, outColumn;
  unsigned pick;
};

std::string RunStep(Side& side, const StepPlan& p) {
  const Variant& book = side.books[p.book % side.books.size()];
  return Outcome([&]() -> std::string {
    Variant sheets = book.Get("Worksheets");
    std::int32_t count = sheets.Get("Count").ToInteger();
    Variant sheet = book.Get("Worksheets", {1 + p.sheet % count});
    switch (p.kind) {
      case 0: {  // read a cell
        Variant cell = Cell(sheet, p.row, p.column);
        return Describe(cell.Get("Value")) + " " + cell.Get("NumberFormatLocal").ToText();
      }
      case 1: {  // measure the sheet the way the run does
        Variant used = sheet.Get("UsedRange");
        Variant rows = used.Get("Rows").Get("Count");
        Variant columns = used.Get("Columns").Get("Count");
        return sheet.Get("Name").ToText() + " " + Describe(used.Get("Row")) +
               Describe(used.Get("Column")) + Describe(rows) + Describe(columns) +
               Describe(sheet.Get("UsedRange").Get("Rows", {rows}).Get("Row")) +
               Describe(sheet.Get("UsedRange").Get("Columns", {columns}).Get("Column"));
      }
      case 2: {  // copy a cell into the output as the run does: format, then value
        Variant out = side.books.back().Get("Worksheets", {1});
        Cell(out, p.outRow, p.outColumn)
            .Put("NumberFormatLocal", Cell(sheet, p.row, p.column).Get("NumberFormatLocal"));
        Cell(out, p.outRow, p.outColumn).Put("Value", Cell(sheet, p.row, p.column).Get("Value"));
        return "copied";
      }
      case 3: {  // write a value of some kind anywhere, a source workbook too
        const Variant values[] = {Variant(),
                                  Variant(""),
                                  Variant(3.5),
                                  Variant(static_cast<std::int32_t>(p.pick % 500)),
                                  Variant("00" + std::to_string(p.pick % 97)),
                                  Variant("=A1"),
                                  Variant(true),
                                  Variant(Date{45100.25}),
                                  Variant(ErrorCode{kDivZero})};
        Cell(sheet, p.row, p.column).Put("Value", values[p.pick % std::size(values)]);
        return "written";
      }
      case 4:  // write a format
        Cell(sheet, p.row, p.column)
            .Put("NumberFormatLocal", kFormats[p.pick % std::size(kFormats)]);
        return "formatted";
      default:  // a cell outside the sheet
        return Describe(Cell(sheet, 0, p.column).Get("Value"));
    }
  });
}

// Every cell of every sheet of a saved workbook, as text, read through `app`.
std::string Contents(const Variant& app, const std::string& path) {
  Variant book = OpenBook(app, path);
  std::string text;
  std::int32_t count = book.Get("Worksheets").Get("Count").ToInteger();
  for (std::int32_t s = 1; s <= count; ++s) {
    Variant sheet = book.Get("Worksheets", {s});
    Variant used = sheet.Get("UsedRange");
    std::int32_t lastRow = used.Get("Row").ToInteger() + used.Get("Rows").Get("Count").ToInteger();
    std::int32_t lastColumn =
        used.Get("Column").ToInteger() + used.Get("Columns").Get("Count").ToInteger();
    text += "sheet " + sheet.Get("Name").ToText() + " used to " + std::to_string(lastRow - 1) +
            "," + std::to_string(lastColumn - 1) + "\n";
    for (std::int32_t r = 1; r < lastRow; ++r) {
      for (std::int32_t c = 1; c < lastColumn; ++c) {
        Variant cell = Cell(sheet, r, c);
        text += std::to_string(s) + "!" + std::to_string(r) + "," + std::to_string(c) + " " +
                Describe(cell.Get("Value")) + " " + cell.Get("NumberFormatLocal").ToText() + "\n";
      }
    }
  }
  book.Call("Close");
  return text;
}

// The first line where two texts differ, both versions; empty when they are equal.
std::string FirstDifference(const std::string& got, const std::string& expected) {
  std::istringstream a(got);
  std::istringstream b(expected);
  std::string lineA;
  std::string lineB;
  for (;;) {
    bool moreA = static_cast<bool>(std::getline(a, lineA));
    bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return {};
    if (!moreA) lineA = "(end)";
    if (!moreB) lineB = "(end)";
    if (lineA != lineB) return "cached: " + lineA + "\ndirect: " + lineB;
  }
}

TEST(LibreOfficeDifferential, CachedModeAnswersAsDirectCallsDo) {
  // Both modes are of the office: the .xlsx and .ods sources are opened there too, not read
  // in-process.
  ServerOptions directOptions;
  directOptions.sheetAccess = SheetAccess::Direct;
  directOptions.readExcelInProcess = false;
  directOptions.readOdsInProcess = false;
  ServerOptions cachedOptions;
  cachedOptions.readExcelInProcess = false;
  cachedOptions.readOdsInProcess = false;
  Side direct{Variant(CreateLibreOfficeApplication(directOptions)), {}};
  Side cached{Variant(CreateLibreOfficeApplication(cachedOptions)), {}};
  TempFolder folder;
  std::vector<std::string> sources = {ExamplePath("売上.xls"), ExamplePath("名簿.xlsx"),
                                      ExamplePath("在庫.ods"),
                                      MakeMixedWorkbook(direct.app, folder)};

  for (unsigned seed : {1u, 2u}) {
    for (Side* side : {&direct, &cached}) {
      side->books.clear();
      for (const std::string& path : sources) side->books.push_back(OpenBook(side->app, path));
      side->books.push_back(side->app.Get("WorkBooks").Get("Add"));
    }
    std::mt19937 random(seed);
    for (int step = 0; step < 400; ++step) {
      // Reads outnumber writes, as in a merge; cells reach a little past the content.
      static const int kKinds[] = {0, 0, 0, 0, 1, 2, 2, 2, 3, 4, 5};
      StepPlan plan{kKinds[random() % std::size(kKinds)],
                    random() % direct.books.size(),
                    0,
                    static_cast<std::int32_t>(random() % 3),
                    1 + static_cast<std::int32_t>(random() % 45),
                    1 + static_cast<std::int32_t>(random() % 9),
                    1 + static_cast<std::int32_t>(random() % 60),
                    1 + static_cast<std::int32_t>(random() % 12),
                    static_cast<unsigned>(random())};
      std::string expected = RunStep(direct, plan);
      std::string got = RunStep(cached, plan);
      ASSERT_EQ(got, expected) << "seed " << seed << ", step " << step << ", kind " << plan.kind;
    }
    // The saved files: every workbook that was written to, in each format.
    for (std::size_t b = 0; b < direct.books.size(); ++b) {
      for (auto [extension, format] : {std::pair{".xls", -4143}, {".csv", 6}, {".slk", 2}}) {
        std::string stem = "seed" + std::to_string(seed) + "-book" + std::to_string(b);
        std::string directPath = (folder.Path() / (stem + "-direct" + extension)).string();
        std::string cachedPath = (folder.Path() / (stem + "-cached" + extension)).string();
        std::string directOutcome = Outcome([&] {
          SaveAs(direct.books[b], directPath, format);
          return std::string("saved");
        });
        std::string cachedOutcome = Outcome([&] {
          SaveAs(cached.books[b], cachedPath, format);
          return std::string("saved");
        });
        ASSERT_EQ(cachedOutcome, directOutcome);
        if (format == -4143 || format == 2) {
          // Both files are read back alike, by one of the two. (The cached mode writes SYLK
          // itself, the direct mode through the office's filter: the records may come in
          // another order, the cells may not differ.)
          EXPECT_EQ(
              FirstDifference(Contents(cached.app, cachedPath), Contents(cached.app, directPath)),
              "")
              << "seed " << seed << ", book " << b;
        } else if (format == 6) {
          EXPECT_EQ(ReadFile(cachedPath), ReadFile(directPath))
              << "seed " << seed << ", book " << b;
        }
      }
    }
    for (Side* side : {&direct, &cached}) {
      for (const Variant& book : side->books) {
        book.Put("Saved", true);
        book.Call("Close");
      }
    }
  }
  direct.app.Call("Quit");
  cached.app.Call("Quit");
}

// A sheet whose content lies far apart, across the bands in which a cached sheet is read,
// with formats on empty cells between: the cached mode reads only the cells with content.
TEST(LibreOfficeDifferential, ASparseSheetAnswersAsDirectCallsDo) {
  ServerOptions directOptions;
  directOptions.sheetAccess = SheetAccess::Direct;
  Variant direct(CreateLibreOfficeApplication(directOptions));
  Variant cached(CreateLibreOfficeApplication());
  TempFolder folder;
  std::string path = (folder.Path() / "sparse.xls").string();
  {
    Variant book = direct.Get("WorkBooks").Get("Add");
    Variant sheet = book.Get("Worksheets", {1});
    Cell(sheet, 1, 1).Put("Value", "top");
    Cell(sheet, 4096, 2).Put("Value", 1.5);
    Cell(sheet, 4097, 2).Put("Value", ErrorCode{kDivZero});
    Cell(sheet, 4097, 3).Put("NumberFormatLocal", "0.00");
    Cell(sheet, 4098, 4).Put("NumberFormatLocal", "YYYY/MM/DD");
    Cell(sheet, 4098, 4).Put("Value", Date{45000});
    Cell(sheet, 9000, 6).Put("Value", "far");
    Cell(sheet, 12000, 1).Put("NumberFormatLocal", "@");
    SaveAs(book, path, -4143);
    book.Put("Saved", true);
    book.Call("Close");
  }
  std::string cells[2];
  Variant* apps[2] = {&direct, &cached};
  for (int side = 0; side < 2; ++side) {
    Variant book = OpenBook(*apps[side], path);
    Variant sheet = book.Get("Worksheets", {1});
    Variant used = sheet.Get("UsedRange");
    cells[side] =
        Describe(used.Get("Rows").Get("Count")) + Describe(used.Get("Columns").Get("Count"));
    for (std::int32_t r : {1, 2, 4095, 4096, 4097, 4098, 4099, 8999, 9000, 9001, 12000}) {
      for (std::int32_t c = 1; c <= 7; ++c) {
        Variant cell = Cell(sheet, r, c);
        cells[side] += "\n" + std::to_string(r) + "," + std::to_string(c) + " " +
                       Describe(cell.Get("Value")) + " " + cell.Get("NumberFormatLocal").ToText();
      }
    }
    book.Call("Close");
  }
  EXPECT_EQ(FirstDifference(cells[1], cells[0]), "");
  EXPECT_NE(cells[1].find("9000,6 String(\"far\")"), std::string::npos) << cells[1];
  direct.Call("Quit");
  cached.Call("Quit");
}

// The files that the cached mode writes in this process (SYLK always, CSV when every format
// can be shown here, Excel 97 when every format's Excel code is known here) against the
// office's own filters, which the direct mode keeps: the same CSV bytes, the same cells read
// back from SYLK, the same sheet, used range and cells (value, kind and format) read back
// from the .xls by the office and by xlrd. The cells start at C3, so that the empty rows and
// columns before them count too; the last case, a number whose general format only the
// office shows, sends that CSV to the office in the cached mode as well.
TEST(LibreOfficeDifferential, OutputsWrittenHereAreTheFilesTheOfficeWrites) {
  const struct {
    const char* format;  // nullptr: the cell's format is left as it is
    Variant value;
  } kCells[] = {
      {nullptr, Variant("plain")},
      {nullptr, Variant("a,b")},
      {nullptr, Variant("say \"hi\"")},
      {nullptr, Variant("two\nlines")},
      {nullptr, Variant("carriage\rreturn")},
      {nullptr, Variant("both\r\nends")},
      {nullptr, Variant("tab\tand;semicolon")},
      {nullptr, Variant(" lead and trail ")},
      {nullptr, Variant("日本語")},
      {nullptr, Variant("three\nshort\nlines")},
      {nullptr, Variant(std::string(9000, 'x') + "日本語" + std::string(9000, 'y'))},
      {nullptr, Variant("0012")},
      {nullptr, Variant(0.0)},
      {nullptr, Variant(-7.0)},
      {nullptr, Variant(0.5)},
      {nullptr, Variant(1234567.891)},
      {nullptr, Variant(0.1 + 0.2)},
      {nullptr, Variant(123456789012.0)},
      {nullptr, Variant(0.00123)},
      {"0.00", Variant(3.14159)},
      {"#,##0", Variant(1234567.0)},
      {"#,##0.00", Variant(-1234.5)},
      {"#,##0.00;[RED]-#,##0.00", Variant(-5.0)},
      {"0.0%", Variant(0.256)},
      {"YYYY/MM/DD", Variant(Date{45293.0})},
      {"HH:MM", Variant(Date{0.75})},
      {"YYYY-MM-DD HH:MM:SS", Variant(Date{45293.5})},
      {"[$￥-411]#,##0", Variant(1500.0)},
      {"0.00E+00", Variant(12345.0)},
      {"@", Variant(42.0)},
      {nullptr, Variant(true)},
      {nullptr, Variant(false)},
      {nullptr, Variant(ErrorCode{kDivZero})},
      {nullptr, Variant(ErrorCode{kNotAvailable})},
  };
  // Every cell of the first output can be shown here, so that the cached mode writes its CSV
  // itself.
  for (const auto& cell : kCells) {
    const bool logical = cell.value.Kind() == automation::VariantKind::Boolean;
    const char* code = cell.format != nullptr ? cell.format : logical ? "BOOLEAN" : "General";
    const spreadsheet::CellContent content = cell.value.Kind() == automation::VariantKind::Date
                                                 ? Variant(cell.value.DateValue().serial)
                                             : logical ? Variant(cell.value.Boolean() ? 1.0 : 0.0)
                                                       : cell.value;
    ASSERT_TRUE(numfmt::CellText(code, content)) << code << " " << Describe(cell.value);
  }
  TempFolder folder;
  std::string contents[2];
  std::string csv[2];
  std::string xlrd[2];
  const char* const kSides[] = {"direct", "cached"};
  for (int side = 0; side < 2; ++side) {
    ServerOptions options;
    options.sheetAccess = side == 0 ? SheetAccess::Direct : SheetAccess::Cached;
    // The .xls files are read back by the office, not by the reader here.
    options.readExcelInProcess = false;
    Variant app(CreateLibreOfficeApplication(options));
    for (bool officeOnly : {false, true}) {
      Variant book = app.Get("WorkBooks").Get("Add");
      Variant sheet = book.Get("Worksheets", {1});
      std::int32_t row = 3;
      for (const auto& cell : kCells) {
        Cell(sheet, row, 3).Put("Value", "case " + std::to_string(row));
        if (cell.format != nullptr) Cell(sheet, row, 4).Put("NumberFormatLocal", cell.format);
        Cell(sheet, row, 4).Put("Value", cell.value);
        ++row;
      }
      if (officeOnly) Cell(sheet, row, 5).Put("Value", 9007199254740993.0);
      const std::string stem = std::string(kSides[side]) + (officeOnly ? "-office" : "-here");
      const std::string csvPath = (folder.Path() / (stem + ".csv")).string();
      const std::string sylkPath = (folder.Path() / (stem + ".slk")).string();
      const std::string xlsPath = (folder.Path() / (stem + ".xls")).string();
      SaveAs(book, csvPath, 6);
      SaveAs(book, sylkPath, 2);
      SaveAs(book, xlsPath, -4143);
      book.Put("Saved", true);
      book.Call("Close");
      csv[side] += ReadFile(csvPath);
      contents[side] += Contents(app, sylkPath) + Contents(app, xlsPath);
      xlrd[side] += XlrdCells(xlsPath, true);
    }
    app.Call("Quit");
  }
  EXPECT_EQ(csv[1], csv[0]);
  EXPECT_EQ(FirstDifference(contents[1], contents[0]), "");
  EXPECT_EQ(FirstDifference(xlrd[1], xlrd[0]), "");
  EXPECT_NE(csv[1].find("\"say \"\"hi\"\"\""), std::string::npos) << csv[1];
}

// The number formats of a new workbook kept in this process against those of an office
// document (the direct mode's): one table of codes, each set on a cell of both, read back
// with a value that shows its kind; then the standard format that each kind of value takes
// in a cell of the general format. The codes reach past what the renderer reads, so that
// the answers asked of the office count too.
TEST(LibreOfficeDifferential, TheHeldFormatsAnswerAsTheOfficesDo) {
  const char* const kCodes[] = {"General",
                                "0",
                                "0.00",
                                "#,##0",
                                "#,##0.00;[RED]-#,##0.00",
                                "0.0%",
                                "0.00E+00",
                                "# ?/?",
                                "@",
                                "BOOLEAN",
                                "YYYY/MM/DD",
                                "M/D/YYYY",
                                "YYYY-MM-DD HH:MM:SS",
                                "HH:MM",
                                "MM:SS",
                                "[HH]:MM:SS",
                                "H:MM AM/PM",
                                "[$-411]GGGE\"年\"M\"月\"D\"日\"",
                                "[$￥-411]#,##0",
                                "#,##0\"円\"",
                                "0.00_);(0.00)",
                                "yyyy/mm/dd",
                                "hh:mm",
                                "[NatNum1]0",
                                "0.0.0[",
                                "[$-F800]DDDD, MMMM DD, YYYY"};
  const Variant kValues[] = {Variant(Date{45293.0}), Variant(Date{0.75}),
                             Variant(Date{45293.5}), Variant(automation::Currency{12'345'000}),
                             Variant(true),          Variant(1234.5)};
  std::string answers[2];
  for (int side = 0; side < 2; ++side) {
    ServerOptions options;
    options.sheetAccess = side == 0 ? SheetAccess::Direct : SheetAccess::Cached;
    Variant app(CreateLibreOfficeApplication(options));
    Variant book = app.Get("WorkBooks").Get("Add");
    Variant sheet = book.Get("Worksheets", {1});
    std::int32_t row = 1;
    for (const char* code : kCodes) {
      Variant cell = Cell(sheet, row++, 1);
      answers[side] +=
          std::string(code) + " -> " + Outcome([&] {
            cell.Put("NumberFormatLocal", code);
            cell.Put("Value", 45293.25);
            return cell.Get("NumberFormatLocal").ToText() + " " + Describe(cell.Get("Value"));
          }) +
          "\n";
    }
    for (const Variant& value : kValues) {
      Variant cell = Cell(sheet, row++, 1);
      cell.Put("Value", value);
      answers[side] += Describe(value) + " -> " + cell.Get("NumberFormatLocal").ToText() + " " +
                       Describe(cell.Get("Value")) + "\n";
    }
    book.Put("Saved", true);
    book.Call("Close");
    app.Call("Quit");
  }
  EXPECT_EQ(FirstDifference(answers[1], answers[0]), "") << answers[0];
}

}  // namespace
}  // namespace tavlon::libreoffice::testing
