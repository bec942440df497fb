#include "spreadsheet/libreoffice/DocumentSaver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include <unistd.h>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/task/ErrorCodeIOException.hpp>

#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/IoErrors.h"
#include "spreadsheet/libreoffice/SylkFile.h"
#include "spreadsheet/libreoffice/session/Session.h"
#include "spreadsheet/libreoffice/uno/UnoProperties.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"
#include "spreadsheet/model/ServerErrors.h"
#include "spreadsheet/output/OutputFile.h"
#include "spreadsheet/output/TemporaryOutput.h"

namespace tavlon::libreoffice {
namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using spreadsheet::Fail;
using spreadsheet::Quoted;
using spreadsheet::WithThousands;
namespace fs = std::filesystem;

constexpr long kLockFileBytes = 8;  // ".~lock." and "#" around the name

// How the office writes each format that SaveAs takes: its export filter and the filter's
// options (none: the filter's own defaults), by Excel's file-format code.
struct OfficeWriter {
  std::int32_t formatCode;
  const char* name;  // for messages
  const char* filter;
  const char* options;
};
constexpr std::array kOfficeWriters = {
    OfficeWriter{kFormatSylk, "SYLK", "SYLK", nullptr},
    // Comma, double quotes, UTF-8 (76), from line 1, quotes only where needed, each cell as
    // it is shown.
    OfficeWriter{kFormatCsv, "CSV", "Text - txt - csv (StarCalc)", "44,34,76,1,,0,false,true,true"},
    OfficeWriter{kFormatExcel97, "Excel 97 workbook", "MS Excel 97", nullptr},
    OfficeWriter{kFormatXlsx, "Excel 2007 workbook (.xlsx)", "Calc MS Excel 2007 XML", nullptr},
    OfficeWriter{kFormatOds, "OpenDocument spreadsheet (.ods)", "calc8", nullptr},
};
constexpr std::int32_t kExcel97Rows = 65'536;
constexpr std::int32_t kExcel97Columns = 256;

void CheckTarget(const fs::path& path, OutputWriter writer) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    Fail("cannot save " + Quoted(path.string()) + ": it is a folder");
  }
  fs::path folder = path.parent_path();
  if (!fs::exists(folder, error)) {
    Fail("cannot save " + Quoted(path.string()) + ": the folder " + Quoted(folder.string()) +
         " does not exist");
  }
  if (!fs::is_directory(folder, error)) {
    Fail("cannot save " + Quoted(path.string()) + ": " + Quoted(folder.string()) +
         " is not a folder");
  }
  if (access(folder.c_str(), W_OK) != 0) {
    Fail("cannot save " + Quoted(path.string()) + ": the folder " + Quoted(folder.string()) +
         " cannot be written (" + std::strerror(errno) + ")");
  }
  // The office holds ".~lock.NAME#" beside the file it writes, and words a name too long
  // for that as a refused access: the name is measured here instead.
  if (writer != OutputWriter::Office) return;
  const long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t nameBytes = path.filename().string().size();
  if (nameMax > kLockFileBytes && nameBytes > static_cast<std::size_t>(nameMax - kLockFileBytes)) {
    Fail("cannot save " + Quoted(path.string()) + ": " + SystemErrorWords(ENAMETOOLONG) + " (" +
         std::to_string(nameBytes) + " bytes, and at most " +
         std::to_string(nameMax - kLockFileBytes) + " fit in its folder with the " +
         std::to_string(kLockFileBytes) + " that the office adds for its lock file)");
  }
}

// The Excel 97 filter cuts what does not fit without a word: refuse instead.
void CheckExcel97Limits(const Reference<css::lang::XComponent>& document, const fs::path& path) {
  Reference<css::sheet::XSpreadsheetDocument> spreadsheet(document, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> sheets(spreadsheet->getSheets(), UNO_QUERY_THROW);
  for (std::int32_t i = 0; i < sheets->getCount(); ++i) {
    Reference<css::sheet::XCellRangesQuery> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
    std::optional<CellArea> area = QueryContentArea(sheet);
    if (!area) continue;
    CheckExcel97Area(
        path, ToUtf8(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName()), *area);
  }
}

// The office's refusal to write the output: in plain words when the office gave a known
// I/O error code, else with the office's own message.
[[noreturn]] void FailWriting(const fs::path& target, const std::string& words,
                              const css::io::IOException& error) {
  if (!words.empty()) Fail("cannot save " + Quoted(target.string()) + ": " + words);
  std::string reason = ToUtf8(error.Message);
  Fail("cannot save " + Quoted(target.string()) + ": LibreOffice could not write it" +
       (reason.empty() ? std::string() : " (" + reason + ")"));
}

}  // namespace

