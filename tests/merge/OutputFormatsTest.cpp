#include "merge/OutputFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace tavlon::merge {
namespace {

// What each radio item saves: the window's default output and the SaveAs code behind it.
struct RadioItemCase {
  int item;
  const char* label;
  const char* extension;
  const char* defaultFileName;
  std::int32_t saveAsCode;
};

TEST(OutputFormatForRadioItem, GivesEachItemsDefaultNameAndSaveAsCode) {
  const RadioItemCase cases[] = {
      {0, "SYLK", ".slk", "tavlon.slk", 2},
      {1, "CSV", ".csv", "tavlon.csv", 6},
      {2, "XLS", ".xls", "tavlon.xls", -4143},
  };
  for (const RadioItemCase& c : cases) {
    const OutputFormat& format = OutputFormatForRadioItem(c.item);
    EXPECT_EQ(format.label, c.label) << "item " << c.item;
    EXPECT_EQ(format.extension, c.extension) << "item " << c.item;
    EXPECT_EQ(format.defaultFileName, c.defaultFileName) << "item " << c.item;
    EXPECT_EQ(format.saveAsCode, c.saveAsCode) << "item " << c.item;
  }
  EXPECT_EQ(kOutputFormats.size(), std::size(cases));
}

TEST(OutputFormatForRadioItem, RefusesAnItemNoFormatHas) {
  for (int item : {3, -1}) {
    EXPECT_THROW(OutputFormatForRadioItem(item), std::out_of_range) << "item " << item;
  }
}

// A text looked up, and the SaveAs code of the row found (none: no row).
struct LookupCase {
  const char* name;
  const char* text;
  std::optional<std::int32_t> code;
};

std::optional<std::int32_t> CodeOf(const OutputFormat* format) {
  if (format == nullptr) return std::nullopt;
  return format->saveAsCode;
}

TEST(FindOutputFormatByExtension, MatchesTheExtensionsIgnoringAsciiCase) {
  const LookupCase cases[] = {
      {"SYLK", ".slk", 2},
      {"SYLK in capitals", ".SLK", 2},
      {"CSV in mixed case", ".Csv", 6},
      {"CSV", ".csv", 6},
      {"XLS", ".xls", -4143},
      {"XLS in capitals", ".XLS", -4143},
      {"another extension", ".txt", std::nullopt},
      {"empty", "", std::nullopt},
      {"a dot alone", ".", std::nullopt},
      {"a longer extension", ".xlsx", std::nullopt},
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
  const LookupCase cases[] = {
      {"slk", "slk", 2},
      {"csv in capitals", "CSV", 6},
      {"xls in mixed case", "Xls", -4143},
      {"with a dot", ".xls", std::nullopt},
      {"empty", "", std::nullopt},
      {"another format", "xlsx", std::nullopt},
      {"the radio item's text", "SYLK ", std::nullopt},
      {"fullwidth letters", "ｃｓｖ", std::nullopt},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(CodeOf(FindOutputFormatByName(c.text)), c.code) << c.name << ": \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace tavlon::merge
