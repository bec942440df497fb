/*
 * Pins the table of output formats and the three ways into it: by index, by file extension and by
 * command-line name. Each test walks a local table of expected values and prints the failing row's
 * index or its name and text. An index no format has throws, while a text no format has gives a
 * null pointer, which CodeOf turns into an empty optional so that hits and misses compare alike.
 */
#include "merge/OutputFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace tavlon::merge {
namespace {

// What each format saves: its default output and the SaveAs code behind it, and whether
// the window offers it as a radio item (an item's number is the format's index).
struct FormatCase {
  int index;
  const char* label;
  const char* extension;
  const char* defaultFileName;
  // Signed, because the XLS code is negative (-4143).
  std::int32_t saveAsCode;
  bool radioItem;
};

TEST(OutputFormatAt, GivesEachFormatsDefaultNameAndSaveAsCode) {
  const FormatCase cases[] = {
      {0, "SYLK", ".slk", "tavlon.slk", 2, true},    {1, "CSV", ".csv", "tavlon.csv", 6, true},
      {2, "XLS", ".xls", "tavlon.xls", -4143, true}, {3, "XLSX", ".xlsx", "tavlon.xlsx", 51, true},
      {4, "ODS", ".ods", "tavlon.ods", 60, false},
  };
  for (const FormatCase& c : cases) {
    const OutputFormat& format = OutputFormatAt(c.index);
    EXPECT_EQ(format.label, c.label) << "format " << c.index;
    EXPECT_EQ(format.extension, c.extension) << "format " << c.index;
    EXPECT_EQ(format.defaultFileName, c.defaultFileName) << "format " << c.index;
    EXPECT_EQ(format.saveAsCode, c.saveAsCode) << "format " << c.index;
    EXPECT_EQ(format.radioItem, c.radioItem) << "format " << c.index;
  }
  // The loop checks just the five indexes listed above; comparing the sizes makes a format added
  // to kOutputFormats fail here until it gets its own row.
  EXPECT_EQ(kOutputFormats.size(), std::size(cases));
}

TEST(OutputFormatAt, RefusesAnIndexNoFormatHas) {
  // The nearest indexes outside the valid range 0 to 4, one on each side.
  for (int index : {5, -1}) {
    EXPECT_THROW(OutputFormatAt(index), std::out_of_range) << "format " << index;
  }
}

// A text looked up, and the SaveAs code of the row found (none: no row).
struct LookupCase {
  const char* name;
  const char* text;
  std::optional<std::int32_t> code;
};

// The five formats have five different codes, so the code alone shows which row a lookup found.
std::optional<std::int32_t> CodeOf(const OutputFormat* format) {
  if (format == nullptr) return std::nullopt;
  return format->saveAsCode;
}

TEST(FindOutputFormatByExtension, MatchesTheExtensionsIgnoringAsciiCase) {
  // The whole extension must match, dot included: ".xl" and ".xlsxx" find nothing although ".xls"
  // and ".xlsx" are formats. Case folding stops at ASCII, so fullwidth letters find nothing
  // either.
  const LookupCase cases[] = {
      {"SYLK", ".slk", 2},
      {"SYLK in capitals", ".SLK", 2},
      {"CSV in mixed case", ".Csv", 6},
      {"CSV", ".csv", 6},
      {"XLS", ".xls", -4143},
      {"XLS in capitals", ".XLS", -4143},
      {"XLSX", ".xlsx", 51},
      {"XLSX in mixed case", ".XlsX", 51},
      {"ODS", ".ods", 60},
      {"ODS in capitals", ".ODS", 60},
      {"another extension", ".txt", std::nullopt},
      {"empty", "", std::nullopt},
      {"a dot alone", ".", std::nullopt},
      {"a longer extension", ".xlsxx", std::nullopt},
      {"the macro workbook's extension", ".xlsm", std::nullopt},
      {"without its dot", "xls", std::nullopt},
      {"a shorter extension", ".xl", std::nullopt},
      {"fullwidth letters", ".ｘｌｓ", std::nullopt},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(CodeOf(FindOutputFormatByExtension(c.text)), c.code)
        << c.name << ": \"" << c.text << "\"";
  }
}

TEST(FindOutputFormatByName, MatchesTheCommandLineNamesIgnoringAsciiCase) {
  // Names are the extensions without their dot, so "xls" is found here and ".xls" is not, the
  // reverse of the lookup by extension. SYLK goes by "slk".
  const LookupCase cases[] = {
      {"slk", "slk", 2},
      {"csv in capitals", "CSV", 6},
      {"xls in mixed case", "Xls", -4143},
      {"with a dot", ".xls", std::nullopt},
      {"empty", "", std::nullopt},
      {"xlsx", "xlsx", 51},
      {"ods in capitals", "ODS", 60},
      {"another format", "xlsm", std::nullopt},
      {"the extension's name with a dot", ".ods", std::nullopt},
      {"the radio item's text", "SYLK ", std::nullopt},
      {"fullwidth letters", "ｃｓｖ", std::nullopt},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(CodeOf(FindOutputFormatByName(c.text)), c.code) << c.name << ": \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace tavlon::merge