void CheckExcel97Area(const fs::path& path, const std::string& sheetName, const CellArea& area) {
  std::string cannot = "cannot save " + Quoted(path.string()) + " as an Excel 97 workbook: ";
  // The way out, for a user who met the wall: the newer workbook format has none here.
  const std::string xlsxHasNoLimit = " (an .xlsx workbook has no such limit)";
  if (area.lastRow + 1 > kExcel97Rows) {
    Fail(cannot + "the sheet " + Quoted(sheetName) + " uses " + WithThousands(area.lastRow + 1) +
         " rows, and the format holds at most " + WithThousands(kExcel97Rows) + " rows" +
         xlsxHasNoLimit);
  }
  if (area.lastColumn + 1 > kExcel97Columns) {
    Fail(cannot + "the sheet " + Quoted(sheetName) + " uses " + WithThousands(area.lastColumn + 1) +
         " columns, and the format holds at most " + WithThousands(kExcel97Columns) + " columns" +
         xlsxHasNoLimit);
  }
}

void FailSaving(const fs::path& target, int error, const std::string& doing) {
  Fail("cannot save " + Quoted(target.string()) + ": " + SystemErrorWords(error) + " (while " +
       doing + ")");
}

void SaveOutputFile(
    const std::string& path, OutputWriter writer,
    const std::function<void(const fs::path& file, const fs::path& target)>& write) {
  fs::path target = fs::absolute(fs::path(path));
  CheckTarget(target, writer);
  // The file is written into a temporary folder beside the output, and replaces the output
  // only once it is complete: a failure or a signal before that leaves the old file as it
  // was.
  std::optional<output::TemporaryOutput> temporary;
  try {
    temporary.emplace(target);
  } catch (const fs::filesystem_error& error) {
    FailSaving(target, error.code().value(),
               "making a temporary folder in " + Quoted(target.parent_path().string()));
  }
  write(temporary->File(), target);
  try {
    temporary->Replace();
  } catch (const fs::filesystem_error& error) {
    FailSaving(target, error.code().value(), "putting the written file in its place");
  }
}

void SaveFileWrittenHere(const std::string& path,
                         const std::function<void(const TextSink& sink)>& write) {
  SaveOutputFile(path, OutputWriter::ThisProcess,
                 [&](const fs::path& file, const fs::path& target) {
                   try {
                     output::OutputFile out(file);
                     write([&](std::string_view text) { out.Write(text); });
                     out.Close();
                   } catch (const std::system_error& error) {
                     FailSaving(target, error.code().value(), "writing it");
                   }
                 });
}

void SaveDocument(Session& session, const Reference<css::lang::XComponent>& document,
                  const std::string& path, std::int32_t formatCode) {
  const auto writer = std::ranges::find(kOfficeWriters, formatCode, &OfficeWriter::formatCode);
  if (writer == kOfficeWriters.end()) FailUnknownFormat(path, formatCode);
  std::vector<css::beans::PropertyValue> properties = {
      Property("FilterName", css::uno::Any(rtl::OUString::createFromAscii(writer->filter))),
      Property("Overwrite", css::uno::Any(true)),
  };
  if (writer->options != nullptr) {
    properties.push_back(
        Property("FilterOptions", css::uno::Any(rtl::OUString::createFromAscii(writer->options))));
  }
  SaveOutputFile(path, OutputWriter::Office, [&](const fs::path& file, const fs::path& target) {
    if (formatCode == kFormatExcel97) CheckExcel97Limits(document, target);
    try {
      session.Watched("saving " + Quoted(target.string()),
                      [&](const Reference<css::task::XStatusIndicator>& progress) {
                        properties.push_back(Property("StatusIndicator", css::uno::Any(progress)));
                        Reference<css::frame::XStorable>(document, UNO_QUERY_THROW)
                            ->storeToURL(FileUrl(file.string()), Properties(properties));
                      });
    } catch (const css::task::ErrorCodeIOException& error) {
      FailWriting(target, OfficeIoErrorWords(error.ErrCode), error);
    } catch (const css::io::IOException& error) {
      const std::optional<std::int32_t> code = OfficeErrorCodeIn(ToUtf8(error.Message));
      FailWriting(target, code ? OfficeIoErrorWords(*code) : std::string(), error);
    }
    if (formatCode == kFormatSylk) AddFormatsToSylkFile(document, file, target);
  });
}

void FailUnknownFormat(const std::string& path, std::int32_t formatCode) {
  std::string known;
  for (const OfficeWriter& writer : kOfficeWriters) {
    known += (known.empty() ? "" : ", ") + std::to_string(writer.formatCode) + " " + writer.name;
  }
  Fail("cannot save " + Quoted(path) + ": the file format " + std::to_string(formatCode) +
       " is not supported (" + known + ")");
}

}  // namespace tavlon::libreoffice
