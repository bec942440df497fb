#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "spreadsheet/xlsxout/ZipStreamWriter.h"

namespace tavlon::xlsxout {

// The worksheet part of one sheet, written into an open entry of a package as its rows
// come: rows in ascending order, the cells of a row in ascending columns. Texts are written
// inline in their cells ("inlineStr"), so that nothing of the sheet stays in memory once its
// row is written. `xf` is a cell format's index (XlsxStyles).
class XlsxWorksheetWriter {
 public:
  // Starts the part in `zip`'s open entry. `lastRow` and `lastColumn` (0-based) end the used
  // range from A1 that the part declares; nullopt: the sheet is empty.
  XlsxWorksheetWriter(ZipStreamWriter& zip, std::optional<std::int32_t> lastRow,
                      std::int32_t lastColumn);

  // Starts the 0-based row `row`, ending the one before; `height` in points, nullopt for the
  // default height.
  void Row(std::int32_t row, std::optional<double> height);
  void Number(std::int32_t column, std::uint32_t xf, double value);
  void Text(std::int32_t column, std::uint32_t xf, std::string_view text);
  void Boolean(std::int32_t column, std::uint32_t xf, bool value);
  // `name`: the error as a cell shows it ("#DIV/0!").
  void Error(std::int32_t column, std::uint32_t xf, std::string_view name);
  void Blank(std::int32_t column, std::uint32_t xf);
  // Ends the last row and the part.
  void Finish();

 private:
  void Open(std::int32_t column, std::uint32_t xf, std::string_view type);
  void Flush(bool always);

  ZipStreamWriter& zip_;
  std::string xml_;  // written to the entry in pieces of a bounded size
  std::int32_t row_ = -1;
};

}  // namespace tavlon::xlsxout
