#include "spreadsheet/cache/ReadOnlyBook.h"

#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::spreadsheet {
namespace {

constexpr std::int32_t kSheetRows = 1'048'576;
constexpr std::int32_t kSheetColumns = 16'384;

class ReadOnlySheet : public Worksheet {
 public:
  ReadOnlySheet(std::string name, std::unique_ptr<SheetStore> cells)
      : name_(std::move(name)), cells_(std::move(cells)) {}

  std::string Name() override { return name_; }
  SheetStore& Cells() override { return *cells_; }
  std::int32_t RowLimit() override { return kSheetRows; }
  std::int32_t ColumnLimit() override { return kSheetColumns; }

 private:
  std::string name_;
  std::unique_ptr<SheetStore> cells_;
};

}  // namespace

ReadOnlyBook::ReadOnlyBook(std::string name, std::string source)
    : name_(std::move(name)), source_(std::move(source)) {}

ReadOnlyBook::~ReadOnlyBook() = default;

void ReadOnlyBook::AddSheet(std::string name, std::unique_ptr<SheetStore> cells) {
  sheets_.push_back(std::make_unique<ReadOnlySheet>(std::move(name), std::move(cells)));
}

std::int32_t ReadOnlyBook::SheetCount() {
  RequireOpen();
  return static_cast<std::int32_t>(sheets_.size());
}

Worksheet& ReadOnlyBook::SheetAt(std::int32_t index) {
  RequireOpen();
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
  sheets_.clear();
}

void ReadOnlyBook::TakeChanges() {
  for (const std::unique_ptr<Worksheet>& sheet : sheets_) sheet->Cells().Flush();
  if (changed_) saved_ = false;
  changed_ = false;
}

}  // namespace tavlon::spreadsheet
