// The merge run end to end: the three sample workbooks (.xls, .xlsx, .ods) merged by the
// LibreOffice-backed spreadsheet application with one row skipped at the head and one at
// the tail of every sheet, saved in each output format and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "merge/MergeEngine.h"
#include "merge/automation/Argument.h"
#include "merge/automation/ServerRegistry.h"
#include "spreadsheet/libreoffice/LibreOfficeServer.h"
#include "tests/libreoffice/OfficeTestSupport.h"
#include "tests/support/OfficeFinder.h"
#include "tests/support/RecordingRun.h"
#include "tests/support/TempFolder.h"

namespace tavlon::endtoend {
namespace {

using automation::ByRef;
using automation::Variant;
using automation::VariantKind;

// Listed in this order; the output goes beside the first.
const char* const kSamples[] = {"売上.xls", "名簿.xlsx", "在庫.ods"};

// What an output cell must hold once the saved file is read back.
struct Expect {
  VariantKind kind;  // Empty, String, Double (any number) or Date
  std::string text;
  double number = 0;
};
Expect Empty() { return {VariantKind::Empty, {}, 0}; }
Expect Text(std::string text) { return {VariantKind::String, std::move(text), 0}; }
Expect Number(double number) { return {VariantKind::Double, {}, number}; }
Expect Date(double serial) { return {VariantKind::Date, {}, serial}; }

struct ExpectedRow {
  std::string book;
  std::string sheet;
  std::vector<Expect> cells;  // from output column 3 on
};

// The samples' rows between their header and their closing row (examples/make-examples.py
// writes them). 在庫.ods's used range is C5:D8, so its rows 2 to 4 and its columns A and B
// are copied too, empty.
const std::vector<ExpectedRow> kExpectedRows = {
    {"売上.xls", "東京", {Date(45383), Text("りんご"), Number(1200), Number(0.875)}},
    {"売上.xls", "東京", {Date(45384), Text("みかん"), Number(980), Number(1.05)}},
    {"売上.xls", "東京", {Date(45385), Text("合計"), Number(2180), Number(0.5)}},
    {"売上.xls", "大阪", {Date(45422), Text("ぶどう"), Number(3000), Number(0.333)}},
    {"名簿.xlsx", "会員", {Text("00123"), Text("山田 太郎"), Text("1-2")}},
    {"名簿.xlsx", "会員", {Text("00456"), Text("佐藤 花子"), Empty()}},
    {"名簿.xlsx", "会員", {Text("07890"), Text("鈴木 一郎"), Number(42.5)}},
    {"在庫.ods", "倉庫", {Empty(), Empty(), Empty(), Empty()}},
    {"在庫.ods", "倉庫", {Empty(), Empty(), Empty(), Empty()}},
    {"在庫.ods", "倉庫", {Empty(), Empty(), Empty(), Empty()}},
    {"在庫.ods", "倉庫", {Empty(), Empty(), Text("品番"), Text("数量")}},
    {"在庫.ods", "倉庫", {Empty(), Empty(), Text("A-001"), Number(12)}},
    {"在庫.ods", "倉庫", {Empty(), Empty(), Text("B-002"), Number(0)}},
};

// The CSV output holds each cell as its format shows it: the date as a date, the amounts
// and shares in their formats, "00123" as written, an empty cell as nothing.
const std::string kCsvText =
    "売上.xls,東京,2024/04/01,りんご,\"￥1,200\",87.5%\n"
    "売上.xls,東京,2024/04/02,みかん,￥980,105.0%\n"
    "売上.xls,東京,2024/04/03,合計,\"￥2,180\",50.0%\n"
    "売上.xls,大阪,2024/05/10,ぶどう,\"￥3,000\",33.3%\n"
    "名簿.xlsx,会員,00123,山田 太郎,1-2,\n"
    "名簿.xlsx,会員,00456,佐藤 花子,,\n"
    "名簿.xlsx,会員,07890,鈴木 一郎,42.5,\n"
    "在庫.ods,倉庫,,,,\n"
    "在庫.ods,倉庫,,,,\n"
    "在庫.ods,倉庫,,,,\n"
    "在庫.ods,倉庫,,,品番,数量\n"
    "在庫.ods,倉庫,,,A-001,12\n"
    "在庫.ods,倉庫,,,B-002,0\n";

// Where each expected row comes from in its sample: (sheet index, source row).
struct SourceRow {
  int sheet;
  int row;
};
const std::vector<SourceRow> kSourceRows = {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {1, 2}, {1, 3}, {1, 4},
                                            {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}};

// An office of its own for reading files back, shared by all tests of this binary.
class ReadBackOffice : public ::testing::Environment {
 public:
  static Variant& App() {
    static Variant app;
    return app;
  }
  void SetUp() override { libreoffice::RegisterLibreOfficeServer(); }
  void TearDown() override {
    if (App().IsObject()) App().Call("Quit");
    App() = Variant();
  }
};
const ::testing::Environment* const kReadBackOffice =
    ::testing::AddGlobalTestEnvironment(new ReadBackOffice);

const Variant& Reader() {
  Variant& app = ReadBackOffice::App();
  if (!app.IsObject()) app = automation::CreateOleObject("Excel.Application");
  return app;
}

Variant OpenBook(std::string path) { return Reader().Get("WorkBooks").Call("Open", {ByRef(path)}); }

Variant CellOf(const Variant& book, std::int32_t sheet, std::int32_t row, std::int32_t column) {
  return book.Get("Worksheets", {sheet}).Get("Cells", {row, column});
}

std::int32_t LastRowOf(const Variant& sheet) {
  const Variant count = sheet.Get("UsedRange").Get("Rows").Get("Count");
  return sheet.Get("UsedRange").Get("Rows", {count}).Get("Row").ToInteger();
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void ExpectCell(const Variant& value, const Expect& expect, const std::string& where) {
  SCOPED_TRACE(where + ": " + Describe(value));
  switch (expect.kind) {
    case VariantKind::Empty:
      EXPECT_TRUE(value.IsEmpty()) << "an empty cell stays empty";
      break;
    case VariantKind::String:
      ASSERT_EQ(value.Kind(), VariantKind::String) << "a text stays a text";
      EXPECT_EQ(value.String(), expect.text);
      break;
    case VariantKind::Date:
      ASSERT_EQ(value.Kind(), VariantKind::Date) << "a date stays a date";
      EXPECT_EQ(value.DateValue().serial, expect.number);
      break;
    default: {
      const VariantKind kind = value.Kind();
      ASSERT_TRUE(kind == VariantKind::Double || kind == VariantKind::Integer ||
                  kind == VariantKind::Currency)
          << "a number stays a number";
      const double number = kind == VariantKind::Double ? value.Double()
                            : kind == VariantKind::Integer
                                ? value.Integer()
                                : static_cast<double>(value.CurrencyValue().scaled) / 1e4;
      EXPECT_NEAR(number, expect.number, 1e-9);
    }
  }
}

struct MergeResult {
  testsupport::RecordingRunView view;
  testsupport::ScriptedDialogs dialogs;
  int endRequests = 0;
};

// Copies the samples into `folder` and merges them there, as the window's run does.
void RunMerge(const testsupport::TempFolder& folder, int formatIndex, MergeResult& result) {
  std::vector<merge::FileRow> rows;
  for (const char* sample : kSamples) {
    std::filesystem::copy_file(std::filesystem::path(TAVLON_EXAMPLES_DIR) / sample,
                               folder.Path() / sample);
    rows.push_back({sample, folder.Path().string()});
  }
  testsupport::ListRunHost host(rows, formatIndex);
  merge::MergeState state;
  state.SkipFirst = 1;
  state.SkipLast = 1;
  state.ExcelApp = automation::CreateOleObject("Excel.Application");
  merge::MergeEngine(state, host, result.view, result.dialogs).CallExcel();
  result.endRequests = host.EndRequests();
}

struct FormatCase {
  const char* extension;
  int formatIndex;
};
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.extension; }

class MergeRun : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MergeRun, SavesEveryKeptRowOfTheThreeSamples) {
  const FormatCase& c = GetParam();
  testsupport::TempFolder folder;
  MergeResult result;
  const testsupport::OfficeFinder ours = testsupport::OfficeFinder::StartedBy(getpid());
  const std::set<pid_t> officesBefore = ours.Pids();
  RunMerge(folder, c.formatIndex, result);
  EXPECT_EQ(ours.Pids(), officesBefore) << "the run's office ends with its Quit";

