/*
 * Writes a sheet in two passes over its content area, because the SYLK writer takes the whole list
 * of format codes at construction, before the first cell. The first pass gathers the codes and
 * maps format keys to them; the second sends each cell with its code's index to the sink. Both
 * passes skip runs without content, so the second meets no key that the first did not record.
 */
#include "spreadsheet/libreoffice/SylkSheetSaver.h"

#include <map>
#include <optional>
#include <vector>

#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/sylk/SylkWriter.h"

namespace tavlon::libreoffice {
namespace {

// The key of a held sheet's cells never given a format.
constexpr std::int32_t kGeneralKey = 0;

// The codes of the formats that the cells with content have, General left out, in the
// order of their first cell, and for each key the index of its code.
struct SheetCodes {
  std::vector<std::string> codes;
  // A key mapped to nullopt has the code General; an absent key was not met on a cell with
  // content.
  std::map<std::int32_t, std::optional<std::size_t>> indexByKey;
};

SheetCodes CollectCodes(spreadsheet::SheetStore& cells, const spreadsheet::CellArea& area,
                        const EnglishCodeOf& english) {
  SheetCodes found;
  std::map<std::string, std::size_t> indexByCode;
  for (std::int32_t row = area.firstRow; row <= area.lastRow; ++row) {
    spreadsheet::ForEachFilledRun(cells, row, area.firstColumn, area.lastColumn, kGeneralKey,
                                  [&](const spreadsheet::CellRun& run) {
                                    if (!run.hasContent || found.indexByKey.contains(run.formatKey))
                                      return;
                                    std::string code = english(run.formatKey);
                                    if (code == "General") {
                                      found.indexByKey.emplace(run.formatKey, std::nullopt);
                                      return;
                                    }
                                    // Different keys may share a code: if keys 5 and 9 both give
                                    // "0.00" and 5 comes first, it adds the code at index 0 and 9
                                    // reuses that index.
                                    auto [entry, added] =
                                        indexByCode.try_emplace(code, found.codes.size());
                                    if (added) found.codes.push_back(code);
                                    found.indexByKey.emplace(run.formatKey, entry->second);
                                  });
  }
  return found;
}

}  // namespace

void SaveSheetAsSylk(spreadsheet::SheetStore& cells, const EnglishCodeOf& codes,
                     const std::string& path) {
  const std::optional<spreadsheet::CellArea> area = cells.ContentArea();
  // An empty sheet has no codes, yet its file is still written and finished.
  const SheetCodes sheetCodes = area ? CollectCodes(cells, *area, codes) : SheetCodes{};
  SaveFileWrittenHere(path, [&](const TextSink& sink) {
    sylk::SylkWriter sylk(sheetCodes.codes, sink);
    if (area) {
      for (std::int32_t row = area->firstRow; row <= area->lastRow; ++row) {
        spreadsheet::ForEachFilledRun(cells, row, area->firstColumn, area->lastColumn, kGeneralKey,
                                      [&](const spreadsheet::CellRun& run) {
                                        if (!run.hasContent) return;
                                        // SYLK counts rows and columns from 1, so the store's cell
                                        // (0, 0) becomes (1, 1).
                                        sylk.Cell(row + 1, run.firstColumn + 1,
                                                  cells.Content(row, run.firstColumn),
                                                  sheetCodes.indexByKey.at(run.formatKey));
                                      });
      }
    }
    sylk.Finish();
  });
}

}  // namespace tavlon::libreoffice
