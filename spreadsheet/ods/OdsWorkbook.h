#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "spreadsheet/xlsx/XlsxPackage.h"
#include "spreadsheet/xlsx/XlsxWorkbook.h"

// .ods workbooks read in this process, for the object model, as the office would serve
// them: each sheet's values (a formula's cached result, never recalculated), its cells'
// number formats in the office's own codes, its used range by content, and the sheets'
// names and order. How the package becomes cells: XlsxPackage (the zip), OdsStyles (the
// cell styles and their data styles), OdsContent (the sheets' cells), served by CellsBook.
namespace tavlon::ods {

// What opening a workbook here gave: the workbook, or why the office must open it instead.
using OdsOpening = xlsx::XlsxOpening;

// Reads the workbook at `path` whole. Its worksheets are the document's tables in order,
// hidden ones among them, each of the office's size. Like a workbook opened read-only, its
// cells take changes in memory; it knows only the number formats of its cells and cannot be
// saved.
//
// A workbook that cannot be served exactly as the office would serve it is left to the
// office (officeReason says why): an encrypted package, one of another document type, a
// null date other than 1899-12-30, a data style whose office code is not known with
// certainty, a value type or text construct not known here, a package or XML that cannot
// be read, or one past a limit of the reader (ReaderLimits.h: a part's size or inflation,
// sheets, cells, bytes of text), which is refused before its memory is taken.
//
// Throws EOleException naming the file when it cannot be read (see CheckSourceFile).
OdsOpening OpenOdsWorkbook(const std::filesystem::path& path);

// Reads the workbook in `package` whole, as OpenOdsWorkbook reads a file's, named `name` in
// errors: for a package held in memory (XlsxPackage::FromBytes, a fuzzer's input). Throws
// OfficeNeeded saying why the office must open it instead.
std::shared_ptr<spreadsheet::Workbook> ReadOdsWorkbook(const xlsx::XlsxPackage& package,
                                                       const std::string& name);

}  // namespace tavlon::ods
