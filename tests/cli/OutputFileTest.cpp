// The built tavlon-merge's output files, on real workbooks made here with the real office:
// what each format keeps of a cell (every digit of a number, the whole of a text, or an
// error naming the cell that it cannot keep), and how an output replaces the file that was
// there: only once it is complete, so that a full disk or a signal during the save leaves
// that file as it was and no temporary file behind.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/CommandFixture.h"
#include "tests/cli/CommandRunner.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Writes `name`.ods in `folder`: one sheet named `sheet` whose cell A1 holds "short" and B2
// a text of `length` characters, "x" repeated and "end". Written as the OpenDocument files
// that the office reads: a zip of the mimetype, a manifest and the content.
void WriteOdsWithText(const fs::path& folder, const std::string& name, const std::string& sheet,
                      int length) {
  RunPython(folder, R"(import zipfile
text = "x" * )" + std::to_string(length - 3) +
                        R"( + "end"
content = ('<?xml version="1.0" encoding="UTF-8"?>'
  '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
  ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"'
  ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
  '<office:body><office:spreadsheet><table:table table:name=")" +
                        sheet + R"(">'
  '<table:table-row><table:table-cell office:value-type="string"><text:p>short</text:p>'
  '</table:table-cell></table:table-row>'
  '<table:table-row><table:table-cell/><table:table-cell office:value-type="string"><text:p>'
  + text + '</text:p></table:table-cell></table:table-row>'
  '</table:table></office:spreadsheet></office:body></office:document-content>')
manifest = ('<?xml version="1.0" encoding="UTF-8"?>'
  '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"'
  ' manifest:version="1.2"><manifest:file-entry manifest:full-path="/"'
  ' manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
  '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
  '</manifest:manifest>')
with zipfile.ZipFile(")" +
                        name + R"(.ods", "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)
)");
}

// The numbers of a SYLK file's C records, by row and column, read from their K fields as
// any reader reads them; texts (quoted) are left out.
std::map<std::pair<int, int>, double> SylkNumbers(const std::string& sylk) {
  std::map<std::pair<int, int>, double> numbers;
  int row = 1;
  int column = 1;
  for (const std::string& line : Lines(sylk)) {
    if (!line.starts_with("C;")) continue;
    std::istringstream fields(line.substr(2));
    for (std::string field; std::getline(fields, field, ';');) {
      if (field.starts_with("Y")) row = std::stoi(field.substr(1));
      if (field.starts_with("X")) column = std::stoi(field.substr(1));
      if (field.starts_with("K")) {
        if (field.size() > 1 && field[1] != '"') {
          double value = 0;
          const char* end = field.data() + field.size();
          auto [next, error] = std::from_chars(field.data() + 1, end, value);
          EXPECT_TRUE(error == std::errc() && next == end) << line;
          numbers[{row, column}] = value;
        }
        break;
      }
    }
  }
  return numbers;
}

// The names in `folder`, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes amounts.xls in `folder`: 3,000 rows of 4 numbers, each with the format
// "#,##0.00", so that the SYLK output holds about as many bytes of format records as a
// third of its cell records; and amounts-in-euros.xls, the same numbers of the format
// '#,##0.00 "EUR"', whose Excel 97 output only the office writes (its Excel form is not
// known here).
void WriteAmounts(const fs::path& folder) {
  RunPython(folder, R"(import xlwt
for name, code in (("amounts.xls", "#,##0.00"), ("amounts-in-euros.xls", '#,##0.00 "EUR"')):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Amounts")
    style = xlwt.easyxf(num_format_str=code)
    for row in range(3000):
        for column in range(4):
            sheet.write(row, column, row * 4 + column + 0.25, style)
    book.save(name)
)");
}

