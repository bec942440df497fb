#include "spreadsheet/libreoffice/XlsSheetSaver.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "spreadsheet/libreoffice/CellLines.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/xls/ExcelFormatCode.h"
#include "spreadsheet/xls/OleFileWriter.h"
#include "spreadsheet/xls/WorksheetWriter.h"
#include "spreadsheet/xls/XlsBookWriter.h"

namespace tavlon::libreoffice {
namespace {

using automation::VariantKind;
using spreadsheet::CellArea;
using spreadsheet::CellContent;

// What a format key is in the file: the index of its Excel code, and whether it shows truth
// values (the office writes a 0 or 1 of such a format as a boolean).
struct KeyFormat {
  std::size_t code = 0;
  bool logical = false;
};

// The key of a held sheet's cells never given a format.
constexpr std::int32_t kGeneralKey = 0;

// The Excel codes of the formats of a sheet's cells, General first, and each key's format.
struct ExcelCodes {
  std::vector<std::string> codes{"General"};
  std::map<std::int32_t, KeyFormat> byKey{{0, KeyFormat{}}};
};

// nullopt when a code's Excel form is not known here.
std::optional<ExcelCodes> CollectCodes(spreadsheet::SheetStore& cells, const CellArea& area,
                                       spreadsheet::HeldFormatTable& formats) {
  ExcelCodes found;
  std::map<std::string, std::size_t> indexByCode{{"General", 0}};
  bool known = true;
  for (std::int32_t row = 0; row <= area.lastRow && known; ++row) {
    spreadsheet::ForEachFilledRun(
        cells, row, 0, area.lastColumn, kGeneralKey, [&](const spreadsheet::CellRun& run) {
          if (!known || found.byKey.contains(run.formatKey)) return;
          std::optional<std::string> code =
              xls::ExcelFormatCode(formats.EnglishCode(run.formatKey));
          if (!code) {
            known = false;
            return;
          }
          auto [entry, added] = indexByCode.try_emplace(*code, found.codes.size());
          if (added) found.codes.push_back(*code);
          const bool logical =
              (formats.Kind(run.formatKey) & spreadsheet::formatkind::kLogical) != 0;
          found.byKey.emplace(run.formatKey, KeyFormat{entry->second, logical});
        });
  }
  if (!known) return std::nullopt;
  return found;
}

struct RowCell {
  std::uint16_t column;
  KeyFormat format;
  CellContent content;
};

// The worksheet of `cells`: each cell with content, and each empty cell of a format other
// than General, up to the last row and column with content.
xls::BiffStream WriteWorksheet(spreadsheet::SheetStore& cells, const std::optional<CellArea>& area,
                               const ExcelCodes& codes, xls::XlsBookWriter& book) {
  xls::BiffStream stream;
  const auto rows = static_cast<std::uint32_t>(area ? area->lastRow + 1 : 0);
  const auto columns = static_cast<std::uint16_t>(area ? area->lastColumn + 1 : 0);
  xls::WorksheetWriter sheet(stream, rows, columns);
  std::vector<RowCell> rowCells;
  for (std::uint32_t row = 0; row < rows; ++row) {
    rowCells.clear();
    std::size_t lines = 1;
    const auto sheetRow = static_cast<std::int32_t>(row);
    spreadsheet::ForEachFilledRun(
        cells, sheetRow, 0, columns - 1, kGeneralKey, [&](const spreadsheet::CellRun& run) {
          const KeyFormat format = codes.byKey.at(run.formatKey);
          if (!run.hasContent) {
            if (format.code == 0) return;
            for (std::int32_t column = run.firstColumn; column <= run.lastColumn; ++column) {
              rowCells.push_back({static_cast<std::uint16_t>(column), format, CellContent()});
            }
            return;
          }
          CellContent content = cells.Content(sheetRow, run.firstColumn);
          if (content.Kind() == VariantKind::String) {
            content = CellContent(WithLineFeeds(content.String()));
            lines = std::max(lines, LineCount(content.String()));
          }
          rowCells.push_back(
              {static_cast<std::uint16_t>(run.firstColumn), format, std::move(content)});
        });
    sheet.Row(row, 0, static_cast<std::uint16_t>(columns - 1), xls::RowHeightForLines(lines));
    for (const RowCell& cell : rowCells) {
      const std::size_t code = cell.format.code;
      switch (cell.content.Kind()) {
        case VariantKind::String: {
          const std::string& text = cell.content.String();
          sheet.Text(cell.column, book.CellXf(code, LineCount(text) > 1),
                     book.Strings().Index(text));
          break;
        }
        case VariantKind::Double: {
          const double value = cell.content.Double();
          if (cell.format.logical && (value == 0.0 || value == 1.0)) {
            sheet.Boolean(cell.column, book.CellXf(code, false), value != 0.0);
          } else {
            sheet.Number(cell.column, book.CellXf(code, false), value);
          }
          break;
        }
        case VariantKind::Boolean:
          sheet.Boolean(cell.column, book.CellXf(code, false), cell.content.Boolean());
          break;
        case VariantKind::Error:
          sheet.Error(cell.column, book.CellXf(code, false), cell.content.Error());
          break;
        default:  // empty, of a format of its own
          sheet.Blank(cell.column, book.CellXf(code, false));
          break;
      }
    }
  }
  sheet.Finish();
  return stream;
}

}  // namespace

bool SaveSheetAsXls(spreadsheet::SheetStore& cells, spreadsheet::HeldFormatTable& formats,
                    const std::string& sheetName, const std::string& path) {
  const std::optional<CellArea> area = cells.ContentArea();
  // An area the file cannot hold is refused before any cell is looked at.
  if (area) CheckExcel97Area(std::filesystem::absolute(path), sheetName, *area);
  std::optional<ExcelCodes> excelCodes = area ? CollectCodes(cells, *area, formats) : ExcelCodes{};
  if (!excelCodes) return false;
  SaveFileWrittenHere(path, [&](const TextSink& sink) {
    const std::filesystem::path target = std::filesystem::absolute(path);
    xls::XlsBookWriter book(excelCodes->codes);
    const xls::BiffStream worksheet = WriteWorksheet(cells, area, *excelCodes, book);
    std::string file;
    try {
      file = xls::OleWorkbookFile(book.Stream(sheetName, worksheet));
    } catch (const std::runtime_error&) {
      FailSaving(target, ENOMEM, "making the Excel 97 file");
    }
    sink(file);
  });
  return true;
}

}  // namespace tavlon::libreoffice
