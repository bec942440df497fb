#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::libreoffice {

// Writes the cells of one sheet to `path` as a SYLK file, in this process (sylk::SylkWriter):
// the same cells, numbers and formats that the office's SYLK filter with the formats added
// (AddFormatsToSylkFile) gives, without the cells going to the office first. `codes` gives
// the English-US code of a format key. The file is checked, written and put in
// place as SaveDocument does, and its failures are reported alike.
using EnglishCodeOf = std::function<std::string(std::int32_t key)>;
void SaveSheetAsSylk(spreadsheet::SheetStore& cells, const EnglishCodeOf& codes,
                     const std::string& path);

}  // namespace tavlon::libreoffice
