#include "spreadsheet/libreoffice/CsvSheetSaver.h"

#include <map>
#include <optional>

#include "spreadsheet/csv/CsvWriter.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/numfmt/CellText.h"

namespace tavlon::libreoffice {
namespace {

// The key of a held sheet's cells never given a format.
constexpr std::int32_t kGeneralKey = 0;

// Thrown from within a save when a cell cannot be shown here: the save is given up (its
// temporary file goes with it) for the office to make.
struct ShownByOfficeOnly {};

// The texts of a sheet's cells as shown, each format read once.
class ShownTexts {
 public:
  explicit ShownTexts(spreadsheet::NumberFormatTable& formats) : formats_(formats) {}

  std::string Of(const spreadsheet::CellContent& content, std::int32_t key) {
    auto found = byKey_.find(key);
    if (found == byKey_.end()) {
      found = byKey_.emplace(key, numfmt::NumberFormat::Parse(formats_.Code(key))).first;
    }
    if (!found->second) throw ShownByOfficeOnly();
    std::optional<std::string> text = found->second->Text(content);
    if (!text) throw ShownByOfficeOnly();
    return std::move(*text);
  }

 private:
  spreadsheet::NumberFormatTable& formats_;
  std::map<std::int32_t, std::optional<numfmt::NumberFormat>> byKey_;
};

}  // namespace

bool SaveSheetAsCsv(spreadsheet::SheetStore& cells, spreadsheet::NumberFormatTable& formats,
                    const std::string& path) {
  const std::optional<spreadsheet::CellArea> area = cells.ContentArea();
  ShownTexts shown(formats);
  try {
    SaveFileWrittenHere(path, [&](const TextSink& sink) {
      csv::CsvWriter csv(sink);
      if (area) {
        for (std::int32_t row = 0; row <= area->lastRow; ++row) {
          std::int32_t next = 0;  // the first column not written yet
          spreadsheet::ForEachFilledRun(
              cells, row, 0, area->lastColumn, kGeneralKey, [&](const spreadsheet::CellRun& run) {
                if (!run.hasContent) return;
                csv.EmptyFields(static_cast<std::size_t>(run.firstColumn - next));
                csv.Field(shown.Of(cells.Content(row, run.firstColumn), run.formatKey));
                next = run.firstColumn + 1;
              });
          csv.EmptyFields(static_cast<std::size_t>(area->lastColumn + 1 - next));
          csv.EndRow();
        }
      }
      csv.Finish();
    });
  } catch (const ShownByOfficeOnly&) {
    return false;
  }
  return true;
}

}  // namespace tavlon::libreoffice
