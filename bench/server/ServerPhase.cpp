// The member calls of the merge run, in its order, with no skipped rows and no stop.
#include <chrono>
#include <string>

#include "bench/server/Phases.h"
#include "bench/server/ProcessStats.h"
#include "merge/automation/Argument.h"
#include "merge/automation/ServerRegistry.h"
#include "spreadsheet/libreoffice/LibreOfficeServer.h"

namespace tavlon::bench {
namespace {

using automation::ByRef;
using automation::Variant;

void CopySheets(const Variant& srcBook, const Variant& outBook, std::int32_t& outRow) {
  std::int32_t sheetCount = srcBook.Get("Worksheets").Get("Count").ToInteger();
  for (std::int32_t i = 1; i <= sheetCount; ++i) {
    Variant sheet = srcBook.Get("Worksheets", {i});
    std::string label = sheet.Get("Name").ToText();
    Variant rowCount = sheet.Get("UsedRange").Get("Rows").Get("Count");
    std::int32_t lastRow = sheet.Get("UsedRange").Get("Rows", {rowCount}).Get("Row").ToInteger();
    Variant columnCount = sheet.Get("UsedRange").Get("Columns").Get("Count");
    std::int32_t lastColumn =
        sheet.Get("UsedRange").Get("Columns", {columnCount}).Get("Column").ToInteger();
    srcBook.Get("Worksheets").Get("Count");  // the sheet bar
    for (std::int32_t r = 1; r <= lastRow; ++r) {
      Variant bookName = srcBook.Get("Name");
      outBook.Get("Worksheets", {1}).Get("Cells", {ByRef(outRow), 1}).Put("Value", bookName);
      Variant sheetName = sheet.Get("Name");
      outBook.Get("Worksheets", {1}).Get("Cells", {ByRef(outRow), 2}).Put("Value", sheetName);
      for (std::int32_t k = 1; k <= lastColumn; ++k) {
        Variant format = sheet.Get("Cells", {r, k}).Get("NumberFormatLocal");
        outBook.Get("Worksheets", {1})
            .Get("Cells", {ByRef(outRow), k + 2})
            .Put("NumberFormatLocal", format);
        Variant value = sheet.Get("Cells", {r, k}).Get("Value");
        outBook.Get("Worksheets", {1}).Get("Cells", {ByRef(outRow), k + 2}).Put("Value", value);
      }
      ++outRow;
    }
  }
}

void SaveAs(const Variant& book, const std::filesystem::path& path, std::int32_t format) {
  Variant pathArgument(path.string());
  book.Call("SaveAs", {ByRef(pathArgument), ByRef(format)});
}

}  // namespace

PhaseResult RunServerPhase(const std::vector<std::filesystem::path>& inputs,
                           const std::filesystem::path& outputFolder, bool withXls) {
  libreoffice::RegisterLibreOfficeServer();
  Variant excel = automation::CreateOleObject("Excel.Application");
  excel.Get("EnableEvents");  // waits for the office's connection, outside the timing

  auto start = std::chrono::steady_clock::now();
  Variant outBook = excel.Get("WorkBooks").Get("Add");
  std::int32_t outRow = 1;
  for (const std::filesystem::path& input : inputs) {
    excel.Put("EnableEvents", false);
    Variant path(input.string());
    Variant srcBook = excel.Get("WorkBooks").Call("Open", {ByRef(path)});
    excel.Put("EnableEvents", true);
    srcBook.Get("Name");  // the workbook label
    CopySheets(srcBook, outBook, outRow);
    srcBook.Call("Close");
  }
  if (withXls) SaveAs(outBook, outputFolder / "tavlon.xls", -4143);
  SaveAs(outBook, outputFolder / "tavlon.csv", 6);
  PhaseResult result;
  result.officePeakKiB = OfficePeakMemoryKiB();
  outBook.Put("Saved", true);
  outBook.Call("Close");
  excel.Call("Quit");
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.ownPeakKiB = OwnPeakMemoryKiB();
  return result;
}

}  // namespace tavlon::bench
