#include "spreadsheet/cache/CachedSheet.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "spreadsheet/cache/CellRectangles.h"

namespace tavlon::spreadsheet {
namespace {

constexpr std::int32_t kUnknownFormat = -1;
// One bulk write carries at most this many cells, which bounds the memory of the call.

struct Cell {
  CellContent content;
  std::int32_t format = kUnknownFormat;
  bool contentDirty = false;
  bool formatDirty = false;
};

struct Row {
  std::vector<Cell> cells;
  bool dirty = false;
};

bool Holds(const CellArea& area, std::int32_t row, std::int32_t column) {
  return row >= area.firstRow && row <= area.lastRow && column >= area.firstColumn &&
         column <= area.lastColumn;
}

// The local copy of a sheet. Read on first use: the cells with content, and the formats as
// the source groups them into rectangles; a cell in no group is asked for once and kept.
// Only the rows up to the last one with content, and in each only the cells up to its last
// one with content, are held, so that a stray cell far down costs no more than itself.
// Writes change the copy and are sent by Flush, grouped into rectangles.
class CachedSheet : public SheetStore {
 public:
  CachedSheet(std::unique_ptr<BulkCells> source, std::optional<CellArea> contentArea)
      : source_(std::move(source)), area_(contentArea) {}

  std::optional<CellArea> ContentArea() override {
    Load();
    if (areaStale_) RecomputeArea();
    return area_;
  }

  CellContent Content(std::int32_t row, std::int32_t column) override {
    Load();
    const Cell* cell = Find(row, column);
    return cell != nullptr ? cell->content : CellContent();
  }

  std::int32_t FormatKey(std::int32_t row, std::int32_t column) override {
    Load();
    if (const Cell* cell = Find(row, column); cell != nullptr && cell->format != kUnknownFormat) {
      return cell->format;
    }
    if (std::optional<std::int32_t> key = GroupFormat(row, column)) return *key;
    std::int32_t key = source_->ReadFormatKey(row, column);
    At(row, column).format = key;
    return key;
  }

  void SetContent(std::int32_t row, std::int32_t column, const CellContent& content) override {
    Load();
    ++writes_;
    if (source_->FormatMayChange(content)) {
      // The cell's format is sent again after the content, so that it stays as it was.
      std::int32_t key = FormatKey(row, column);
      Cell& formatted = At(row, column);
      formatted.format = key;
      formatted.formatDirty = true;
    }
    Cell& cell = At(row, column);
    bool wasEmpty = cell.content.IsEmpty();
    cell.content = content;
    cell.contentDirty = true;
    MarkDirty(row);
    if (!content.IsEmpty()) {
      ExtendArea(area_, row, column);
    } else if (!wasEmpty) {
      areaStale_ = true;
    }
  }

  void SetFormatKey(std::int32_t row, std::int32_t column, std::int32_t key) override {
    Load();
    ++writes_;
    Cell& cell = At(row, column);
    cell.format = key;
    cell.formatDirty = true;
    MarkDirty(row);
  }

  std::uint64_t WriteCount() const override { return writes_; }

  void Flush() override {
    if (dirtyRows_.empty()) return;
    std::sort(dirtyRows_.begin(), dirtyRows_.end());
    // Contents first: the source may give some of them a format of its own choosing (see
    // FormatMayChange), which the formats sent after them replace.
    FlushContents();
    FlushFormats();
    for (std::int32_t row : dirtyRows_) {
      Row& entry = rows_[static_cast<std::size_t>(row)];
      entry.dirty = false;
      for (Cell& cell : entry.cells) cell.contentDirty = cell.formatDirty = false;
    }
    dirtyRows_.clear();
  }

 private:
  void Load();
  std::optional<std::int32_t> GroupFormat(std::int32_t row, std::int32_t column);
  void FlushContents();
  void FlushFormats();
  void RecomputeArea();

