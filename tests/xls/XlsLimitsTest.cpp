// The .xls reader's limits, on workbook streams made in memory: a workbook that lists one
// sheet's substream more than once fails naming the file, and one that holds more sheets,
// shared strings, cells or bytes of text than the reader takes in is left to the office with
// a reason that names the limit, before the memory is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/model/ReaderLimits.h"
#include "spreadsheet/xls/BiffRecords.h"
#include "spreadsheet/xls/BiffWriter.h"
#include "spreadsheet/xls/OleFileWriter.h"
#include "spreadsheet/xls/WorksheetCells.h"
#include "spreadsheet/xls/XlsWorkbook.h"
#include "spreadsheet/xlsx/OfficeNeeded.h"
#include "tests/support/TempFolder.h"

namespace tavlon::xls {
namespace {

namespace limits = spreadsheet::limits;
using xlsx::OfficeNeeded;
using xlsx::ReadBudget;

RecordBody Bof(std::uint16_t type) {
  return RecordBody().U16(0x0600).U16(type).U16(0).U16(0).U32(0).U32(0x0600);
}

RecordBody Number(std::uint16_t row, std::uint16_t column, double value) {
  return RecordBody().U16(row).U16(column).U16(0).F64(value);
}

RecordBody LabelSst(std::uint16_t row, std::uint16_t column, std::uint32_t index) {
  return RecordBody().U16(row).U16(column).U16(0).U32(index);
}

// An SST that declares `unique` strings and holds `strings` (Latin-1 only).
RecordBody Sst(std::uint32_t unique, const std::vector<std::string>& strings) {
  RecordBody body;
  body.U32(unique).U32(unique);
  for (const std::string& text : strings) AppendString(body, EncodeText(text));
  return body;
}

// A worksheet substream holding `cells` (record id, body).
BiffStream Worksheet(const std::vector<std::pair<std::uint16_t, RecordBody>>& cells) {
  BiffStream sheet;
  sheet.Record(record::kBof, Bof(substream::kWorksheet));
  for (const auto& [id, body] : cells) sheet.Record(id, body);
  sheet.Record(record::kEof, std::string_view());
  return sheet;
}

// A BIFF8 workbook stream: globals with one cell style, the shared strings `sst` (none when
// empty), a BOUNDSHEET named "S<i>" for each of `sheetAt` (the index in `sheets` of the
// substream it points at), then the substreams `sheets`.
std::string WorkbookStream(const std::vector<std::size_t>& sheetAt,
                           const std::vector<BiffStream>& sheets, const RecordBody& sst = {}) {
  BiffStream stream;
  stream.Record(record::kBof, Bof(substream::kGlobals));
  stream.Record(record::kXf, RecordBody().U16(0).U16(0).Raw(std::string(16, '\0')));
  if (sst.Size() > 0) stream.Record(record::kSst, sst);
  std::vector<std::size_t> boundSheets;
  for (std::size_t i = 0; i < sheetAt.size(); ++i) {
    boundSheets.push_back(stream.Size());
    const BiffText name = EncodeText("S" + std::to_string(i + 1));
    stream.Record(record::kBoundSheet, RecordBody()
                                           .U32(0)
                                           .U8(0)
                                           .U8(0)
                                           .U8(static_cast<std::uint8_t>(name.count))
                                           .U8(0)
                                           .Raw(name.chars));
  }
  stream.Record(record::kEof, std::string_view());
  std::vector<std::size_t> sheetOffsets;
  for (const BiffStream& sheet : sheets) {
    sheetOffsets.push_back(stream.Size());
    stream.Append(sheet);
  }
  for (std::size_t i = 0; i < sheetAt.size(); ++i) {
    // Past the record's id and length; an index past the substreams points past the stream.
    const std::size_t at = sheetAt[i] < sheets.size() ? sheetOffsets[sheetAt[i]] : stream.Size();
    stream.PatchU32(boundSheets[i] + 4, static_cast<std::uint32_t>(at));
  }
  return stream.Bytes();
}

// What reading the .xls file holding `stream` gives: "read", "office: <why the office must
// open it>" or "fails: <the error>".
std::string Outcome(const std::string& stream) {
  try {
    ReadXlsWorkbook(OleWorkbookFile(stream), "book.xls");
  } catch (const OfficeNeeded& reason) {
    return std::string("office: ") + reason.what();
  } catch (const automation::EOleError& error) {
    return std::string("fails: ") + error.what();
  }
  return "read";
}

TEST(XlsLimits, SheetsListedAtOneSubstreamFailNamingTheFileBeforeAnySheetIsRead) {
  const BiffStream sheet = Worksheet({{record::kNumber, Number(0, 0, 1)}});
  const std::vector<std::size_t> thousandAtOne(1000, 0);
  const std::string damaged = "fails: cannot open \"book.xls\": it is damaged: its sheets ";
  struct Case {
    std::vector<std::size_t> sheetAt;
    std::vector<BiffStream> sheets;
    std::string outcome;
  };
  const Case cases[] = {
      {{0, 1}, {sheet, sheet}, "read"},
      {{0, 0}, {sheet}, damaged + "\"S1\" and \"S2\" are listed at the records of one sheet"},
      {{0, 1, 0},
       {sheet, sheet},
       damaged + "\"S1\" and \"S3\" are listed at the records of one sheet"},
      {thousandAtOne,
       {sheet},
       damaged + "\"S1\" and \"S2\" are listed at the records of one sheet"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(WorkbookStream(c.sheetAt, c.sheets)), c.outcome) << c.sheetAt.size();
  }

  // Through the file, the error names its path; the office is not asked to read it.
  testsupport::TempFolder folder;
  const auto path =
      folder.MakeFile("repeated.xls", OleWorkbookFile(WorkbookStream(thousandAtOne, {sheet})));
  try {
    OpenXlsWorkbook(path);
    ADD_FAILURE() << "read";
  } catch (const automation::EOleError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot open \"" + path.string() +
                  "\": it is damaged: its sheets \"S1\" and \"S2\" are listed at the records "
                  "of one sheet");
  }
}

TEST(XlsLimits, AWorkbookPastTheSheetsOrSharedStringsLimitIsRefusedNamingIt) {
  // The sheet entries point past the stream: the limit is met before any sheet is read.
  std::vector<std::size_t> tooManySheets(limits::kSheets + 1);
  for (std::size_t i = 0; i < tooManySheets.size(); ++i) tooManySheets[i] = i + 1;
  EXPECT_EQ(Outcome(WorkbookStream(tooManySheets, {})),
            "office: the workbook has " + limits::MoreThanLimit(limits::kSheets, "sheets"));

  // An SST that declares more strings than the limit, and holds none of them.
  const std::uint32_t tooManyStrings = static_cast<std::uint32_t>(limits::kSharedStrings) + 1;
  EXPECT_EQ(Outcome(WorkbookStream({}, {}, Sst(tooManyStrings, {}))),
            "office: the workbook lists " +
                limits::MoreThanLimit(limits::kSharedStrings, "shared strings"));
}

TEST(XlsLimits, ASheetPastTheWorkbooksCellsOrTextBytesIsRefusedNamingTheLimit) {
  const auto strings =
      std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"abcd"});
  struct Case {
    std::string name;
    std::function<void(ReadBudget&)> drawnBefore;  // what the workbook's sheets took before
    std::vector<std::pair<std::uint16_t, RecordBody>> cells;
    std::string refusal;  // "" when the sheet is read
  };
  const Case cases[] = {
      {"the last cells the limit allows",
       [](ReadBudget& budget) { budget.TakeCells(limits::kCells - 2); },
       {{record::kNumber, Number(0, 0, 1)}, {record::kNumber, Number(0, 1, 2)}},
       ""},
      {"one cell past the limit",
       [](ReadBudget& budget) { budget.TakeCells(limits::kCells - 1); },
       {{record::kNumber, Number(0, 0, 1)}, {record::kNumber, Number(0, 1, 2)}},
       limits::MoreThanLimit(limits::kCells, "cells")},
      {"a shared string shown past the text limit",
       [](ReadBudget& budget) { budget.TakeTextBytes(limits::kTextBytes - 3); },
       {{record::kLabelSst, LabelSst(0, 0, 0)}},
       limits::MoreThanLimit(limits::kTextBytes, "bytes of text")},
      {"a shared string shown up to the text limit",
       [](ReadBudget& budget) { budget.TakeTextBytes(limits::kTextBytes - 4); },
       {{record::kLabelSst, LabelSst(0, 0, 0)}},
       ""},
  };
  for (const Case& c : cases) {
    // The sheet's substream alone, at the start of the stream.
    const std::string stream = Worksheet(c.cells).Bytes();
    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    ReadBudget budget("cells with values or styles");
    c.drawnBefore(budget);
    std::string refusal;
    try {
      ReadWorksheetCells(bytes, 0, "S1", strings, budget);
    } catch (const OfficeNeeded& reason) {
      refusal = reason.what();
    }
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "") << c.name;
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << ": " << refusal;
    }
  }
}

}  // namespace
}  // namespace tavlon::xls
