#include "spreadsheet/libreoffice/SylkSheetSaver.h"

#include <map>
#include <optional>
#include <vector>

#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/sylk/SylkWriter.h"

namespace tavlon::libreoffice {
namespace {

// The codes of the formats that the cells with content have, General left out, in the
// order of their first cell, and for each key the index of its code.
struct SheetCodes {
  std::vector<std::string> codes;
  std::map<std::int32_t, std::optional<std::size_t>> indexByKey;
};

SheetCodes CollectCodes(spreadsheet::SheetStore& cells, const spreadsheet::CellArea& area,
                        const EnglishCodeOf& english) {
  SheetCodes found;
  std::map<std::string, std::size_t> indexByCode;
  for (std::int32_t row = area.firstRow; row <= area.lastRow; ++row) {
    for (std::int32_t column = area.firstColumn; column <= area.lastColumn; ++column) {
      if (cells.Content(row, column).IsEmpty()) continue;
      const std::int32_t key = cells.FormatKey(row, column);
      if (found.indexByKey.contains(key)) continue;
      std::string code = english(key);
      if (code == "General") {
        found.indexByKey.emplace(key, std::nullopt);
        continue;
      }
      auto [entry, added] = indexByCode.try_emplace(code, found.codes.size());
      if (added) found.codes.push_back(code);
      found.indexByKey.emplace(key, entry->second);
    }
  }
  return found;
}

}  // namespace

void SaveSheetAsSylk(spreadsheet::SheetStore& cells, const EnglishCodeOf& codes,
                     const std::string& path) {
  const std::optional<spreadsheet::CellArea> area = cells.ContentArea();
  const SheetCodes sheetCodes = area ? CollectCodes(cells, *area, codes) : SheetCodes{};
  SaveFileWrittenHere(path, [&](const TextSink& sink) {
    sylk::SylkWriter sylk(sheetCodes.codes, sink);
    if (area) {
      for (std::int32_t row = area->firstRow; row <= area->lastRow; ++row) {
        for (std::int32_t column = area->firstColumn; column <= area->lastColumn; ++column) {
          spreadsheet::CellContent content = cells.Content(row, column);
          if (content.IsEmpty()) continue;
          sylk.Cell(row + 1, column + 1, content,
                    sheetCodes.indexByKey.at(cells.FormatKey(row, column)));
        }
      }
    }
    sylk.Finish();
  });
}

}  // namespace tavlon::libreoffice
