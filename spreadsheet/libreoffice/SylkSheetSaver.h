#pragma once

#include <string>

#include "spreadsheet/libreoffice/EnglishFormatCodes.h"
#include "spreadsheet/model/SheetStore.h"

namespace tavlon::libreoffice {

// Writes the cells of one sheet to `path` as a SYLK file, in this process (sylk::SylkWriter):
// the same cells, numbers and formats that the office's SYLK filter with the formats added
// (AddFormatsToSylkFile) gives, without the cells going to the office first. `codes` gives
// the English-US codes of the sheet's format keys. The file is checked, written and put in
// place as SaveDocument does, and its failures are reported alike.
void SaveSheetAsSylk(spreadsheet::SheetStore& cells, EnglishFormatCodes& codes,
                     const std::string& path);

}  // namespace tavlon::libreoffice
