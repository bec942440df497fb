#include "spreadsheet/cache/CachedSheet.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "spreadsheet/cache/CellRectangles.h"
#include "spreadsheet/cache/SpanRow.h"

namespace tavlon::spreadsheet {
namespace {

// How many rows with cells are kept open at once; the others are packed (see PackSpans).
// A merge works along a sheet row by row, so a row once left is seldom opened again.
constexpr std::size_t kOpenRows = 64;

struct Row {
  SpanRow cells;                  // while open
  std::vector<std::byte> packed;  // while packed
  bool isPacked = false;
  bool dirty = false;
  bool queued = false;  // in the queue of open rows
};

// The local copy of a sheet. Read on first use: the cells with content; the formats of the
// cells are asked of the source as they are needed, row by row in runs, and kept only for
// cells the copy holds anyway. Only the rows up to the last one with content are listed, and
// each holds only its cells with content or a format written, sparse, so that a stray cell
// far down or far right costs no more than itself; all but the last few rows used are
// packed, so that a large sheet takes a few bytes a cell. Writes change the copy and, when
// `sendsWrites`, are sent by Flush, grouped into rectangles (a written row stays open until
// then).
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
    const CellSpan* span = Find(row, column);
    return span != nullptr ? span->cell.content : CellContent();
  }