// A file system of `bytes` bytes mounted on `folder` while this object lives (a tmpfs,
// which only root may mount): a disk that fills up at a known size.
class SmallDisk {
 public:
  SmallDisk(const fs::path& folder, std::size_t bytes) : folder_(folder) {
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = mount("tavlon-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

constexpr std::size_t kPage = 4096;

class OutputFileTest : public CommandFixture {
 protected:
  OutputFileTest() : CommandFixture("tavlon-output") {}
};

// The office's SYLK writer keeps 15 significant digits; every number must come back as the
// same double, as it does from an .xls output. The input is an .xls file, which holds each
// number as the double itself.
TEST_F(OutputFileTest, ASylkOutputKeepsEveryDigitOfItsNumbers) {
  const std::vector<std::pair<const char*, double>> kNumbers = {
      {"2**53", 9007199254740992.0},
      {"0.1", 0.1},
      {"1e-300", 1e-300},
      {"123456789012345678", 123456789012345678.0},
      {"-0.5", -0.5},
      {"1/3", 1.0 / 3},
      {"2**53 - 1", 9007199254740991.0},
      {"0.1 + 0.2", 0.1 + 0.2},
      {"-1.7976931348623157e308", -1.7976931348623157e308},
      {"5e-324", 5e-324},
      {"45383.5", 45383.5},  // shown as a date: its format is kept too
  };
  std::string values;
  for (const auto& [python, value] : kNumbers) values += std::string(python) + ", ";
  RunPython(In(), R"(import xlwt
values = [)" + values +
                      R"(]
book = xlwt.Workbook()
sheet = book.add_sheet("Numbers")
for row, value in enumerate(values):
    if row + 1 < len(values):
        sheet.write(row, 0, float(value))
    else:
        sheet.write(row, 0, float(value), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
book.save("numbers.xls")
)");

  const fs::path output = temp_.Path() / "out.slk";
  const CommandResult result = Run({"--output", output.string(), In("numbers.xls")});
  ASSERT_EQ(result.end.exitCode, 0) << result.err;
  const std::string sylk = ReadFile(output);
  const std::map<std::pair<int, int>, double> numbers = SylkNumbers(sylk);
  for (std::size_t i = 0; i < kNumbers.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    SCOPED_TRACE(kNumbers[i].first);
    const auto found = numbers.find({row, 3});
    ASSERT_NE(found, numbers.end()) << sylk;
    EXPECT_EQ(found->second, kNumbers[i].second);
  }
  // Written as short as they can be, and the date keeps its format.
  const std::vector<std::string> lines = Lines(sylk);
  for (const char* record : {"C;X3;Y1;K9007199254740992", "C;X3;Y2;K0.1", "C;X3;Y3;K1E-300",
                             "C;X3;Y6;K0.3333333333333333", "P;PYYYY-MM-DD", "F;P0;X3;Y11"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), record), lines.end()) << record << "\n" << sylk;
  }
}

// An .xls or .xlsx file keeps 32,767 characters of a cell (the office's .xls filter would
// cut a longer text without a word, and Excel cuts it from an .xlsx file): the run is
// refused, naming the workbook, the sheet and the cell, and saves nothing; the other
// formats keep the text whole.
TEST_F(OutputFileTest, ATextLongerThanAnXlsCellHoldsIsRefusedNamingTheCell) {
  WriteOdsWithText(In(), "long", "Data", 40'003);
  for (auto [name, label] : {std::pair{"out.xls", "XLS"}, {"out.xlsx", "XLSX"}}) {
    SCOPED_TRACE(name);
    const fs::path output = temp_.Path() / name;
    std::ofstream(output) << "last week's";
    const CommandResult refused = Run({"--output", output.string(), In("long.ods")});
    EXPECT_EQ(refused.end.exitCode, 1) << refused.err;
    EXPECT_EQ(refused.err, "tavlon-merge: " + In("long.ods") +
                               ": sheet \"Data\": cell B2 holds a text of 40,003 characters, "
                               "and an " +
                               label + " file keeps at most 32,767 characters of a cell\n");
    EXPECT_EQ(ReadFile(output), "last week's");
  }

  for (const char* name : {"out.csv", "out.slk"}) {
    SCOPED_TRACE(name);
    const fs::path output = temp_.Path() / name;
    const CommandResult kept = Run({"--output", output.string(), In("long.ods")});
    EXPECT_EQ(kept.end.exitCode, 0) << kept.err;
    EXPECT_NE(ReadFile(output).find(std::string(40'000, 'x') + "end"), std::string::npos);
  }
}

// With --keep-going the workbook is left out, named with the sheet and the cell, and the
// others are saved. A text of exactly 32,767 characters fits.
TEST_F(OutputFileTest, KeepGoingLeavesOutAWorkbookWithATextTooLongForXls) {
  WriteOdsWithText(In(), "fits", "Fits", 32'767);
  WriteOdsWithText(In(), "long", "Data", 32'768);
  const fs::path xls = temp_.Path() / "out.xls";
  const CommandResult result =
      Run({"--keep-going", "--output", xls.string(), In("fits.ods"), In("long.ods")});
  EXPECT_EQ(result.end.exitCode, 4) << result.err;
  const std::string named = In("long.ods") +
                            ": sheet \"Data\": cell B2 holds a text of 32,768 characters, and an "
                            "XLS file keeps at most 32,767 characters of a cell";
  EXPECT_EQ(Lines(result.err),
            (std::vector<std::string>{
                "tavlon-merge: left out: " + named, "tavlon-merge: saved " + xls.string(),
                "tavlon-merge: 1 of 2 workbooks were left out:", "  " + named}));
  ASSERT_TRUE(fs::exists(xls));

  // Read back as CSV: the text that fits is whole, and nothing of the other workbook.
  const fs::path csv = temp_.Path() / "back.csv";
  const CommandResult back = Run({"--output", csv.string(), xls.string()});
  ASSERT_EQ(back.end.exitCode, 0) << back.err;
  const std::vector<std::vector<std::string>> rows = CsvCells(ReadFile(csv));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[1].size(), 6u);
  EXPECT_EQ(rows[1][2], "fits.ods");
  EXPECT_EQ(rows[1][5], std::string(32'764, 'x') + "end");
}

// The office cuts a longer text of an .xlsx file to 32,767 characters as it reads it, as
// Excel holds no more: the run says so, naming the cell, and goes on.
TEST_F(OutputFileTest, ATextThatTheOfficeMayHaveCutOnReadingIsNamedInAWarning) {
  RunPython(In(), R"(import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Notes"
ws["A1"] = "short"
ws["C3"] = "x" * 40000 + "end"
wb.save("long.xlsx")
)");
  const fs::path output = temp_.Path() / "out.csv";
  const CommandResult result = Run({"--output", output.string(), In("long.xlsx")});
  EXPECT_EQ(result.end.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.err),
            (std::vector<std::string>{
                "tavlon-merge: warning: " + In("long.xlsx") +
                    ": sheet \"Notes\": cell C3 holds a text of 32,767 characters, the most that "
                    "LibreOffice reads from a cell of an .xlsx file (and all that Excel holds); if "
                    "the file holds more there, the rest was cut off",
                "tavlon-merge: saved " + output.string()}));
  const std::vector<std::vector<std::string>> rows = CsvCells(ReadFile(output));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].back(), std::string(32'767, 'x'));
}

// A disk that fills up during the save, whether the office writes the file (an XLS file of a
// format only it writes) or the command itself (SYLK, CSV, XLS): the run fails naming the output
// and the cause in plain words, the file that was there stays as it was, and nothing else is left
// beside it.
TEST_F(OutputFileTest, AFullDiskLeavesTheOldOutputAsItWasAndSaysWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "a full disk is a small tmpfs here, which only root mounts";
  WriteAmounts(In());

  struct Case {
    const char* name;
    const char* output;
    const char* input;
    std::size_t diskBytes;
    std::string cause;  // after the path
  };
  const Case kCases[] = {
      {"SYLK, written by the command", "out.slk", "amounts.xls", 16 * kPage,
       "no space is left on the device (while writing it)"},
      {"CSV, written by the command", "out.csv", "amounts.xls", 16 * kPage,
       "no space is left on the device (while writing it)"},
      {"XLS, written by the command", "out.xls", "amounts.xls", 16 * kPage,
       "no space is left on the device (while writing it)"},
      {"XLS, written by the office", "out.xls", "amounts-in-euros.xls", 16 * kPage,
       "no space is left on the device"},
  };
  int disks = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = temp_.Path() / ("disk" + std::to_string(++disks));
    SmallDisk disk(folder, c.diskBytes);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    const fs::path output = folder / c.output;
    std::ofstream(output) << "last week's";

    const CommandResult result = Run({"--output", output.string(), In(c.input)});
    EXPECT_EQ(result.end.exitCode, 1) << result.err;
    EXPECT_EQ(result.err,
              "tavlon-merge: cannot save \"" + output.string() + "\": " + c.cause + "\n");
    const std::string kept = ReadFile(output);
    EXPECT_TRUE(kept == "last week's") << kept.substr(0, 200);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{c.output});
  }
}

// A run ended by a signal while it saves, the output complete in its temporary file and
// about to replace the file that was there: that file stays as it was, and the temporary
// file goes with the run. The run is held there by the gate of the test build.
TEST_F(OutputFileTest, ASignalDuringTheSaveLeavesTheOldOutputAndNoTemporaryFile) {
  WriteAmounts(In());
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "a second Ctrl-C" : "SIGTERM");
    const fs::path folder = temp_.Path() / ("out" + std::to_string(signal));
    fs::create_directory(folder);
    const fs::path output = folder / "out.slk";
    std::ofstream(output) << "last week's";
    const fs::path gate = temp_.Path() / ("gate" + std::to_string(signal));
    fs::create_directory(gate);

    Command command({"--output", output.string(), In("amounts.xls")}, Tmp().string(),
                    Command::Mode::kTerminal, HeldOpen{gate.string(), 0, true});
    ASSERT_TRUE(command.WaitUntil([&] { return fs::exists(gate / "held"); }, 3min))
        << command.Stderr();
    // The whole output waits in a temporary folder beside the file it is to replace.
    const std::vector<std::string> during = Entries(folder);
    ASSERT_EQ(during.size(), 2u) << command.Stderr();
    EXPECT_EQ(during[1], "out.slk");
    EXPECT_TRUE(during[0].starts_with(".tavlon-save-")) << during[0];
    EXPECT_EQ(Entries(folder / during[0]), std::vector<std::string>{"out.slk"});
    EXPECT_GT(fs::file_size(folder / during[0] / "out.slk"), 500'000u);

    if (signal == SIGINT) {
      command.SendToTerminal("\x03");
      // Two at once would be one: the terminal drops what is queued behind a Ctrl-C.
      ASSERT_TRUE(command.WaitForOutput("Ctrl-C again", 1min)) << command.Stderr();
      command.SendToTerminal("\x03");
    } else {
      ASSERT_EQ(kill(command.Pid(), SIGTERM), 0);
    }
    const CommandEnd end = command.Wait();
    EXPECT_EQ(end.signal, signal) << "exit code " << end.exitCode << ": " << command.Stderr();
    const std::string kept = ReadFile(output);
    EXPECT_TRUE(kept == "last week's") << kept.substr(0, 200);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.slk"});
    // The office, its profile and its own temporary files go too: TearDown checks TMPDIR.
  }
}

// The saved file has the permissions that a new file gets (0666 less the umask), and a
// file it replaces keeps its own, as when the office wrote the file in place; nothing else
// is left beside it.
TEST_F(OutputFileTest, TheOutputHasTheUmasksPermissionsOrThoseOfTheFileItReplaces) {
  std::ofstream(In() / "a.slk") << "ID;PWXL;N;E\nC;Y1;X1;K1\nE\n";
  const fs::path folder = temp_.Path() / "out";
  fs::create_directory(folder);
  const fs::path replaced = folder / "replaced.csv";
  std::ofstream(replaced) << "last week's";
  chmod(replaced.c_str(), 0604);

  const mode_t umaskBefore = umask(027);
  std::vector<CommandResult> results;
  for (const char* name : {"new.slk", "new.csv", "new.xls", "replaced.csv"}) {
    results.push_back(Run({"--output", (folder / name).string(), In("a.slk")}));
  }
  umask(umaskBefore);
  for (const CommandResult& result : results) EXPECT_EQ(result.end.exitCode, 0) << result.err;

  for (const char* name : {"new.slk", "new.csv", "new.xls"}) {
    SCOPED_TRACE(name);
    struct stat status {};
    ASSERT_EQ(stat((folder / name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
  }
  struct stat status {};
  ASSERT_EQ(stat(replaced.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  EXPECT_EQ(ReadFile(replaced), "a.slk,Sheet1,1\n");
  EXPECT_EQ(Entries(folder),
            (std::vector<std::string>{"new.csv", "new.slk", "new.xls", "replaced.csv"}));
}

}  // namespace
}  // namespace tavlon::cli::testing
