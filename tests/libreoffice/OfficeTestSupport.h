#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "merge/automation/Variant.h"

namespace tavlon::automation {
// Lets test failures show a variant as Describe() words it.
inline void PrintTo(const Variant& value, std::ostream* out) { *out << Describe(value); }
}  // namespace tavlon::automation

namespace tavlon::libreoffice::testing {

// The application shared by all tests of one binary: one private office, started on first
// use and told to quit when the tests end, so that a test binary pays for one start only.
const automation::Variant& SharedOffice();

// The path of a sample workbook of the repository's examples folder.
std::string ExamplePath(std::string_view name);

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The cells of the first sheet of the .xls file at `path` as xlrd reads them
// (tests/endtoend/xls_cells.py): one line a row; with `formats`, after a line naming the
// sheet, each cell with the code of its number format.
std::string XlrdCells(const std::string& path, bool formats = false);
// The cells of the first sheet of the .xlsx file at `path` as openpyxl reads them, one line a
// cell with content or a format (tests/xlsxout/xlsx_cells.py says how).
std::string OpenpyxlCells(const std::string& path);

// Opens `path` in `app` and returns the workbook.
automation::Variant OpenBook(const automation::Variant& app, const std::string& path);

}  // namespace tavlon::libreoffice::testing
