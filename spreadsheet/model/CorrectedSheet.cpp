/*
 * Lays a map of corrected contents over another sheet store, which it owns. Content looks in the
 * map before the inner store, while format keys are read from and written to the inner store
 * alone. SetContent drops the cell's correction, so from then on the inner store answers for that
 * cell. NextFilledRun merges both sources, cutting the inner runs at corrected cells.
 */
#include "spreadsheet/model/CorrectedSheet.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tavlon::spreadsheet {
namespace {

class CorrectedSheet : public SheetStore {
 public:
  CorrectedSheet(std::unique_ptr<SheetStore> inner, const std::vector<CellCorrection>& corrections)
      : inner_(std::move(inner)) {
    for (const CellCorrection& correction : corrections) {
      corrected_[{correction.row, correction.column}] = correction.content;
    }
  }

  std::optional<CellArea> ContentArea() override {
    std::optional<CellArea> area = inner_->ContentArea();
    for (const auto& [cell, content] : corrected_) {
      // A cell corrected to empty does not widen the area, nor does it shrink what the inner store
      // reports.
      if (content.IsEmpty()) continue;
      ExtendArea(area, cell.first, cell.second);
    }
    return area;
  }

  CellContent Content(std::int32_t row, std::int32_t column) override {
    auto found = corrected_.find({row, column});
    return found != corrected_.end() ? found->second : inner_->Content(row, column);
  }

  std::int32_t FormatKey(std::int32_t row, std::int32_t column) override {
    return inner_->FormatKey(row, column);
  }

  void SetContent(std::int32_t row, std::int32_t column, const CellContent& content) override {
    // Without the erase, Content would go on returning the correction over what was just written.
    corrected_.erase({row, column});
    inner_->SetContent(row, column, content);
  }

  void SetFormatKey(std::int32_t row, std::int32_t column, std::int32_t key) override {
    inner_->SetFormatKey(row, column, key);
  }

  void SetFormatKeys(std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn,
                     std::int32_t key) override {
    inner_->SetFormatKeys(row, firstColumn, lastColumn, key);
  }

  // The inner sheet's runs, with the corrected cells put in their place.
  std::optional<CellRun> NextFilledRun(std::int32_t row, std::int32_t column,
                                       std::int32_t lastColumn, std::int32_t plainKey) override {
    for (std::int32_t next = column; next <= lastColumn;) {
      std::optional<CellRun> inner = inner_->NextFilledRun(row, next, lastColumn, plainKey);
      // Keys sort by row, then column, so this is the nearest corrected cell at or right of
      // `next`, or one in a later row.
      auto corrected = corrected_.lower_bound({row, next});
      if (corrected == corrected_.end() || corrected->first.first != row ||
          corrected->first.second > lastColumn) {
        return inner;
      }
      const std::int32_t at = corrected->first.second;
      // An inner run over columns 2 to 9 with a correction at 5 is returned as 2 to 4; a call from
      // 5 then meets the correction itself.
      if (inner && inner->firstColumn < at) {
        inner->lastColumn = std::min(inner->lastColumn, at - 1);
        return inner;
      }
      const std::int32_t key = inner_->FormatKey(row, at);
      if (!corrected->second.IsEmpty()) return CellRun{at, at, key, true};
      if (key != plainKey) return CellRun{at, at, key, false};
      // An empty corrected cell of the plain format is no run, so the search resumes right of it
      // and asks the inner store again.
      next = at + 1;
    }
    return std::nullopt;
  }

  void Flush() override { inner_->Flush(); }
  std::uint64_t WriteCount() const override { return inner_->WriteCount(); }

 private:
  std::unique_ptr<SheetStore> inner_;
  std::map<std::pair<std::int32_t, std::int32_t>, CellContent> corrected_;
};

}  // namespace

std::unique_ptr<SheetStore> MakeCorrectedSheet(std::unique_ptr<SheetStore> inner,
                                               const std::vector<CellCorrection>& corrections) {
  return std::make_unique<CorrectedSheet>(std::move(inner), corrections);
}

}  // namespace tavlon::spreadsheet
