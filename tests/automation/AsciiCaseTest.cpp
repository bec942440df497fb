#include "merge/automation/AsciiCase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace tavlon::automation {
namespace {

// The text in quotes with every byte outside printable ASCII as \xNN, so that a failure
// shows which bytes were compared.
std::string Shown(std::string_view text) {
  std::string shown = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown + "\"";
}

struct EqualsCase {
  const char* name;
  std::string_view a;
  std::string_view b;
  bool equal;
};

TEST(AsciiCase, EqualsFoldsAsciiLettersOnly) {
  const EqualsCase cases[] = {
      {"both empty", "", "", true},
      {"same text", "SaveAs", "SaveAs", true},
      {"letters of either case", "Excel.Application", "eXCEL.aPPLICATION", true},
      {"extension", ".XLS", ".xls", true},
      {"digits and signs stay", "A1:B2", "a1:b2", true},
      {"prefix is not equal", "Save", "SaveAs", false},
      {"longer is not equal", ".xlsx", ".xls", false},
      {"different letter", ".csv", ".cs", false},
      // Neighbours of the letters that a flip of bit 0x20 would wrongly match.
      {"@ is not `", "@", "`", false},
      {"[ is not {", "[", "{", false},
      {"^ is not ~", "^", "~", false},
      {"_ is not DEL", "_", "\x7F", false},
      // UTF-8: É and é differ in their second byte, which is not a letter.
      {"UTF-8 E acute", "\xC3\x89", "\xC3\xA9", false},
      // Latin-1 É and é: a single-byte locale would fold them.
      {"Latin-1 E acute", "\xC9", "\xE9", false},
      {"fullwidth letters", "ｘｌｓ", "XLS", false},
      {"fullwidth letters of either case", "ｘｌｓ", "ＸＬＳ", false},
      {"same bytes above ASCII", "表.XLS", "表.xls", true},
      {"embedded NUL counts", std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
      {"NUL is not end", std::string_view("a\0", 2), "a", false},
  };
  for (const EqualsCase& c : cases) {
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal)
        << c.name << ": " << Shown(c.a) << " and " << Shown(c.b);
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal)
        << c.name << " (swapped): " << Shown(c.b) << " and " << Shown(c.a);
  }
}

struct LowerCase {
  const char* name;
  std::string_view text;
  std::string_view lowered;
};

TEST(AsciiCase, LowerChangesAsciiCapitalsOnly) {
  const LowerCase cases[] = {
      {"empty", "", ""},
      {"automation name", "Excel.Application", "excel.application"},
      {"all of A to Z", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
      {"small letters stay", "already lower", "already lower"},
      {"neighbours of the letters stay", "@[\\]^_`{|}~", "@[\\]^_`{|}~"},
      {"UTF-8 capital stays", "\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\x89"},
      {"Latin-1 capital stays", "\xC9", "\xC9"},
      {"fullwidth capitals stay", "ＸＬＳ", "ＸＬＳ"},
      {"embedded NUL kept", std::string_view("A\0B", 3), std::string_view("a\0b", 3)},
  };
  for (const LowerCase& c : cases) {
    EXPECT_EQ(AsciiLower(c.text), c.lowered) << c.name << ": " << Shown(c.text);
  }
}

}  // namespace
}  // namespace tavlon::automation
