// The Excel 97 record writer: shared strings split over CONTINUE records read back whole,
// numbers kept to the last bit, and the office's format codes written in the syntax its
// Excel 97 export writes them in.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "spreadsheet/xls/BiffRecords.h"
#include "spreadsheet/xls/ExcelFormatCode.h"
#include "spreadsheet/xls/SharedStringsWriter.h"
#include "spreadsheet/xls/WorkbookTables.h"
#include "spreadsheet/xls/WorksheetCells.h"
#include "spreadsheet/xls/WorksheetWriter.h"

namespace tavlon::xls {
namespace {

std::vector<Record> Records(const std::string& stream) {
  const Bytes bytes(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
  RecordReader reader(bytes, MaxRecordLength(BiffVersion::kBiff8));
  std::vector<Record> records;
  std::size_t read = 0;
  while (std::optional<Record> record = reader.Next()) {
    records.push_back(*record);
    read += 4 + record->body.size();
  }
  EXPECT_EQ(read, stream.size()) << "a record is cut short or over the limit";
  return records;
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Texts that end at, straddle and run past the record limit, one byte or two a character,
// with characters outside the Basic Multilingual Plane too; each read back by the reader.
TEST(SharedStringsWriter, StringsSplitOverContinueRecordsReadBackWhole) {
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) texts.push_back("short " + std::to_string(i));
  texts.push_back(Repeated("Latin-1 é ", 3000));        // 30,000 bytes, one a character
  texts.push_back(Repeated("日本語のテキスト", 2000));  // 16,000 characters, two bytes each
  for (std::size_t length = 8200; length < 8230; ++length)
    texts.push_back(std::string(length, 'x'));
  texts.push_back(Repeated("𝄞 and ü", 1500));  // surrogate pairs
  texts.push_back("");
  texts.push_back("short 7");  // again: the same index
  SharedStringsWriter strings;
  std::vector<std::uint32_t> indexes;
  for (const std::string& text : texts) indexes.push_back(strings.Index(text));
  EXPECT_EQ(indexes.back(), indexes[7]);

  BiffStream stream;
  strings.Write(stream);
  const std::vector<Record> records = Records(stream.Bytes());
  ASSERT_GE(records.size(), 10u);
  EXPECT_EQ(records.front().id, record::kSst);
  std::vector<Bytes> parts;
  for (const Record& record : records) {
    if (record.id == record::kSst || record.id == record::kContinue) parts.push_back(record.body);
  }
  EXPECT_EQ(parts.size(), records.size() - 1);  // and the EXTSST
  const std::optional<std::vector<std::string>> read = DecodeSharedStrings(parts);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), texts.size() - 1);
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    EXPECT_EQ((*read)[indexes[i]], texts[i]) << "text " << i;
  }
}

// Each number either in an RK record that gives back its very bits, or in a NUMBER record.
TEST(WorksheetWriter, NumbersKeepEveryBit) {
  const struct {
    double value;
    bool rk;  // whether an RK form holds it
  } kNumbers[] = {
      {0.0, true},
      {-0.0, true},
      {1.0, true},
      {-7.0, true},
      {536870911.0, true},   // 2^29 - 1, the largest 30-bit integer
      {536870912.0, true},   // 2^29: a double whose low bits are zero
      {536870913.0, false},  // 2^29 + 1
      {-536870912.0, true},
      {0.01, true},
      {12.34, true},
      {-5368709.11, true},  // the largest integer / 100
      {1.5, true},
      {45293.5, true},
      {0.1 + 0.2, false},
      {3.14159, false},
      {1234567.891, false},
      {1e300, false},
      {5e-324, false},
      {std::numeric_limits<double>::max(), false},
      {123456789012.0, false},
  };
  for (const auto& number : kNumbers) {
    SCOPED_TRACE(number.value);
    const std::optional<std::uint32_t> rk = RkValue(number.value);
    EXPECT_EQ(rk.has_value(), number.rk);
    if (rk) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(RkNumber(*rk)),
                std::bit_cast<std::uint64_t>(number.value));
    }
  }
  // Every double of a sweep of magnitudes and fractions: never a lost bit.
  for (int exponent = -30; exponent <= 30; ++exponent) {
    for (double mantissa : {1.0, 1.25, 3.0, 7.77, 99.99, 123.45, 0.3}) {
      const double value = std::ldexp(mantissa, exponent);
      if (const std::optional<std::uint32_t> rk = RkValue(value)) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(RkNumber(*rk)), std::bit_cast<std::uint64_t>(value))
            << value;
      }
    }
  }
}

// The English-US codes the office gives and the codes its Excel 97 export writes for them,
// as read from files it wrote; the codes whose Excel form is not known here are refused.
TEST(ExcelFormatCode, CodesAreWrittenAsTheOfficesExportWritesThem) {
  const struct {
    const char* english;
    const char* excel;  // nullptr: refused
  } kCodes[] = {
      {"General", "General"},
      {"0.00", "0.00"},
      {"#,##0", "#,##0"},
      {"#,##0.00;[RED]-#,##0.00", "#,##0.00;[RED]\\-#,##0.00"},
      {"0.0%", "0.0%"},
      {"0.00E+00", "0.00E+00"},
      {"@", "@"},
      {"BOOLEAN", "\"TRUE\";\"TRUE\";\"FALSE\""},
      {"YYYY/MM/DD", "yyyy/mm/dd"},
      {"HH:MM", "hh:mm"},
      {"M/D/YYYY", "m/d/yyyy"},
      {"YYYY-MM-DD HH:MM:SS", "yyyy\\-mm\\-dd\\ hh:mm:ss"},
      {"H:MM AM/PM", "h:mm\\ AM/PM"},
      {"[HH]:MM:SS", "[hh]:mm:ss"},
      {"0.00_);(0.00)", "0.00_);\\(0.00\\)"},
      {"#,##0\"円\"", "#,##0\\円"},
      {"D-MMM-YY", "d\\-mmm\\-yy"},
      {"0;-0;;@", "0;\\-0;;@"},
      {"#,##0.00 [$€-407]", "#,##0.00\\ [$€-407]"},
      {"[$￥-411]#,##0", "[$￥-411]#,##0"},
      {"DD.MM.YYYY", "dd\\.mm\\.yyyy"},
      {"HH:MM:SS.00", "hh:mm:ss.00"},
      {"# ?\?/?\?", "# ?\?/?\?"},
      {"YYYY/MM/DD HH:MM", "yyyy/mm/dd\\ hh:mm"},
      {"[$-411]GGGE\"年\"M\"月\"D\"日\"", nullptr},
      {"[$-F800]DDDD, MMMM DD, YYYY", nullptr},
      {"[NatNum1]0", nullptr},
      {"#,##0 \"yen\"", nullptr},
      {"[>100]0;0", nullptr},
      {"* #,##0", nullptr},
  };
  for (const auto& code : kCodes) {
    const std::optional<std::string> excel = ExcelFormatCode(code.english);
    if (code.excel == nullptr) {
      EXPECT_FALSE(excel) << code.english << " -> " << excel.value_or("");
    } else {
      EXPECT_EQ(excel.value_or("(refused)"), code.excel) << code.english;
    }
  }
}

}  // namespace
}  // namespace tavlon::xls
