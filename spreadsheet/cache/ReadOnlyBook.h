#pragma once

#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/cache/BulkCells.h"
#include "spreadsheet/model/Workbook.h"

namespace tavlon::spreadsheet {

// The source of a sheet read whole by a reader of this process: the file is never written,
// a write only sets the workbook's change flag (ReadOnlyBook::ChangeFlag). Readers give the
// cells and their formats.
class ReadOnlyCells : public BulkCells {
 public:
  explicit ReadOnlyCells(bool& changed) : changed_(changed) {}

  void WriteContents(
      const CellArea&,
      const std::function<const CellContent&(std::int32_t, std::int32_t)>&) override {
    changed_ = true;
  }
  void WriteFormats(const std::map<std::int32_t, std::vector<CellArea>>&) override {
    changed_ = true;
  }
  bool FormatMayChange(const CellContent&) const override { return false; }

 private:
  bool& changed_;
};

// A workbook that a reader of this process has read whole, open for reading only, as the
// CSV, .xls and .xlsx readers make them. Its sheets have the office's size (1,048,576 rows and
// 16,384 columns); their cells take changes in memory, after which the workbook no longer
// counts as saved; it cannot be saved; closing drops its sheets. The reader gives the
// sheets' cells and the number formats.
class ReadOnlyBook : public Workbook {
 public:
  // `source` words what the workbook was read from in errors ("a CSV file").
  ReadOnlyBook(std::string name, std::string source);
  ~ReadOnlyBook() override;

  // Adds a sheet after the others. Its cells' source sets ChangeFlag() when it is written.
  void AddSheet(std::string name, std::unique_ptr<SheetStore> cells);
  bool& ChangeFlag() { return changed_; }

  const std::string& Name() const override { return name_; }
  bool IsClosed() const override { return closed_; }
  std::int32_t SheetCount() override;
  Worksheet& SheetAt(std::int32_t index) override;
  bool Saved() override;
  void SetSaved(bool saved) override;
  // Always fails, naming the workbook and the file.
  void SaveAs(const std::string& path, std::int32_t formatCode) override;
  void Close() override;

 private:
  void TakeChanges();

  std::string name_;
  std::string source_;
  bool changed_ = false;
  bool saved_ = true;
  bool closed_ = false;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
};

}  // namespace tavlon::spreadsheet
