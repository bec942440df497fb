#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <com/sun/star/lang/XComponent.hpp>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::libreoffice {

class Session;

// Excel's file-format codes that SaveAs accepts.
inline constexpr std::int32_t kFormatSylk = 2;
inline constexpr std::int32_t kFormatCsv = 6;
inline constexpr std::int32_t kFormatExcel97 = -4143;
inline constexpr std::int32_t kFormatXlsx = 51;  // xlOpenXMLWorkbook
inline constexpr std::int32_t kFormatOds = 60;   // xlOpenDocumentSpreadsheet

// Writes `document`, open in the office of `session`, to `path`, replacing a file that is there: 2
// SYLK, 6 CSV (comma, double quotes, UTF-8, each cell as shown, of the first sheet), -4143 an Excel
// 97 workbook, 51 an Excel 2007 (.xlsx) workbook, 60 an OpenDocument spreadsheet (.ods); the
// workbooks keep each cell's value, kind and number format. The whole file is written first to a
// temporary file beside it (output::TemporaryOutput), which then replaces it in one step: until
// then, and whenever the save fails, a file that was at `path` stays as it was, and the temporary
// file is removed. Throws EOleException, naming the file, for any other code, a folder that does
// not exist or cannot be written, a path that is a folder, content that the format cannot hold (the
// Excel 97 format holds 65,536 rows and 256 columns; the message says that an .xlsx
// workbook has no such limit), a failed write (the cause in plain words, see IoErrors.h),
// or a write that makes no progress for the session's stall limit (see Session::Watched),
// which stops the office.
void SaveDocument(Session& session, const css::uno::Reference<css::lang::XComponent>& document,
                  const std::string& path, std::int32_t formatCode);

// Who writes an output's bytes: the office (which keeps a lock file beside them) or this
// process.
enum class OutputWriter { Office, ThisProcess };

// The frame of every save: checks `path` (as SaveDocument says), has `write` fill a
// temporary file beside it (given the file and the absolute target, to name in messages),
// and puts the complete file in the target's place. `write` throws EOleException to fail
// the save; the temporary file is then removed and the target stays as it was.
void SaveOutputFile(const std::string& path, OutputWriter writer,
                    const std::function<void(const std::filesystem::path& file,
                                             const std::filesystem::path& target)>& write);

// SaveOutputFile for a file that this process writes: `write` hands the file's bytes, in
// pieces of any size, to the sink it is given. A failure to write them fails the save,
// naming the target and the system's cause.
using TextSink = std::function<void(std::string_view text)>;
void SaveFileWrittenHere(const std::string& path,
                         const std::function<void(const TextSink& sink)>& write);

// Fails the save of `target` for the system's cause `error` (an errno value), met while
// `doing` ("writing it"): "cannot save "T": no space left on the device (while writing it)".
[[noreturn]] void FailSaving(const std::filesystem::path& target, int error,
                             const std::string& doing);

// Fails the save of `path` (absolute) as an Excel 97 workbook when the sheet `sheetName`
// uses more rows or columns than the format holds (`area`: the cells with content).
void CheckExcel97Area(const std::filesystem::path& path, const std::string& sheetName,
                      const spreadsheet::CellArea& area);

// Fails the save of `path` in a format code that no writer knows.
[[noreturn]] void FailUnknownFormat(const std::string& path, std::int32_t formatCode);

}  // namespace tavlon::libreoffice
