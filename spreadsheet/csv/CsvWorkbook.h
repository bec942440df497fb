#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "spreadsheet/model/Workbook.h"

// CSV files read in this process, never by the office: the office's import reads texts as
// numbers and dates ("00123" as 123, "1/2" as a date) and evaluates formulas, which a text
// file must not run. How the bytes become cells: CsvText (the encoding), CsvRecords (the
// fields) and CsvFields (texts and numbers).
namespace tavlon::csv {

// The name of the one sheet of the CSV file named `fileName`, as the office names it: the
// name without its extension ("data.tar.csv" gives "data.tar", "a*b.csv" gives "a*b"), or
// the whole name when nothing would be left of it (".csv"). A sheet's name is text: a byte
// of the file's name that is not UTF-8 becomes U+FFFD in it, as the office makes it of
// such a byte when it takes the name as text.
std::string CsvSheetName(const std::string& fileName);

// The workbook of the CSV file at `path`, read whole now. It bears the file's name and has
// one sheet (see CsvSheetName) of the sheet's size in the office, 1,048,576 rows and 16,384
// columns. Its cells hold texts and numbers, each in the number format "General", as the
// office gives every cell of a CSV file; its used range is that of its content. Like a
// workbook opened read-only, its cells take changes in memory; it knows no number format
// but "General" (asking for another fails naming the workbook) and cannot be saved.
//
// Throws EOleException naming the file when it cannot be read (see CheckSourceFile), when
// its bytes are neither UTF-8 nor code page 932, or when it holds more rows or columns than
// the sheet.
std::shared_ptr<spreadsheet::Workbook> OpenCsvWorkbook(const std::filesystem::path& path);

// The workbook of the CSV file `path` whose bytes are `bytes`, held in memory (a fuzzer's
// input), as OpenCsvWorkbook reads it; the file itself is never opened. Throws as
// OpenCsvWorkbook does, naming `path`.
std::shared_ptr<spreadsheet::Workbook> ReadCsvWorkbook(std::string_view bytes,
                                                       const std::filesystem::path& path);

}  // namespace tavlon::csv