  std::int32_t FormatKey(std::int32_t row, std::int32_t column) override {
    Load();
    if (static_cast<std::size_t>(row) < rows_.size()) {
      SpanRow& cells = Open(row).cells;
      if (const CellSpan* span = cells.Find(column)) {
        if (span->cell.format != kUnknownFormat) return span->cell.format;
        // Kept with the cell, which is held anyway.
        std::int32_t key = SourceKey(row, column);
        cells.At(column).format = key;
        return key;
      }
    }
    return SourceKey(row, column);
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

  void SetFormatKeys(std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn,
                     std::int32_t key) override {
    Load();
    ++writes_;
    OpenMade(row).cells.SetFormat(firstColumn, lastColumn, key, sendsWrites_);
    Enqueue(row);
    MarkDirty(row);
  }

  std::optional<CellRun> NextFilledRun(std::int32_t row, std::int32_t column,
                                       std::int32_t lastColumn, std::int32_t plainKey) override;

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
      for (CellSpan& span : entry.cells.Spans()) {
        span.cell.contentDirty = span.cell.formatDirty = false;
      }
      Enqueue(row);  // it may be packed now
    }
    dirtyRows_.clear();
    PackColdRows();
  }

 private:
  void Load();
  // The first cell from `column` to `lastColumn` with content or a key other than `plainKey`:
  // the cell alone, or the empty cells of its key that one span, or one run of the source,
  // holds with it.
  std::optional<CellRun> FirstFilled(std::int32_t row, std::int32_t column, std::int32_t lastColumn,
                                     std::int32_t plainKey);
  void FlushContents();
  void FlushFormats();
  void RecomputeArea();

  // The key the source gives the cell.
  std::int32_t SourceKey(std::int32_t row, std::int32_t column) {
    std::int32_t key = 0;
    source_->ReadFormatRuns(row, column, column,
                            [&key](std::int32_t found, std::int32_t, std::int32_t) {
                              key = found;
                              return false;
                            });
    return key;
  }

  // The first run of cells from `first` to `last` that the source gives a key other than
  // `plainKey`; for columns no span holds.
  std::optional<CellRun> SourceRun(std::int32_t row, std::int32_t first, std::int32_t last,
                                   std::int32_t plainKey) {
    std::optional<CellRun> run;
    source_->ReadFormatRuns(row, first, last,
                            [&](std::int32_t key, std::int32_t from, std::int32_t to) {
                              if (key == plainKey) return true;
                              run = CellRun{from, to, key, false};
                              return false;
                            });
    return run;
  }

  const CellSpan* Find(std::int32_t row, std::int32_t column) {
    if (static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    return Open(row).cells.Find(column);
  }

  CachedCell& At(std::int32_t row, std::int32_t column) {
    Row& entry = OpenMade(row);
    CachedCell& cell = entry.cells.At(column);
    Enqueue(row);
    return cell;
  }

  // The row, listed and unpacked.
  Row& OpenMade(std::int32_t row) {
    if (static_cast<std::size_t>(row) >= rows_.size()) {
      rows_.resize(static_cast<std::size_t>(row) + 1);
    }
    return Open(row);
  }

  // The row, unpacked if it was packed. Opening a row may pack others, never this one.
  Row& Open(std::int32_t row) {
    Row& entry = rows_[static_cast<std::size_t>(row)];
    if (entry.isPacked) {
      entry.cells.Spans() = UnpackSpans(entry.packed);
      std::vector<std::byte>().swap(entry.packed);
      entry.isPacked = false;
      Enqueue(row);
    }
    return entry;
  }

  void Enqueue(std::int32_t row) {
    Row& entry = rows_[static_cast<std::size_t>(row)];
    if (entry.queued || entry.cells.Empty()) return;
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
      entry.packed = PackSpans(entry.cells.Spans());
      std::vector<CellSpan>().swap(entry.cells.Spans());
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
};

void CachedSheet::Load() {
  if (loaded_) return;
  loaded_ = true;
  if (!area_) return;
  rows_.resize(static_cast<std::size_t>(area_->lastRow) + 1);
  source_->ReadContents(*area_, [this](std::int32_t row, std::int32_t column, CellContent content) {
    At(row, column).content = std::move(content);
  });
}

std::optional<CellRun> CachedSheet::NextFilledRun(std::int32_t row, std::int32_t column,
                                                  std::int32_t lastColumn, std::int32_t plainKey) {
  Load();
  std::optional<CellRun> run = FirstFilled(row, column, lastColumn, plainKey);
  // Empty cells of its key right of it, whether held here or only in the source.
  while (run && !run->hasContent && run->lastColumn < lastColumn) {
    const std::optional<CellRun> next =
        FirstFilled(row, run->lastColumn + 1, run->lastColumn + 1, plainKey);
    if (!next || next->hasContent || next->formatKey != run->formatKey) break;
    run->lastColumn = FirstFilled(row, next->firstColumn, lastColumn, plainKey)->lastColumn;
  }
  return run;
}

std::optional<CellRun> CachedSheet::FirstFilled(std::int32_t row, std::int32_t column,
                                                std::int32_t lastColumn, std::int32_t plainKey) {
  if (static_cast<std::size_t>(row) >= rows_.size()) {
    return SourceRun(row, column, lastColumn, plainKey);
  }
  const SpanRow& cells = Open(row).cells;
  const std::vector<CellSpan>& spans = cells.Spans();
  std::size_t at = cells.FirstEndingAtOrAfter(column);
  for (std::int32_t next = column; next <= lastColumn;) {
    if (at == spans.size() || spans[at].first > next) {
      // Columns no span holds: the source's formats, and no content.
      const std::int32_t gapEnd =
          at == spans.size() ? lastColumn : std::min(spans[at].first - 1, lastColumn);
      if (std::optional<CellRun> run = SourceRun(row, next, gapEnd, plainKey)) return run;
      next = gapEnd + 1;
      continue;
    }
    const CellSpan& span = spans[at];
    const std::int32_t key =
        span.cell.format != kUnknownFormat ? span.cell.format : SourceKey(row, next);
    if (!span.cell.content.IsEmpty()) return CellRun{next, next, key, true};
    if (key != plainKey) return CellRun{next, std::min(span.last, lastColumn), key, false};
    next = span.last + 1;
    ++at;
  }
  return std::nullopt;
}

void CachedSheet::FlushFormats() {
  RectanglesByKey byKey;
  for (std::int32_t r : dirtyRows_) {
    const std::vector<CellSpan>& spans = rows_[static_cast<std::size_t>(r)].cells.Spans();
    for (std::size_t s = 0; s < spans.size();) {
      const CellSpan& first = spans[s];
      if (!first.cell.formatDirty) {
        ++s;
        continue;
      }
      std::size_t end = s;
      while (end + 1 < spans.size() && spans[end + 1].cell.formatDirty &&
             spans[end + 1].first == spans[end].last + 1 &&
             spans[end + 1].cell.format == first.cell.format) {
        ++end;
      }
      byKey.AddRun(first.cell.format, r, first.first, spans[end].last);
      s = end + 1;
    }
  }
  if (!byKey.Empty()) source_->WriteFormats(byKey.Take());
}

void CachedSheet::FlushContents() {
  CellRectangles gathered(kCellsPerBulkWrite);
  for (std::int32_t r : dirtyRows_) {
    const std::vector<CellSpan>& spans = rows_[static_cast<std::size_t>(r)].cells.Spans();
    for (std::size_t s = 0; s < spans.size();) {
      if (!spans[s].cell.contentDirty) {
        ++s;
        continue;
      }
      std::size_t end = s;
      while (end + 1 < spans.size() && spans[end + 1].cell.contentDirty &&
             spans[end + 1].first == spans[end].last + 1) {
        ++end;
      }
      gathered.AddRun(r, spans[s].first, spans[end].last);
      s = end + 1;
    }
  }
  for (const CellArea& area : gathered.Take()) {
    source_->WriteContents(
        area, [this](std::int32_t row, std::int32_t column) -> const CellContent& {
          return rows_[static_cast<std::size_t>(row)].cells.Find(column)->cell.content;
        });
  }
}

void CachedSheet::RecomputeArea() {
  area_.reset();
  areaStale_ = false;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const Row& entry = rows_[r];
    // A packed row is read without being opened, which would pack the others in turn.
    const std::vector<CellSpan> unpacked =
        entry.isPacked ? UnpackSpans(entry.packed) : std::vector<CellSpan>();
    for (const CellSpan& span : entry.isPacked ? unpacked : entry.cells.Spans()) {
      if (!span.cell.content.IsEmpty()) {
        ExtendArea(area_, static_cast<std::int32_t>(r), span.first);
      }
    }
  }
}

// The source of a sheet with no source: it holds nothing, every cell has the format key 0,
// and it takes nothing.
class NoCells : public BulkCells {
 public:
  void ReadContents(const CellArea&,
                    const std::function<void(std::int32_t, std::int32_t, CellContent)>&) override {}
  void ReadFormatRuns(
      std::int32_t, std::int32_t firstColumn, std::int32_t lastColumn,
      const std::function<bool(std::int32_t, std::int32_t, std::int32_t)>& take) override {
    take(0, firstColumn, lastColumn);
  }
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
