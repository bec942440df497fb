#include "spreadsheet/libreoffice/XlsxSheetSaver.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "spreadsheet/libreoffice/CellLines.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/model/CellErrors.h"
#include "spreadsheet/xls/WorksheetWriter.h"
#include "spreadsheet/xlsxout/XlsxBookWriter.h"

namespace tavlon::libreoffice {
namespace {

using automation::VariantKind;
using spreadsheet::CellContent;

// The key of a held sheet's cells never given a format.
constexpr std::int32_t kGeneralKey = 0;
constexpr double kTwipsPerPoint = 20.0;

// Thrown from within a save when a format has no Excel form known here: the save is given up
// (its temporary file goes with it) for the office to make.
struct WrittenByOfficeOnly {};

// What a format key is in the file: its number format, and whether it shows truth values
// (the office writes a 0 or 1 of such a format as a boolean).
struct KeyFormat {
  xlsxout::ExcelNumberFormat format;
  bool logical = false;
  bool general = false;
};

class KeyFormats {
 public:
  explicit KeyFormats(spreadsheet::HeldFormatTable& formats) : formats_(formats) {}

  const KeyFormat& Of(std::int32_t key) {
    auto found = byKey_.find(key);
    if (found != byKey_.end()) return found->second;
    std::optional<xlsxout::ExcelNumberFormat> format =
        xlsxout::ExcelNumberFormatOf(formats_.EnglishCode(key));
    if (!format) throw WrittenByOfficeOnly();
    const bool logical = (formats_.Kind(key) & spreadsheet::formatkind::kLogical) != 0;
    const bool general = format->builtInId == 0;
    return byKey_.emplace(key, KeyFormat{std::move(*format), logical, general}).first->second;
  }

 private:
  spreadsheet::HeldFormatTable& formats_;
  std::map<std::int32_t, KeyFormat> byKey_;
};

struct RowCell {
  std::int32_t column;
  const KeyFormat* format;
  CellContent content;
};

// Gathers the cells of row `row` that the file holds, their texts with LF line breaks;
// returns the most lines a text of the row has.
std::size_t GatherRow(spreadsheet::SheetStore& cells, std::int32_t row, std::int32_t lastColumn,
                      KeyFormats& formats, std::vector<RowCell>& rowCells) {
  rowCells.clear();
  std::size_t lines = 1;
  spreadsheet::ForEachFilledRun(
      cells, row, 0, lastColumn, kGeneralKey, [&](const spreadsheet::CellRun& run) {
        const KeyFormat& format = formats.Of(run.formatKey);
        if (!run.hasContent) {
          if (format.general) return;
          for (std::int32_t column = run.firstColumn; column <= run.lastColumn; ++column) {
            rowCells.push_back({column, &format, CellContent()});
          }
          return;
        }
        CellContent content = cells.Content(row, run.firstColumn);
        if (content.Kind() == VariantKind::String) {
          content = CellContent(WithLineFeeds(content.String()));
          lines = std::max(lines, LineCount(content.String()));
        }
        rowCells.push_back({run.firstColumn, &format, std::move(content)});
      });
  return lines;
}

void WriteCell(const RowCell& cell, xlsxout::XlsxBookWriter& book) {
  xlsxout::XlsxWorksheetWriter& sheet = book.Sheet();
  const auto xf = [&](bool wrapped) {
    return book.Styles().CellFormat(cell.format->format, wrapped);
  };
  switch (cell.content.Kind()) {
    case VariantKind::String: {
      const std::string& text = cell.content.String();
      sheet.Text(cell.column, xf(LineCount(text) > 1), text);
      break;
    }
    case VariantKind::Double: {
      const double value = cell.content.Double();
      if (cell.format->logical && (value == 0.0 || value == 1.0)) {
        sheet.Boolean(cell.column, xf(false), value != 0.0);
      } else {
        sheet.Number(cell.column, xf(false), value);
      }
      break;
    }
    case VariantKind::Boolean:
      sheet.Boolean(cell.column, xf(false), cell.content.Boolean());
      break;
    case VariantKind::Error: {
      const spreadsheet::CellErrorKind* kind = spreadsheet::FindCellErrorKind(cell.content.Error());
      sheet.Error(cell.column, xf(false), kind != nullptr ? kind->name : "#VALUE!");
      break;
    }
    default:  // empty, of a format of its own
      sheet.Blank(cell.column, xf(false));
      break;
  }
}

}  // namespace

bool SaveSheetAsXlsx(spreadsheet::SheetStore& cells, spreadsheet::HeldFormatTable& formats,
                     const std::string& sheetName, const std::string& path) {
  const std::optional<spreadsheet::CellArea> area = cells.ContentArea();
  KeyFormats keyFormats(formats);
  try {
    SaveFileWrittenHere(path, [&](const TextSink& sink) {
      const std::filesystem::path target = std::filesystem::absolute(path);
      try {
        xlsxout::XlsxBookWriter book(sink, sheetName,
                                     area ? std::optional(area->lastRow) : std::nullopt,
                                     area ? area->lastColumn : 0);
        std::vector<RowCell> rowCells;
        for (std::int32_t row = 0; area && row <= area->lastRow; ++row) {
          const std::size_t lines = GatherRow(cells, row, area->lastColumn, keyFormats, rowCells);
          if (rowCells.empty()) continue;
          std::optional<double> height;
          if (lines > 1) height = xls::RowHeightForLines(lines) / kTwipsPerPoint;
          book.Sheet().Row(row, height);
          for (const RowCell& cell : rowCells) WriteCell(cell, book);
        }
        book.Finish();
      } catch (const std::length_error& error) {
        FailSaving(target, EFBIG, std::string("making the .xlsx package: ") + error.what());
      } catch (const xlsxout::ZlibError& error) {
        FailSaving(target, ENOMEM, std::string("making the .xlsx package: ") + error.what());
      }
    });
  } catch (const WrittenByOfficeOnly&) {
    return false;
  }
  return true;
}

}  // namespace tavlon::libreoffice