  const Cell* Find(std::int32_t row, std::int32_t column) const {
    if (static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
  }

  Cell& At(std::int32_t row, std::int32_t column) {
    if (static_cast<std::size_t>(row) >= rows_.size())
      rows_.resize(static_cast<std::size_t>(row) + 1);
    std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (static_cast<std::size_t>(column) >= cells.size())
      cells.resize(static_cast<std::size_t>(column) + 1);
    return cells[static_cast<std::size_t>(column)];
  }

  void MarkDirty(std::int32_t row) {
    Row& entry = rows_[static_cast<std::size_t>(row)];
    if (!entry.dirty) {
      entry.dirty = true;
      dirtyRows_.push_back(row);
    }
  }

  std::unique_ptr<BulkCells> source_;
  bool loaded_ = false;
  std::vector<Row> rows_;
  std::vector<std::int32_t> dirtyRows_;
  std::uint64_t writes_ = 0;
  std::optional<CellArea> area_;
  bool areaStale_ = false;
  // The formats of the sheet's cells as the source groups them, and for each column the
  // group that answered last: a sheet is read column by column along its rows, so the next
  // cell of a column mostly lies in the same group.
  std::vector<std::pair<CellArea, std::int32_t>> formatGroups_;
  std::vector<std::size_t> lastGroupOfColumn_;
};

void CachedSheet::Load() {
  if (loaded_) return;
  loaded_ = true;
  if (area_) {
    rows_.resize(static_cast<std::size_t>(area_->lastRow) + 1);
    source_->ReadContents(*area_,
                          [this](std::int32_t row, std::int32_t column, CellContent content) {
                            At(row, column).content = std::move(content);
                          });
  }
  source_->ReadFormats(
      [this](std::int32_t key, const CellArea& area) { formatGroups_.emplace_back(area, key); });
}

std::optional<std::int32_t> CachedSheet::GroupFormat(std::int32_t row, std::int32_t column) {
  if (static_cast<std::size_t>(column) >= lastGroupOfColumn_.size()) {
    lastGroupOfColumn_.resize(static_cast<std::size_t>(column) + 1, formatGroups_.size());
  }
  std::size_t& last = lastGroupOfColumn_[static_cast<std::size_t>(column)];
  if (last < formatGroups_.size() && Holds(formatGroups_[last].first, row, column)) {
    return formatGroups_[last].second;
  }
  for (std::size_t g = 0; g < formatGroups_.size(); ++g) {
    if (Holds(formatGroups_[g].first, row, column)) {
      last = g;
      return formatGroups_[g].second;
    }
  }
  return std::nullopt;
}

void CachedSheet::FlushFormats() {
  std::map<std::int32_t, CellRectangles> byKey;
  for (std::int32_t r : dirtyRows_) {
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(r)].cells;
    std::int32_t count = static_cast<std::int32_t>(cells.size());
    for (std::int32_t c = 0; c < count;) {
      const Cell& first = cells[static_cast<std::size_t>(c)];
      if (!first.formatDirty) {
        ++c;
        continue;
      }
      std::int32_t end = c;
      while (end + 1 < count && cells[static_cast<std::size_t>(end + 1)].formatDirty &&
             cells[static_cast<std::size_t>(end + 1)].format == first.format) {
        ++end;
      }
      byKey.try_emplace(first.format, INT64_MAX).first->second.AddRun(r, c, end);
      c = end + 1;
    }
  }
  if (byKey.empty()) return;
  std::map<std::int32_t, std::vector<CellArea>> areasByKey;
  for (auto& [key, gathered] : byKey) areasByKey.emplace(key, gathered.Take());
  source_->WriteFormats(areasByKey);
}

void CachedSheet::FlushContents() {
  CellRectangles gathered(kCellsPerBulkWrite);
  for (std::int32_t r : dirtyRows_) {
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(r)].cells;
    std::int32_t count = static_cast<std::int32_t>(cells.size());
    for (std::int32_t c = 0; c < count;) {
      if (!cells[static_cast<std::size_t>(c)].contentDirty) {
        ++c;
        continue;
      }
      std::int32_t end = c;
      while (end + 1 < count && cells[static_cast<std::size_t>(end + 1)].contentDirty) ++end;
      gathered.AddRun(r, c, end);
      c = end + 1;
    }
  }
  for (const CellArea& area : gathered.Take()) {
    source_->WriteContents(area,
                           [this](std::int32_t row, std::int32_t column) -> const CellContent& {
                             return rows_[static_cast<std::size_t>(row)]
                                 .cells[static_cast<std::size_t>(column)]
                                 .content;
                           });
  }
}

void CachedSheet::RecomputeArea() {
  area_.reset();
  areaStale_ = false;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const std::vector<Cell>& cells = rows_[r].cells;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (!cells[c].content.IsEmpty()) {
        ExtendArea(area_, static_cast<std::int32_t>(r), static_cast<std::int32_t>(c));
      }
    }
  }
}

// The source of a sheet with no source: it holds nothing and takes nothing.
class NoCells : public BulkCells {
 public:
  void ReadContents(const CellArea&,
                    const std::function<void(std::int32_t, std::int32_t, CellContent)>&) override {}
  void ReadFormats(const std::function<void(std::int32_t, const CellArea&)>&) override {}
  std::int32_t ReadFormatKey(std::int32_t, std::int32_t) override { return 0; }
  void WriteContents(
      const CellArea&,
      const std::function<const CellContent&(std::int32_t, std::int32_t)>&) override {}
  void WriteFormats(const std::map<std::int32_t, std::vector<CellArea>>&) override {}
  bool FormatMayChange(const CellContent&) const override { return false; }
};

}  // namespace

std::unique_ptr<SheetStore> MakeHeldSheet() {
  return std::make_unique<CachedSheet>(std::make_unique<NoCells>(), std::nullopt);
}

std::unique_ptr<SheetStore> MakeCachedSheet(std::unique_ptr<BulkCells> source,
                                            std::optional<CellArea> contentArea) {
  return std::make_unique<CachedSheet>(std::move(source), contentArea);
}

}  // namespace tavlon::spreadsheet
