/*
 * Runs one table of byte strings through the UTF-8 checks and through the two conversions that
 * make any bytes presentable, one by escaping and one by replacing. The same rows serve all of
 * them, so the functions are held to one idea of what is valid.
 */
#include "merge/automation/Utf8Text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tavlon::automation {
namespace {

struct Utf8Case {
  const char* name;
  std::string_view bytes;
  // Counted in bytes, not characters: the row with characters of two, three and four bytes expects
  // 9.
  std::size_t validPrefix;
  std::string_view readable;
  std::string_view replaced;
};

// Each row: the bytes, how much of them is valid UTF-8, how they are shown, and the text
// with U+FFFD (EF BF BD) for each byte that is not UTF-8.
TEST(Utf8Text, ValidSequencesAreKeptAndEveryOtherByteIsEscapedOrReplaced) {
  using namespace std::string_view_literals;
  const Utf8Case cases[] = {
      {"empty", ""sv, 0, ""sv, ""sv},
      {"ASCII", "a.xlsx"sv, 6, "a.xlsx"sv, "a.xlsx"sv},
      {"two, three and four bytes", "\xC3\xA9\xE5\x90\x8D\xF0\x9F\x98\x80"sv, 9,
       "\xC3\xA9\xE5\x90\x8D\xF0\x9F\x98\x80"sv, "\xC3\xA9\xE5\x90\x8D\xF0\x9F\x98\x80"sv},
      {"a lone byte of Latin-1", "bad\xFFname"sv, 3, "bad\\xFFname"sv, "bad\uFFFDname"sv},
      {"Shift_JIS 名 (0x96 0xBC)", "\x96\xBC.csv"sv, 0, "\\x96\\xBC.csv"sv, "\uFFFD\uFFFD.csv"sv},
      {"overlong slash", "\xC0\xAF"sv, 0, "\\xC0\\xAF"sv, "\uFFFD\uFFFD"sv},
      {"overlong three-byte form", "\xE0\x80\xAF"sv, 0, "\\xE0\\x80\\xAF"sv,
       "\uFFFD\uFFFD\uFFFD"sv},
      {"surrogate U+D800", "\xED\xA0\x80"sv, 0, "\\xED\\xA0\\x80"sv, "\uFFFD\uFFFD\uFFFD"sv},
      {"past U+10FFFF", "\xF4\x90\x80\x80"sv, 0, "\\xF4\\x90\\x80\\x80"sv,
       "\uFFFD\uFFFD\uFFFD\uFFFD"sv},
      {"cut at the end", "ok\xE5\x90"sv, 2, "ok\\xE5\\x90"sv, "ok\uFFFD\uFFFD"sv},
      {"valid after an invalid byte", "\xFF\xE5\x90\x8D"sv, 0, "\\xFF\xE5\x90\x8D"sv,
       "\uFFFD\xE5\x90\x8D"sv},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValidUtf8Prefix(c.bytes), c.validPrefix);
    // Text is valid exactly when its valid prefix covers all of it, so empty text is valid, and
    // "ok" followed by a cut sequence, 2 bytes of 4, is not.
    EXPECT_EQ(IsValidUtf8(c.bytes), c.validPrefix == c.bytes.size());
    // Invalid bytes are handled one at a time, so ED A0 80 yields three escapes or three U+FFFD.
    // Reading resumes right after a bad byte, which keeps the whole character that follows FF.
    EXPECT_EQ(ReadableUtf8(c.bytes), c.readable);
    EXPECT_EQ(Utf8Replacing(c.bytes), c.replaced);
  }
}

}  // namespace
}  // namespace tavlon::automation
