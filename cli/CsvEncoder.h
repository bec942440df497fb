#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "cli/CommandLine.h"

// A CSV file's text, as the office writes it in UTF-8, in the encoding asked for. Nothing is
// ever replaced: a character that the encoding cannot hold is reported instead.
namespace tavlon::cli {

// The first character of the text that the encoding cannot hold.
struct UnencodableCharacter {
  std::size_t offset = 0;  // of its first byte in the UTF-8 text
  std::string character;   // its UTF-8 bytes (a single byte when the text is not UTF-8 there)
};

// `utf8` unchanged for kUtf8, led by the byte order mark EF BB BF for kUtf8WithBom, and
// converted by the system's iconv for kCp932 (Windows' code page 932: Shift_JIS with NEC
// and IBM extensions, as a Japanese Windows reads a CSV file without a byte order mark).
std::variant<std::string, UnencodableCharacter> EncodeCsvText(std::string_view utf8,
                                                              CsvEncoding encoding);

// "U+00E9" for "é": the code point of a UTF-8 character, for messages; "byte 0xFF" when
// `character` is not one UTF-8 character.
std::string CodePointName(std::string_view character);

}  // namespace tavlon::cli