  EXPECT_EQ(result.endRequests, 1);
  EXPECT_TRUE(result.dialogs.SaveDialogsShown().empty());
  EXPECT_TRUE(result.dialogs.Messages().empty());
  EXPECT_EQ(result.view.BarPositions(3), (std::vector<int>{33, 66, 100}));
  std::vector<std::string> shown;
  for (const std::string& event : result.view.EventTexts()) {
    if (event.starts_with("Label")) shown.push_back(event);
  }
  const std::vector<std::string> expectedShown = {
      "Label2=売上.xls", "Label1=東京",     "Label1=大阪", "Label2=名簿.xlsx",
      "Label1=会員",     "Label2=在庫.ods", "Label1=倉庫"};
  EXPECT_EQ(shown, expectedShown);

  const std::string output = folder.Path().string() + "/tavlon." + c.extension;
  ASSERT_TRUE(std::filesystem::is_regular_file(output)) << output;
  if (std::string(c.extension) == "csv") {
    // Read as the bytes written: an office reading it back would take "00123" for a number.
    EXPECT_EQ(ReadText(output), kCsvText);
    return;
  }

  Variant book = OpenBook(output);
  const Variant sheet = book.Get("Worksheets", {1});
  EXPECT_EQ(LastRowOf(sheet), static_cast<std::int32_t>(kExpectedRows.size()));
  std::vector<Variant> sources;
  for (const char* sample : kSamples) sources.push_back(OpenBook(folder.Path() / sample));

