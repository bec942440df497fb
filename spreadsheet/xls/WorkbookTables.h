#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/xls/BiffRecords.h"

// The tables of a BIFF8 workbook's globals that its cells refer to, decoded from the records
// that ReadWorkbookGlobals keeps.
namespace tavlon::xls {

// The shared strings, by index, from the SST record's body and its CONTINUE records'
// (`parts`); none when there are no parts. A text's formatting runs and phonetic reading are
// left out. nullopt when a string runs past the records or is no valid text. Throws
// OfficeNeeded naming the limit when the record lists more strings, or more bytes of text,
// than the reader takes in (ReaderLimits.h).
std::optional<std::vector<std::string>> DecodeSharedStrings(const std::vector<Bytes>& parts);

// The number format of each cell style: the format id of every XF record, by index (the
// cells' XF index), and the code that each FORMAT record gives its id.
struct CellFormats {
  std::vector<std::int32_t> formatIdByXf;
  std::map<std::int32_t, std::string> codeById;
};

// nullopt when an XF or FORMAT record is too short or a code is no valid text.
std::optional<CellFormats> DecodeCellFormats(const std::vector<Bytes>& formatRecords,
                                             const std::vector<Bytes>& xfRecords);

}  // namespace tavlon::xls
