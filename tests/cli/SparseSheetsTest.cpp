// The built tavlon-merge on sheets whose used range spans far more cells than they hold: a
// value in A1 and one far right and far down, in each kind of file read in this process.
// The copy passes the empty cells between them over, so each merges to SYLK as fast as its
// rows; walked cell by cell, the smallest of them (hundreds of millions of empty cells)
// would run for hours and never finish here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

class SparseSheetsTest : public CommandFixture {
 protected:
  SparseSheetsTest() : CommandFixture("tavlon-sparse") {}
};

// An OpenDocument spreadsheet of one table "Far" holding 1 in A1 and 2 in the cell at
// (`row`, `column`), 1-based, with the empty rows and cells between as repeats.
std::string OdsScript(int row, int column) {
  return R"(import zipfile
NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3"')
def cell(value):
    return ('<table:table-cell office:value-type="float" office:value="%d"><text:p>%d</text:p>'
            '</table:table-cell>' % (value, value))
rows = ('<table:table-row>' + cell(1) + '</table:table-row>'
        '<table:table-row table:number-rows-repeated=")" +
         std::to_string(row - 2) + R"("><table:table-cell/></table:table-row>'
        '<table:table-row><table:table-cell table:number-columns-repeated=")" +
         std::to_string(column - 1) + R"("/>' + cell(2) + '</table:table-row>')
content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content ' + NS + '>'
           '<office:body><office:spreadsheet><table:table table:name="Far">' + rows +
           '</table:table></office:spreadsheet></office:body></office:document-content>')
manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest '
            'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
            '<manifest:file-entry manifest:full-path="/" '
            'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
            '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
            '</manifest:manifest>')
with zipfile.ZipFile("far.ods", "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)
)";
}

struct FarCase {
  const char* name;
  const char* file;
  std::string script;  // writes `file` into the inputs' folder
  int lastRow;         // of the sheet, where its second value lies
  int lastColumn;
};

const FarCase kFarCases[] = {
    {"an .xlsx with A1 and XFB20000", "far.xlsx",
     "import openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Far'\n"
     "ws['A1'] = 1\nws['XFB20000'] = 2\nwb.save('far.xlsx')\n",
     20'000, 16'382},
    {"an .ods of the same shape", "far.ods", OdsScript(20'000, 16'382), 20'000, 16'382},
    {"an .xls with A1 and IV65536", "far.xls",
     "import xlwt\nwb = xlwt.Workbook()\nws = wb.add_sheet('Far')\nws.write(0, 0, 1)\n"
     "ws.write(65535, 255, 2)\nwb.save('far.xls')\n",
     65'536, 256},
    {"a CSV of 1,100 rows, one of them 12,521 fields wide", "far.csv",
     "with open('far.csv', 'w') as f:\n    f.write('1\\n' + '\\n' * 1098 + ',' * 12520 + '2\\n')\n",
     1'100, 12'521},
};

TEST_F(SparseSheetsTest, ASheetOfTwoValuesFarApartMergesToSylkAsItsRows) {
  for (const FarCase& c : kFarCases) {
    SCOPED_TRACE(c.name);
    RunPython(In(), c.script);
    const fs::path output = temp_.Path() / (std::string(c.file) + ".slk");
    const CommandResult result = Run({"--output", output.string(), In(c.file)});
    ASSERT_TRUE(result.end.finished);
    ASSERT_EQ(result.end.exitCode, 0) << result.err;
    const std::string sylk = ReadFile(output);
    const std::string sheet = c.file == std::string("far.csv") ? "far" : "Far";
    const std::string row = ";Y" + std::to_string(c.lastRow);
    for (const std::string& expected :
         {std::string(";X1;Y1;K\"") + c.file + "\"", std::string(";X3;Y1;K1"),
          ";X1" + row + ";K\"" + c.file + "\"", ";X2" + row + ";K\"" + sheet + "\"",
          ";X" + std::to_string(c.lastColumn + 2) + row + ";K2"}) {
      EXPECT_NE(sylk.find(expected), std::string::npos) << expected;
    }
    // The names of every row and the two values: nothing for the empty cells.
    std::size_t cells = 0;
    for (std::size_t at = sylk.find("\nC;"); at != std::string::npos;
         at = sylk.find("\nC;", at + 1)) {
      ++cells;
    }
    EXPECT_EQ(cells, 2u * static_cast<std::size_t>(c.lastRow) + 2u);
    fs::remove(In() / c.file);
  }
}

}  // namespace
}  // namespace tavlon::cli::testing