  std::size_t source = 0;
  for (std::size_t i = 0; i < kExpectedRows.size(); ++i) {
    const ExpectedRow& row = kExpectedRows[i];
    if (i > 0 && row.book != kExpectedRows[i - 1].book) ++source;
    const std::int32_t outRow = static_cast<std::int32_t>(i + 1);
    const std::string where = std::string(c.extension) + " row " + std::to_string(outRow);
    ExpectCell(CellOf(book, 1, outRow, 1).Get("Value"), Text(row.book), where + " column 1");
    ExpectCell(CellOf(book, 1, outRow, 2).Get("Value"), Text(row.sheet), where + " column 2");
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
      const std::int32_t column = static_cast<std::int32_t>(k + 3);
      const std::string at = where + " column " + std::to_string(column);
      const Variant out = CellOf(book, 1, outRow, column);
      const Variant value = out.Get("Value");
      ExpectCell(value, row.cells[k], at);
      // The format travels with the value: the output cell shows it as the source did. A
      // text that reads like a number is marked as text ("@") in a cell of the standard
      // format, so that it stays a text.
      const Variant in = CellOf(sources[source], kSourceRows[i].sheet, kSourceRows[i].row,
                                static_cast<std::int32_t>(k + 1));
      const std::string inFormat = in.Get("NumberFormatLocal").ToText();
      const std::string outFormat = out.Get("NumberFormatLocal").ToText();
      if (value.Kind() == VariantKind::String && inFormat == "General" && outFormat == "@") {
        continue;
      }
      EXPECT_EQ(outFormat, inFormat) << at;
    }
    ExpectCell(
        CellOf(book, 1, outRow, static_cast<std::int32_t>(row.cells.size() + 3)).Get("Value"),
        Empty(), where + " after its last cell");
  }
  for (Variant& opened : sources) opened.Call("Close");
  book.Call("Close");
}

