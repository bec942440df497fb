/*
 * Keeps a workbook's sheets in memory and works out whether it still counts as saved. Writes that
 * reach a sheet's source raise changed_ through ChangeFlag, and TakeChanges turns that into saved_
 * being false.
 */
#include "spreadsheet/cache/ReadOnlyBook.h"

#include "spreadsheet/cache/StoredSheet.h"
#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::spreadsheet {

ReadOnlyBook::ReadOnlyBook(std::string name, std::string source)
    : name_(std::move(name)), source_(std::move(source)) {}

ReadOnlyBook::~ReadOnlyBook() = default;

void ReadOnlyBook::AddSheet(std::string name, std::unique_ptr<SheetStore> cells) {
  sheets_.push_back(std::make_unique<StoredSheet>(std::move(name), std::move(cells)));
}

std::int32_t ReadOnlyBook::SheetCount() {
  RequireOpen();
  return static_cast<std::int32_t>(sheets_.size());
}

Worksheet& ReadOnlyBook::SheetAt(std::int32_t index) {
  RequireOpen();
  // A negative index becomes a huge unsigned one, so at() throws std::out_of_range for it too.
  return *sheets_.at(static_cast<std::size_t>(index));
}

// Changed cells reach their source at a flush, which tells that the workbook changed.
bool ReadOnlyBook::Saved() {
  RequireOpen();
  TakeChanges();
  return saved_;
}

void ReadOnlyBook::SetSaved(bool saved) {
  RequireOpen();
  // Pending writes are flushed first; otherwise a later flush would undo the state set here.
  TakeChanges();
  saved_ = saved;
}

void ReadOnlyBook::SaveAs(const std::string& path, std::int32_t) {
  RequireOpen();
  Fail("cannot save the workbook " + Quoted(name_) + " as " + Quoted(path) +
       ": a workbook read from " + source_ + " is open for reading only");
}

void ReadOnlyBook::Close() {
  closed_ = true;
  // References that SheetAt gave end here.
  sheets_.clear();
}

void ReadOnlyBook::TakeChanges() {
  for (const std::unique_ptr<Worksheet>& sheet : sheets_) sheet->Cells().Flush();
  if (changed_) saved_ = false;
  // Cleared so that one change is not counted again after SetSaved(true).
  changed_ = false;
}

}  // namespace tavlon::spreadsheet
