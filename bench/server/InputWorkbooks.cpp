#include "bench/server/InputWorkbooks.h"

#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavlon::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="Ndate"><number:year number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:day number:style="long"/></number:date-style>
 <number:currency-style style:name="Nyen"><number:currency-symbol number:language="ja" number:country="JP">￥</number:currency-symbol><number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
 <number:percentage-style style:name="Npct"><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
 <number:number-style style:name="Ndec"><number:number number:decimal-places="2" number:min-integer-digits="1"/></number:number-style>
 <style:style style:name="date" style:family="table-cell" style:data-style-name="Ndate"/>
 <style:style style:name="yen" style:family="table-cell" style:data-style-name="Nyen"/>
 <style:style style:name="pct" style:family="table-cell" style:data-style-name="Npct"/>
 <style:style style:name="dec" style:family="table-cell" style:data-style-name="Ndec"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
)";
constexpr const char* kTail = "</office:spreadsheet></office:body></office:document>\n";

std::string Text(const std::string& text) {
  return R"(<table:table-cell office:value-type="string"><text:p>)" + text +
         "</text:p></table:table-cell>";
}

std::string Number(const std::string& value, const char* style = nullptr) {
  std::string cell = "<table:table-cell ";
  if (style != nullptr) cell += std::string("table:style-name=\"") + style + "\" ";
  return cell + R"(office:value-type="float" office:value=")" + value + "\"/>";
}

// Column c (from 0) of row r of sheet s: the kinds repeat every ten columns.
std::string Cell(int s, int r, int c) {
  int n = (r * 7 + c * 13 + s * 3) % 1000;
  switch (c % 10) {
    case 0: {
      int day = 1 + (r % 28);
      int month = 1 + (r % 12);
      char date[16];
      std::snprintf(date, sizeof date, "2024-%02d-%02d", month, day);
      return std::string(
                 R"(<table:table-cell table:style-name="date" office:value-type="date" office:date-value=")") +
             date + "\"/>";
    }
    case 1:
      return Text("品名 " + std::to_string(n));
    case 2:
      return Number(std::to_string(n));
    case 3:
      return std::string(
                 R"(<table:table-cell table:style-name="yen" office:value-type="currency" office:currency="JPY" office:value=")") +
             std::to_string(n * 10) + "\"/>";
    case 4:
      return std::string(
                 R"(<table:table-cell table:style-name="pct" office:value-type="percentage" office:value=")") +
             std::to_string(n / 1000.0) + "\"/>";
    case 5: {
      char code[8];
      std::snprintf(code, sizeof code, "%05d", n);
      return Text(code);
    }
    case 6:
      return Number(std::to_string(n / 7.0), "dec");
    case 7:
      return Text("備考 " + std::to_string(r));
    case 8:
      return Number(std::to_string(n * 3.25));
    default:
      return n % 5 == 0 ? "<table:table-cell/>" : Number(std::to_string(-n));
  }
}

void WriteFlatDocument(const fs::path& path, int book, const InputShape& shape) {
  std::ofstream out(path, std::ios::binary);
  out << kHead;
  for (int s = 0; s < shape.sheets; ++s) {
    out << "<table:table table:name=\"店舗" << book + 1 << "-" << s + 1 << "\">";
    for (int r = 0; r < shape.rows; ++r) {
      out << "<table:table-row>";
      for (int c = 0; c < shape.columns; ++c) out << Cell(s + book, r, c);
      out << "</table:table-row>";
    }
    out << "</table:table>";
  }
  out << kTail;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// One headless office with a private profile converts all files at once.
void ConvertToXlsx(const std::vector<fs::path>& sources, const fs::path& folder) {
  fs::path profile = folder / "conversion-profile";
  std::vector<std::string> arguments = {
      "soffice",      "-env:UserInstallation=file://" + profile.string(),
      "--headless",   "--norestore",
      "--convert-to", "xlsx:Calc MS Excel 2007 XML",
      "--outdir",     folder.string()};
  for (const fs::path& source : sources) arguments.push_back(source.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    // The converter reports each file on the terminal; the benchmark's output stays its own.
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    execvp("soffice", argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("LibreOffice could not convert the input workbooks");
  }
  fs::remove_all(profile);
}

}  // namespace

std::vector<fs::path> WriteInputWorkbooks(const fs::path& folder, const InputShape& shape) {
  std::vector<fs::path> flat;
  std::vector<fs::path> workbooks;
  for (int b = 0; b < shape.workbooks; ++b) {
    std::string stem = "入力" + std::to_string(b + 1);
    flat.push_back(folder / (stem + ".fods"));
    workbooks.push_back(folder / (stem + ".xlsx"));
    WriteFlatDocument(flat.back(), b, shape);
  }
  ConvertToXlsx(flat, folder);
  for (const fs::path& path : flat) fs::remove(path);
  for (const fs::path& path : workbooks) {
    if (!fs::is_regular_file(path)) throw std::runtime_error(path.string() + " was not written");
  }
  return workbooks;
}

void WriteStrayCellWorkbook(const std::filesystem::path& folder) {
  std::ofstream file(folder / "stray.slk");
  file << "ID;PWXL;N;E\nC;Y1;X1;K1\nC;Y1000001;X8;K2\nE\n";
  if (!file) throw std::runtime_error("cannot write " + (folder / "stray.slk").string());
}

}  // namespace tavlon::bench
