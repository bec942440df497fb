#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "spreadsheet/xlsxout/XlsxStyles.h"
#include "spreadsheet/xlsxout/XlsxWorksheetWriter.h"
#include "spreadsheet/xlsxout/ZipStreamWriter.h"

namespace tavlon::xlsxout {

// An .xlsx workbook of one sheet written front to back into a sink: the package's fixed
// parts first, then the worksheet as its rows are given (Sheet()), then, at Finish, the
// styles part holding the cell formats the cells were given (Styles()). Failures throw as
// ZipStreamWriter's do.
class XlsxBookWriter {
 public:
  // `sink` must outlive the writer. `lastRow` and `lastColumn`: as XlsxWorksheetWriter's.
  XlsxBookWriter(const ZipStreamWriter::Sink& sink, const std::string& sheetName,
                 std::optional<std::int32_t> lastRow, std::int32_t lastColumn);

  XlsxWorksheetWriter& Sheet() { return *sheet_; }
  XlsxStyles& Styles() { return styles_; }
  // Ends the worksheet and writes the styles part and the package's directory.
  void Finish();

 private:
  ZipStreamWriter zip_;
  XlsxStyles styles_;
  std::optional<XlsxWorksheetWriter> sheet_;
};

}  // namespace tavlon::xlsxout
