#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

// The text of a CSV file from its bytes. A CSV file says nothing of its encoding; the ones
// met here are UTF-8 (with or without a byte order mark) and, from Japanese Windows
// programs, code page 932 (Shift_JIS with Microsoft's additions).
namespace tavlon::csv {

// Where the bytes could be read in neither encoding: the offset of the first byte that
// code page 932 cannot read.
struct UnreadableByte {
  std::size_t offset = 0;
};

// The text of `bytes` as UTF-8: the bytes themselves, less a leading byte order mark, when
// they are valid UTF-8; else the bytes read as code page 932 (iconv's "CP932"), in which
// 0x5C is the backslash. Throws std::system_error when iconv lacks code page 932.
std::variant<std::string, UnreadableByte> DecodeCsvText(std::string_view bytes);

// `bytes` converted whole by the system's iconv from the encoding `from` to `to` (iconv's
// names), or the offset of the first byte it could not convert: a character that `to` has
// no code for, or bytes that are no character of `from`. Nothing is ever replaced.
// `growth` is the most bytes of `to` that one byte of `from` can become. Throws
// std::system_error when iconv knows either encoding not.
std::variant<std::string, std::size_t> ConvertWhole(std::string_view bytes, const char* from,
                                                    const char* to, std::size_t growth);

}  // namespace tavlon::csv
