#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "spreadsheet/model/Workbook.h"

namespace tavlon::spreadsheet {

// A worksheet of a workbook kept in this process: a name, its cells, and the office's size
// (1,048,576 rows and 16,384 columns).
class StoredSheet : public Worksheet {
 public:
  static constexpr std::int32_t kRows = 1'048'576;
  static constexpr std::int32_t kColumns = 16'384;

  StoredSheet(std::string name, std::unique_ptr<SheetStore> cells)
      : name_(std::move(name)), cells_(std::move(cells)) {}

  std::string Name() override { return name_; }
  SheetStore& Cells() override { return *cells_; }
  std::int32_t RowLimit() override { return kRows; }
  std::int32_t ColumnLimit() override { return kColumns; }

 private:
  std::string name_;
  std::unique_ptr<SheetStore> cells_;
};

}  // namespace tavlon::spreadsheet
