#include "spreadsheet/cache/CachedSheet.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "spreadsheet/cache/CellRectangles.h"
#include "spreadsheet/cache/PackedRow.h"

namespace tavlon::spreadsheet {
namespace {

// How many rows with cells are kept open at once; the others are packed (see PackedRow.h).
// A merge works along a sheet row by row, so a row once left is seldom opened again.
constexpr std::size_t kOpenRows = 64;

struct Row {
  std::vector<CachedCell> cells;  // while open
  std::vector<std::byte> packed;  // while packed
  bool isPacked = false;
  bool dirty = false;
  bool queued = false;  // in the queue of open rows
};

bool Holds(const CellArea& area, std::int32_t row, std::int32_t column) {
  return row >= area.firstRow && row <= area.lastRow && column >= area.firstColumn &&
         column <= area.lastColumn;
}

// The local copy of a sheet. Read on first use: the cells with content, and the formats as
// the source groups them into rectangles; a cell in no group is asked for once and kept.
// Only the rows up to the last one with content, and in each only the cells up to its last
// one with content, are held, so that a stray cell far down costs no more than itself; all
// but the last few rows used are packed, so that a large sheet takes a few bytes a cell.
// Writes change the copy and, when `sendsWrites`, are sent by Flush, grouped into
// rectangles (a written row stays open until then).
class CachedSheet : public SheetStore {
 public:
  CachedSheet(std::unique_ptr<BulkCells> source, std::optional<CellArea> contentArea,
              bool sendsWrites)
      : source_(std::move(source)), area_(contentArea), sendsWrites_(sendsWrites) {}

  std::optional<CellArea> ContentArea() override {
    Load();
    if (areaStale_) RecomputeArea();
    return area_;
  }

  CellContent Content(std::int32_t row, std::int32_t column) override {
    Load();
    const CachedCell* cell = Find(row, column);
    return cell != nullptr ? cell->content : CellContent();
  }

  std::int32_t FormatKey(std::int32_t row, std::int32_t column) override {
    Load();
    if (const CachedCell* cell = Find(row, column);
        cell != nullptr && cell->format != kUnknownFormat) {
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
      CachedCell& formatted = At(row, column);
      formatted.format = key;
      formatted.formatDirty = sendsWrites_;
    }
    CachedCell& cell = At(row, column);
    bool wasEmpty = cell.content.IsEmpty();
    cell.content = content;
    cell.contentDirty = sendsWrites_;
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
    CachedCell& cell = At(row, column);
    cell.format = key;
    cell.formatDirty = sendsWrites_;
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
      for (CachedCell& cell : entry.cells) cell.contentDirty = cell.formatDirty = false;
      Enqueue(row);  // it may be packed now
    }
    dirtyRows_.clear();
    PackColdRows();
  }

 private:
  void Load();
  std::optional<std::int32_t> GroupFormat(std::int32_t row, std::int32_t column);
  void FlushContents();
  void FlushFormats();
  void RecomputeArea();

  const CachedCell* Find(std::int32_t row, std::int32_t column) {
    if (static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    const std::vector<CachedCell>& cells = Open(row).cells;
    if (static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
  }

  CachedCell& At(std::int32_t row, std::int32_t column) {
    if (static_cast<std::size_t>(row) >= rows_.size())
      rows_.resize(static_cast<std::size_t>(row) + 1);
    std::vector<CachedCell>& cells = Open(row).cells;
    if (static_cast<std::size_t>(column) >= cells.size()) {
      cells.resize(static_cast<std::size_t>(column) + 1);
      Enqueue(row);
    }
    return cells[static_cast<std::size_t>(column)];
  }

  // The row, unpacked if it was packed. Opening a row may pack others, never this one.
  Row& Open(std::int32_t row) {
    Row& entry = rows_[static_cast<std::size_t>(row)];
    if (entry.isPacked) {
      entry.cells = UnpackRow(entry.packed);
      std::vector<std::byte>().swap(entry.packed);
      entry.isPacked = false;
      Enqueue(row);
    }
    return entry;
  }

  void Enqueue(std::int32_t row) {
    Row& entry = rows_[static_cast<std::size_t>(row)];
    if (entry.queued || entry.cells.empty()) return;
    entry.queued = true;
    openRows_.push_back(row);
    PackColdRows();
  }

  // Packs the rows opened longest ago, beyond the last kOpenRows. A row with writes not yet
  // sent leaves the queue unpacked; Flush queues it again.
  void PackColdRows() {
    while (openRows_.size() > kOpenRows) {
      Row& entry = rows_[static_cast<std::size_t>(openRows_.front())];
      openRows_.pop_front();
      entry.queued = false;
      if (entry.dirty || entry.isPacked) continue;
      entry.packed = PackRow(entry.cells);
      std::vector<CachedCell>().swap(entry.cells);
      entry.isPacked = true;
    }
  }

  void MarkDirty(std::int32_t row) {
    if (!sendsWrites_) return;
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
  bool sendsWrites_;
  std::deque<std::int32_t> openRows_;  // rows with cells, unpacked, oldest first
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
  RectanglesByKey byKey;
  for (std::int32_t r : dirtyRows_) {
    const std::vector<CachedCell>& cells = rows_[static_cast<std::size_t>(r)].cells;
    std::int32_t count = static_cast<std::int32_t>(cells.size());
    for (std::int32_t c = 0; c < count;) {
      const CachedCell& first = cells[static_cast<std::size_t>(c)];
      if (!first.formatDirty) {
        ++c;
        continue;
      }
      std::int32_t end = c;
      while (end + 1 < count && cells[static_cast<std::size_t>(end + 1)].formatDirty &&
             cells[static_cast<std::size_t>(end + 1)].format == first.format) {
        ++end;
      }
      byKey.AddRun(first.format, r, c, end);
      c = end + 1;
    }
  }
  if (!byKey.Empty()) source_->WriteFormats(byKey.Take());
}

void CachedSheet::FlushContents() {
  CellRectangles gathered(kCellsPerBulkWrite);
  for (std::int32_t r : dirtyRows_) {
    const std::vector<CachedCell>& cells = rows_[static_cast<std::size_t>(r)].cells;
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
    const Row& entry = rows_[r];
    // A packed row is read without being opened, which would pack the others in turn.
    const std::vector<CachedCell> unpacked =
        entry.isPacked ? UnpackRow(entry.packed) : std::vector<CachedCell>();
    const std::vector<CachedCell>& cells = entry.isPacked ? unpacked : entry.cells;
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
  return std::make_unique<CachedSheet>(std::make_unique<NoCells>(), std::nullopt, false);
}

std::unique_ptr<SheetStore> MakeCachedSheet(std::unique_ptr<BulkCells> source,
                                            std::optional<CellArea> contentArea) {
  return std::make_unique<CachedSheet>(std::move(source), contentArea, true);
}

}  // namespace tavlon::spreadsheet
