#include "spreadsheet/xlsx/XlsxWorkbook.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "spreadsheet/cache/CachedSheet.h"
#include "spreadsheet/cache/ReadOnlyBook.h"
#include "spreadsheet/model/ServerErrors.h"
#include "spreadsheet/model/SourceFile.h"
#include "spreadsheet/xlsx/OfficeNeeded.h"
#include "spreadsheet/xlsx/XlsxFormatTable.h"
#include "spreadsheet/xlsx/XlsxPackage.h"
#include "spreadsheet/xlsx/XlsxParts.h"
#include "spreadsheet/xlsx/XlsxSheetCells.h"

namespace tavlon::xlsx {
namespace {

namespace fs = std::filesystem;
using spreadsheet::CellArea;
using spreadsheet::CellContent;

// The days from 1899-12-30 to 1904-01-01: a 1904 workbook's serial plus these is the same
// moment in the 1900 system.
constexpr double kDays1904 = 1462;

// A sheet's cells with their styles resolved into format keys: every listed cell's `style`
// is its format key from then on, and so is that of a row's style.
struct KeyedCells {
  SheetCells cells;
  std::int32_t defaultKey = 0;  // of the cells no row or column style reaches

  // The key of a cell that names no style: its row's, else its column's, else the default.
  std::int32_t InheritedKey(const SheetRow* row, std::int32_t column) const {
    if (row && row->style) return *row->style;
    // A later column element overrides an earlier one for the columns they share.
    for (auto columns = cells.columnStyles.rbegin(); columns != cells.columnStyles.rend();
         ++columns) {
      if (column >= columns->firstColumn && column <= columns->lastColumn) return columns->style;
    }
    return defaultKey;
  }
};

// Resolves every style into a format key, and moves a 1904 workbook's dates and times into
// the 1900 system: a date reads as the same day whichever system its workbook counts in.
KeyedCells ResolveFormats(SheetCells cells, XlsxFormatTable& formats, bool date1904) {
  KeyedCells keyed{std::move(cells), formats.KeyOfStyle(0)};
  for (ColumnStyle& columns : keyed.cells.columnStyles) {
    columns.style = formats.KeyOfStyle(columns.style);
  }
  for (SheetRow& row : keyed.cells.rows) {
    if (row.style) row.style = formats.KeyOfStyle(*row.style);
    for (SheetCell& cell : row.cells) {
      // The office gives a truth value the logical format, whatever its style says.
      if (cell.boolean) {
        cell.style = formats.LogicalKey();
      } else if (cell.style != kNoStyle) {
        cell.style = formats.KeyOfStyle(cell.style);
      } else {
        cell.style = keyed.InheritedKey(&row, cell.column);
      }
      constexpr std::int16_t kDateOrTime =
          spreadsheet::formatkind::kDate | spreadsheet::formatkind::kTime;
      if (date1904 && !cell.isoDate && cell.kind == ValueKind::kNumber &&
          (formats.Kind(cell.style) & kDateOrTime)) {
        cell.number += kDays1904;
      }
    }
  }
  return keyed;
}

// The cells of one sheet as the source of a cached sheet: the contents handed over once,
// the format of any cell answered from the rows, their styles and the columns'. The file is
// never written: writes stay in the cached copy and only mark the workbook changed.
class XlsxBulkCells : public spreadsheet::ReadOnlyCells {
 public:
  XlsxBulkCells(KeyedCells cells, bool& changed)
      : ReadOnlyCells(changed), cells_(std::move(cells)) {}

  // The texts go with the contents, which live on in the cached sheet; the cells stay for
  // their format keys.
  void ReadContents(
      const CellArea& area,
      const std::function<void(std::int32_t, std::int32_t, CellContent)>& take) override {
    for (SheetRow& row : cells_.cells.rows) {
      if (row.row < area.firstRow || row.row > area.lastRow) continue;
      for (SheetCell& cell : row.cells) {
        if (cell.column < area.firstColumn || cell.column > area.lastColumn) continue;
        if (cell.kind == ValueKind::kEmpty) continue;
        take(row.row, cell.column, TakeContent(cell, cells_.cells));
        cell.kind = ValueKind::kEmpty;  // taken: its text is gone
      }
    }
    std::vector<std::string>().swap(cells_.cells.texts);
    cells_.cells.sharedStrings.reset();
  }

  void ReadFormats(const std::function<void(std::int32_t, const CellArea&)>&) override {}

  std::int32_t ReadFormatKey(std::int32_t row, std::int32_t column) override {
    const std::vector<SheetRow>& rows = cells_.cells.rows;
    auto listed = std::ranges::lower_bound(rows, row, {}, &SheetRow::row);
    if (listed != rows.end() && listed->row == row) {
      auto cell = std::ranges::lower_bound(listed->cells, column, {}, &SheetCell::column);
      if (cell != listed->cells.end() && cell->column == column) return cell->style;
      return cells_.InheritedKey(&*listed, column);
    }
    return cells_.InheritedKey(nullptr, column);
  }

 private:
  KeyedCells cells_;
};

// The workbook of an .xlsx file: its worksheets, and the formats of their cells.
class XlsxBook : public spreadsheet::ReadOnlyBook {
 public:
  XlsxBook(std::string name, StyleFormats styles)
      : ReadOnlyBook(std::move(name), "an .xlsx file"), formats_(std::move(styles), Name()) {}

  // Resolves the sheet's formats now: a format the reader cannot serve raises OfficeNeeded
  // here, before the workbook is handed out.
  void AddXlsxSheet(const std::string& sheetName, SheetCells cells, bool date1904) {
    std::optional<CellArea> area = cells.contentArea;
    AddSheet(sheetName, spreadsheet::MakeCachedSheet(
                            std::make_unique<XlsxBulkCells>(
                                ResolveFormats(std::move(cells), formats_, date1904), ChangeFlag()),
                            area));
  }

  spreadsheet::NumberFormatTable& Formats() override { return formats_; }

 private:
  XlsxFormatTable formats_;
};

std::shared_ptr<spreadsheet::Workbook> ReadWorkbookFile(const fs::path& path) {
  const XlsxPackage package(path);
  const std::string workbookPart = FindWorkbookPart(package);
  const WorkbookEntries entries = ReadWorkbook(package, workbookPart);
  const auto sharedStrings =
      std::make_shared<const std::vector<std::string>>(ReadSharedStrings(package, workbookPart));
  auto book =
      std::make_shared<XlsxBook>(path.filename().string(), ReadStyleFormats(package, workbookPart));
  const CellValueContext context{sharedStrings};
  for (const SheetEntry& sheet : entries.worksheets) {
    book->AddXlsxSheet(sheet.name, ReadSheetCells(package, sheet.part, context), entries.date1904);
  }
  return book;
}

}  // namespace

XlsxOpening OpenXlsxWorkbook(const fs::path& path) {
  spreadsheet::CheckSourceFile(path);
  try {
    return {ReadWorkbookFile(path), {}};
  } catch (const OfficeNeeded& reason) {
    return {nullptr, reason.what()};
  }
}

}  // namespace tavlon::xlsx
