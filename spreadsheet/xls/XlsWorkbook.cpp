#include "spreadsheet/xls/XlsWorkbook.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/model/ReaderLimits.h"
#include "spreadsheet/xls/OleWorkbookStream.h"
#include "spreadsheet/xls/WorkbookGlobals.h"
#include "spreadsheet/xls/WorkbookTables.h"
#include "spreadsheet/xls/WorksheetCells.h"
#include "spreadsheet/xlsx/CellsBook.h"
#include "spreadsheet/xlsx/OfficeNeeded.h"
#include "spreadsheet/xlsx/ReadBudget.h"

namespace tavlon::xls {
namespace {

namespace fs = std::filesystem;
namespace limits = spreadsheet::limits;
using xlsx::OfficeNeeded;

// Refuses a list of more sheets than the reader takes in, or one where two sheets start at
// one substream: a damaged file (Excel writes each sheet's substream once), and one whose
// sheets, read each in turn, would take the memory and time of each listing over again.
void CheckSheetList(const std::vector<WorksheetEntry>& sheets) {
  if (sheets.size() > static_cast<std::size_t>(limits::kSheets)) {
    throw OfficeNeeded("the workbook has " + limits::MoreThanLimit(limits::kSheets, "sheets"));
  }
  std::unordered_map<std::uint32_t, const std::string*> sheetAt;
  for (const WorksheetEntry& sheet : sheets) {
    const auto [first, added] = sheetAt.emplace(sheet.bofOffset, &sheet.name);
    if (!added) {
      throw OfficeNeeded("the sheets \"" + *first->second + "\" and \"" + sheet.name +
                         "\" are listed at one substream, which this reader reads once only");
    }
  }
}

// The workbook of the workbook stream `stream` (nullopt when the container held none that
// could be read), named `name`.
std::shared_ptr<spreadsheet::Workbook> ReadStream(
    const std::optional<std::vector<std::uint8_t>>& stream, const std::string& name) {
  if (!stream) throw OfficeNeeded("the file holds no workbook stream that can be read");
  const std::optional<WorkbookGlobals> globals = ReadWorkbookGlobals(*stream);
  if (!globals) throw OfficeNeeded("the workbook globals cannot be read, or are encrypted");
  if (globals->version != BiffVersion::kBiff8) {
    throw OfficeNeeded("the workbook is of Excel 5 or 95 (BIFF5/7)");
  }
  std::optional<std::vector<std::string>> strings = DecodeSharedStrings(globals->sharedStringParts);
  if (!strings) throw OfficeNeeded("the shared strings cannot be read");
  std::optional<CellFormats> formats =
      DecodeCellFormats(globals->formatRecords, globals->xfRecords);
  if (!formats) throw OfficeNeeded("the number formats or cell styles cannot be read");

  CheckSheetList(globals->worksheets);

  const auto sharedStrings = std::make_shared<const std::vector<std::string>>(std::move(*strings));
  auto book = std::make_shared<xlsx::CellsBook>(
      name, "an .xls file",
      xlsx::StyleFormats{std::move(formats->formatIdByXf), std::move(formats->codeById)});
  xlsx::ReadBudget budget("cells with values or styles");
  for (const WorksheetEntry& sheet : globals->worksheets) {
    book->AddCellsSheet(
        sheet.name, ReadWorksheetCells(*stream, sheet.bofOffset, sheet.name, sharedStrings, budget),
        globals->date1904);
  }
  return book;
}

std::shared_ptr<spreadsheet::Workbook> ReadWorkbookFile(const fs::path& path) {
  return ReadStream(ReadWorkbookStream(path), path.filename().string());
}

}  // namespace

std::shared_ptr<spreadsheet::Workbook> ReadXlsWorkbook(std::string_view file,
                                                       const std::string& name) {
  return ReadStream(ReadWorkbookStreamFromBytes(file), name);
}

xlsx::XlsxOpening OpenXlsWorkbook(const fs::path& path) {
  return xlsx::OpenWithReader(path, ReadWorkbookFile);
}

}  // namespace tavlon::xls
