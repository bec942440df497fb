// CSV files read from bytes held in memory: each field with content lands in its row and
// column, however wide and sparse the rows, and nothing else is a cell; a file past a
// sheet's size is named with the cause.
#include "spreadsheet/csv/CsvWorkbook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/model/SheetStore.h"

namespace tavlon::csv {
namespace {

// "R1C1 a" for each cell with content of the one sheet of the CSV file `bytes`, in row and
// column order, then its used range as "used R1C1:R2C3".
std::vector<std::string> Cells(const std::string& bytes) {
  const auto book = ReadCsvWorkbook(bytes, "sparse.csv");
  spreadsheet::SheetStore& cells = book->SheetAt(0).Cells();
  const std::optional<spreadsheet::CellArea> area = cells.ContentArea();
  std::vector<std::string> lines;
  if (!area) return lines;
  for (std::int32_t row = area->firstRow; row <= area->lastRow; ++row) {
    spreadsheet::ForEachFilledRun(
        cells, row, area->firstColumn, area->lastColumn, 0, [&](const spreadsheet::CellRun& run) {
          EXPECT_TRUE(run.hasContent) << "a CSV file's cells have the general format only";
          lines.push_back("R" + std::to_string(row + 1) + "C" +
                          std::to_string(run.firstColumn + 1) + " " +
                          cells.Content(row, run.firstColumn).ToText());
        });
  }
  lines.push_back("used R" + std::to_string(area->firstRow + 1) + "C" +
                  std::to_string(area->firstColumn + 1) + ":R" + std::to_string(area->lastRow + 1) +
                  "C" + std::to_string(area->lastColumn + 1));
  return lines;
}

TEST(CsvReader, FieldsWithContentLandWhereTheyStandHoweverWideAndSparseTheRows) {
  const std::string lastColumn(16'383, ',');
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> cells;
  } cases[] = {
      {"dense", "a,b\n1,2\n", {"R1C1 a", "R1C2 b", "R2C1 1", "R2C2 2", "used R1C1:R2C2"}},
      {"a value at the last column, alone in its row",
       lastColumn + "z\n",
       {"R1C16384 z", "used R1C16384:R1C16384"}},
      {"values at the first and last columns, empty rows between",
       "a" + lastColumn + "b\n\n\n,d" + lastColumn.substr(1) + "c\n",
       {"R1C1 a", "R1C16384 b", "R4C2 d", "R4C16384 c", "used R1C1:R4C16384"}},
      {"empty fields and quoted empty fields are no cells",
       ",\"\",x,,\n\"\"\n,,,y\n",
       {"R1C3 x", "R3C4 y", "used R1C3:R3C4"}},
      {"nothing but separators", ",,,\n\n,\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Cells(c.bytes), c.cells) << c.name;
}

// The shape of a wide sparse file: 1,100 rows of a few fields and one row 12,521 fields
// wide with a value at each end, as a merge reads them.
TEST(CsvReader, OneVeryWideRowAmongNarrowOnesKeepsEveryValue) {
  std::string bytes;
  for (int row = 0; row < 1'100; ++row) {
    if (row == 550) {
      bytes += "first" + std::string(12'520, ',') + "last\n";
    } else {
      bytes += std::to_string(row) + ",x\n";
    }
  }
  const std::vector<std::string> cells = Cells(bytes);
  ASSERT_EQ(cells.size(), 2 * 1'100 + 1);
  EXPECT_EQ(cells[2 * 550], "R551C1 first");
  EXPECT_EQ(cells[2 * 550 + 1], "R551C12521 last");
  EXPECT_EQ(cells[2 * 551], "R552C1 551");
  EXPECT_EQ(cells.back(), "used R1C1:R1100C12521");
}

TEST(CsvReader, AFilePastTheSheetIsRefusedNamingItAndTheCause) {
  const struct {
    std::string bytes;
    std::string cause;
  } cases[] = {
      {"1\n" + std::string(16'384, ',') + "1\n", "its row 2 holds more than the 16,384 columns"},
      {std::string(16'384, ',') + "\n", "its row 1 holds more than the 16,384 columns"},
  };
  for (const auto& c : cases) {
    try {
      ReadCsvWorkbook(c.bytes, "wide.csv");
      ADD_FAILURE() << c.cause << ": read";
    } catch (const automation::EOleError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("\"wide.csv\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace tavlon::csv
