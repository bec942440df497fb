// Sheets kept in this process hold all but their last used rows packed: every kind of
// content and every format key must come back exactly as written, whichever rows are
// packed at the time, and the writes not yet sent must reach the source whole.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "spreadsheet/cache/CachedSheet.h"

namespace tavlon::spreadsheet {
namespace {

using automation::Currency;
using automation::Date;
using automation::Describe;
using automation::ErrorCode;
using automation::Null;

// Far more rows than a sheet keeps open, so that most are packed and opened again.
constexpr std::int32_t kRows = 1'000;

struct Written {
  CellContent content;
  std::int32_t formatKey;
};

// One of each kind of content, with edge values of each (a text past the one-byte length,
// texts with NUL and Japanese, negative zero), and format keys small and large.
const std::vector<Written>& Cases() {
  static const std::vector<Written> cases = {
      {CellContent(), 0},
      {CellContent(Null{}), 7},
      {CellContent(true), 12},
      {CellContent(false), 12},
      {CellContent(std::int32_t{-2'147'483'647 - 1}), 3},
      {CellContent(42.5), 4},
      {CellContent(-0.0), 4},
      {CellContent(1e-300), 200'000},
      {CellContent(Date{45'292.75}), 36},
      {CellContent(Currency{-123'456'789'012}), 5},
      {CellContent(std::string()), 0},
      {CellContent(std::string("名簿 東京")), 49},
      {CellContent(std::string("a\0b", 3)), 49},
      {CellContent(std::string(300, 'x')), 1},
      {CellContent(ErrorCode{static_cast<std::int32_t>(0x800A07D7)}), 0},
  };
  return cases;
}

const Written& CaseAt(std::int32_t row, std::int32_t column) {
  return Cases()[static_cast<std::size_t>(row + column) % Cases().size()];
}

void WriteAll(SheetStore& sheet) {
  for (std::int32_t row = 0; row < kRows; ++row) {
    for (std::int32_t column = 0; column < 6; ++column) {
      const Written& written = CaseAt(row, column);
      sheet.SetContent(row, column, written.content);
      sheet.SetFormatKey(row, column, written.formatKey);
    }
  }
}

// Reads every cell in the given row order and checks it against what was written.
void ExpectAll(SheetStore& sheet, bool backwards) {
  for (std::int32_t i = 0; i < kRows; ++i) {
    const std::int32_t row = backwards ? kRows - 1 - i : i;
    for (std::int32_t column = 0; column < 6; ++column) {
      const Written& written = CaseAt(row, column);
      const CellContent read = sheet.Content(row, column);
      ASSERT_EQ(read, written.content) << "row " << row << " column " << column << ": "
                                       << Describe(read) << " for " << Describe(written.content);
      if (read.Kind() == automation::VariantKind::Double) {
        ASSERT_EQ(std::signbit(read.Double()), std::signbit(written.content.Double()));
      }
      ASSERT_EQ(sheet.FormatKey(row, column), written.formatKey)
          << "row " << row << " column " << column;
    }
  }
}

TEST(CachedSheetTest, EveryKindOfContentAndFormatComesBackWhateverRowsArePacked) {
  const std::unique_ptr<SheetStore> sheet = MakeHeldSheet();
  WriteAll(*sheet);
  ExpectAll(*sheet, false);
  ExpectAll(*sheet, true);
  // A cell written again in a row packed long ago, then packed again.
  sheet->SetContent(3, 2, CellContent(std::string("again")));
  for (std::int32_t row = kRows / 2; row < kRows; ++row) sheet->Content(row, 0);
  EXPECT_EQ(sheet->Content(3, 2), CellContent(std::string("again")));
  EXPECT_EQ(sheet->FormatKey(3, 2), CaseAt(3, 2).formatKey);
}

TEST(CachedSheetTest, TheContentAreaShrinksWhenTheLastCellOfAPackedRowIsEmptied) {
  const std::unique_ptr<SheetStore> sheet = MakeHeldSheet();
  for (std::int32_t row = 0; row < kRows; ++row) sheet->SetContent(row, 0, CellContent(1.0));
  sheet->SetContent(kRows - 1, 3, CellContent(2.0));
  ASSERT_EQ(sheet->ContentArea(), (CellArea{0, 0, kRows - 1, 3}));
  for (std::int32_t row = 0; row < kRows; ++row) sheet->FormatKey(row, 0);  // packs the last
  sheet->SetContent(kRows - 1, 3, CellContent());
  sheet->SetContent(kRows - 1, 0, CellContent());
  for (std::int32_t row = 0; row < kRows / 2; ++row) sheet->FormatKey(row, 0);
  EXPECT_EQ(sheet->ContentArea(), (CellArea{0, 0, kRows - 2, 0}));
}

// A source that records what is written to it, cell by cell.
class RecordingCells : public BulkCells {
 public:
  std::map<std::pair<std::int32_t, std::int32_t>, CellContent> contents;
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> formats;

  void ReadContents(const CellArea&,
                    const std::function<void(std::int32_t, std::int32_t, CellContent)>&) override {}
  void ReadFormatRuns(
      std::int32_t, std::int32_t firstColumn, std::int32_t lastColumn,
      const std::function<bool(std::int32_t, std::int32_t, std::int32_t)>& take) override {
    take(0, firstColumn, lastColumn);
  }
  void WriteContents(
      const CellArea& area,
      const std::function<const CellContent&(std::int32_t, std::int32_t)>& content) override {
    for (std::int32_t row = area.firstRow; row <= area.lastRow; ++row) {
      for (std::int32_t column = area.firstColumn; column <= area.lastColumn; ++column) {
        contents[{row, column}] = content(row, column);
      }
    }
  }
  void WriteFormats(const std::map<std::int32_t, std::vector<CellArea>>& areasByKey) override {
    for (const auto& [key, areas] : areasByKey) {
      for (const CellArea& area : areas) {
        for (std::int32_t row = area.firstRow; row <= area.lastRow; ++row) {
          for (std::int32_t column = area.firstColumn; column <= area.lastColumn; ++column) {
            formats[{row, column}] = key;
          }
        }
      }
    }
  }
  bool FormatMayChange(const CellContent&) const override { return false; }
};

TEST(CachedSheetTest, WritesToRowsPackedAfterAFlushAreSentByTheNext) {
  auto owned = std::make_unique<RecordingCells>();
  RecordingCells& source = *owned;
  const std::unique_ptr<SheetStore> sheet = MakeCachedSheet(std::move(owned), std::nullopt);
  WriteAll(*sheet);
  sheet->Flush();
  ASSERT_EQ(source.contents.size(), static_cast<std::size_t>(kRows * 6));
  for (const auto& [cell, content] : source.contents) {
    ASSERT_EQ(content, CaseAt(cell.first, cell.second).content);
    ASSERT_EQ(source.formats.at(cell), CaseAt(cell.first, cell.second).formatKey);
  }
  source.contents.clear();
  source.formats.clear();
  ExpectAll(*sheet, false);  // every row opened and packed again after the flush
  sheet->SetContent(1, 1, CellContent(std::string("first")));
  sheet->SetFormatKey(kRows / 2, 5, 77);
  // Many other rows opened: the written rows must not be packed before they are sent.
  for (std::int32_t row = 2; row < kRows; ++row) sheet->Content(row, 0);
  sheet->Flush();
  EXPECT_EQ(source.contents, (std::map<std::pair<std::int32_t, std::int32_t>, CellContent>{
                                 {{1, 1}, CellContent(std::string("first"))}}));
  EXPECT_EQ(source.formats,
            (std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>{{{kRows / 2, 5}, 77}}));
}

}  // namespace
}  // namespace tavlon::spreadsheet
