#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::sylk {

// Writes one sheet as SYLK text, in the form LibreOffice's SYLK filter gives it (the ID
// record "ID;PCALCOOO32", then for each cell with content, row by row, a C record that names
// its column and row), with what that filter leaves out or cuts: a P record per number
// format code after the ID record, an F record pointing at its code before each C record of
// a cell whose format is not General, and each number in the fewest digits that read back
// as the same double (ExactNumberText). Texts are quoted, with ";" doubled, a line break (LF,
// CR or CR LF) written as ESC " :" and a byte that is not UTF-8 as U+FFFD; an error value is the
// formula that gives it (spreadsheet::ErrorFormula) after the number 0, as the filter writes a
// formula cell.
//
//   SylkWriter sylk(codes, [&](std::string_view text) { file.write(text); });
//   sylk.Cell(1, 1, CellContent("name"), std::nullopt);
//   sylk.Cell(1, 2, CellContent(45293.0), 0);  // codes[0], say "YYYY/MM/DD"
//   sylk.Finish();
class SylkWriter {
 public:
  // Receives the text as it is made, in pieces of any size.
  using Sink = std::function<void(std::string_view text)>;

  // Writes the ID record and a P record for each of `codes` (English-US syntax, which SYLK
  // readers expect).
  SylkWriter(const std::vector<std::string>& codes, Sink sink);

  // One cell, 1-based; cells come in row order, and in column order within a row. `code`
  // indexes the codes given to the constructor, nullopt for General. An Empty content
  // writes nothing.
  void Cell(std::int32_t row, std::int32_t column, const spreadsheet::CellContent& content,
            std::optional<std::size_t> code);
  // Writes the end record "E" and hands on what is left.
  void Finish();

 private:
  void Flush();

  Sink sink_;
  std::string pending_;
};

}  // namespace tavlon::sylk
