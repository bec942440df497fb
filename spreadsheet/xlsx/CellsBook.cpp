#include "spreadsheet/xlsx/CellsBook.h"

#include <algorithm>
#include <utility>

#include "spreadsheet/cache/CachedSheet.h"
#include "spreadsheet/xlsx/SheetFormatRuns.h"

namespace tavlon::xlsx {
namespace {

using spreadsheet::CellArea;
using spreadsheet::CellContent;

// The days from 1899-12-30 to 1904-01-01: a 1904 workbook's serial plus these is the same
// moment in the 1900 system.
constexpr double kDays1904 = 1462;

// A sheet's cells with their styles resolved into format keys: every listed cell's `style`
// is its format key from then on, and so are those of the rows, blocks and columns.
struct KeyedCells {
  SheetCells cells;
  std::int32_t defaultKey = 0;  // of the cells no row or column style reaches
};

// Resolves every style into a format key, and moves a 1904 workbook's dates into the 1900
// system: a date reads as the same day whichever system its workbook counts in. A time alone
// or a duration (`[h]:mm`) counts no days from either system's start and keeps its number.
KeyedCells ResolveFormats(SheetCells cells, XlsxFormatTable& formats, bool date1904) {
  KeyedCells keyed{std::move(cells), formats.KeyOfStyle(0)};
  for (ColumnStyle& columns : keyed.cells.columnStyles) {
    columns.style = formats.KeyOfStyle(columns.style);
  }
  for (StyleBlock& block : keyed.cells.styleBlocks) block.style = formats.KeyOfStyle(block.style);
  const SheetFormatRuns inherited(keyed.cells, keyed.defaultKey);
  for (SheetRow& row : keyed.cells.rows) {
    if (row.style) row.style = formats.KeyOfStyle(*row.style);
    for (SheetCell& cell : row.cells) {
      // The office gives a truth value the logical format, whatever its style says.
      if (cell.boolean) {
        cell.style = formats.LogicalKey();
      } else if (cell.style != kNoStyle) {
        cell.style = formats.KeyOfStyle(cell.style);
      } else {
        cell.style = inherited.InheritedKey(&row, row.row, cell.column);
      }
      if (date1904 && !cell.isoDate && cell.kind == ValueKind::kNumber &&
          (formats.Kind(cell.style) & spreadsheet::formatkind::kDate)) {
        cell.number += kDays1904;
      }
    }
  }
  return keyed;
}

// The cells of one sheet as the source of a cached sheet: the contents handed over once,
// the format of any cell answered from the rows, their styles and the columns'. The file is
// never written: writes stay in the cached copy and only mark the workbook changed.
class CellsSource : public spreadsheet::ReadOnlyCells {
 public:
  CellsSource(KeyedCells cells, bool& changed) : ReadOnlyCells(changed), cells_(std::move(cells)) {}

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

  void ReadFormatRuns(
      std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn,
      const std::function<bool(std::int32_t, std::int32_t, std::int32_t)>& take) override {
    runs_.Runs(row, firstColumn, lastColumn, take);
  }

 private:
  KeyedCells cells_;
  SheetFormatRuns runs_{cells_.cells, cells_.defaultKey};
};

}  // namespace

CellsBook::CellsBook(std::string name, std::string source, StyleFormats styles)
    : CellsBook(std::move(name), std::move(source),
                [styles = std::move(styles)](std::int32_t style) {
                  return ExcelStyleFormat(styles, style);
                }) {}

CellsBook::CellsBook(std::string name, std::string source, StyleFormatOf formatOf)
    : ReadOnlyBook(std::move(name), source),
      formats_(std::move(formatOf), Name(), std::move(source)) {}

void CellsBook::AddCellsSheet(const std::string& sheetName, SheetCells cells, bool date1904) {
  std::optional<CellArea> area = cells.contentArea;
  AddSheet(sheetName, spreadsheet::MakeCachedSheet(
                          std::make_unique<CellsSource>(
                              ResolveFormats(std::move(cells), formats_, date1904), ChangeFlag()),
                          area));
}

}  // namespace tavlon::xlsx