// An .xls holds typed booleans and error constants as records that the office reads as the
// numbers 1 and 0 and as #N/A: the merge keeps what the file holds, in every format.
TEST_P(MergeRun, KeepsTheBooleanAndErrorConstantsOfAnXls) {
  const FormatCase& c = GetParam();
  testsupport::TempFolder folder;
  std::filesystem::copy_file(std::filesystem::path(TAVLON_FIXTURES_DIR) / "constants.xls",
                             folder.Path() / "constants.xls");
  testsupport::ListRunHost host({{"constants.xls", folder.Path().string()}}, c.formatIndex);
  merge::MergeState state;
  state.ExcelApp = automation::CreateOleObject("Excel.Application");
  MergeResult result;
  merge::MergeEngine(state, host, result.view, result.dialogs).CallExcel();

  const std::string output = folder.Path().string() + "/tavlon." + c.extension;
  ASSERT_TRUE(std::filesystem::is_regular_file(output)) << output;
  if (std::string(c.extension) == "csv") {
    EXPECT_EQ(ReadText(output),
              "constants.xls,定数,TRUE,FALSE,#NULL!,#DIV/0!,#VALUE!,#REF!,#NAME?,#NUM!,#N/A\n"
              "constants.xls,定数,1,TRUE,,,,,,,\n");
    return;
  }
  if (std::string(c.extension) == "xls") {
    // The office, reading an .xls back, would bend these values itself: the file is read
    // as Excel's own format describes it.
    EXPECT_EQ(libreoffice::testing::XlrdCells(output),
              "text:constants.xls|text:定数|bool:TRUE|bool:FALSE|error:#NULL!|error:#DIV/0!|"
              "error:#VALUE!|error:#REF!|error:#NAME?|error:#NUM!|error:#N/A\n"
              "text:constants.xls|text:定数|number:1.0|text:TRUE|empty:|empty:|empty:|empty:|"
              "empty:|empty:|empty:\n");
    return;
  }
  // SYLK, .xlsx and .ods are read back by the office, which reads them as written.
  const std::vector<Variant> expected = {
      true,
      false,
      automation::ErrorCode{static_cast<std::int32_t>(0x800A07D0)},  // #NULL!
      automation::ErrorCode{static_cast<std::int32_t>(0x800A07D7)},  // #DIV/0!
      automation::ErrorCode{static_cast<std::int32_t>(0x800A07DF)},  // #VALUE!
      automation::ErrorCode{static_cast<std::int32_t>(0x800A07E7)},  // #REF!
      automation::ErrorCode{static_cast<std::int32_t>(0x800A07ED)},  // #NAME?
      automation::ErrorCode{static_cast<std::int32_t>(0x800A07F4)},  // #NUM!
      automation::ErrorCode{static_cast<std::int32_t>(0x800A07FA)},  // #N/A
  };
  Variant book = OpenBook(output);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const std::int32_t column = static_cast<std::int32_t>(k + 3);
    EXPECT_EQ(CellOf(book, 1, 1, column).Get("Value"), expected[k])
        << c.extension << " column " << column;
  }
  EXPECT_EQ(CellOf(book, 1, 2, 3).Get("Value"), Variant(1.0)) << "a number stays a number";
  EXPECT_EQ(CellOf(book, 1, 2, 4).Get("Value"), Variant("TRUE")) << "a text stays a text";
  book.Call("Close");
}

INSTANTIATE_TEST_SUITE_P(OutputFormats, MergeRun,
                         ::testing::Values(FormatCase{"slk", 0}, FormatCase{"csv", 1},
                                           FormatCase{"xls", 2}, FormatCase{"xlsx", 3},
                                           FormatCase{"ods", 4}),
                         [](const ::testing::TestParamInfo<FormatCase>& param) {
                           return std::string(param.param.extension);
                         });

}  // namespace
}  // namespace tavlon::endtoend
