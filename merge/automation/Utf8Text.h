#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as the texts of this program hold it, and the bytes that are not: file names on
// Linux are bytes, and a name need not be valid UTF-8. Such bytes are kept as they are
// wherever a name is used; only where a name is shown are they written out readably.
namespace tavlon::automation {

// The length of the longest prefix of `bytes` that is valid UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF); bytes.size() when all of it is.
std::size_t ValidUtf8Prefix(std::string_view bytes);

// Whether all of `bytes` is valid UTF-8 (see ValidUtf8Prefix).
bool IsValidUtf8(std::string_view bytes);

// `bytes` for display: its valid UTF-8 as it is, and every other byte written as "\xNN"
// (two upper-case hexadecimal digits), so that a message naming a file whose name is not
// valid UTF-8 stays readable text and still tells the bytes apart.
std::string ReadableUtf8(std::string_view bytes);

// Appends the UTF-8 form of `code` (REQUIRES: a code point up to U+10FFFF, not a surrogate).
void AppendUtf8(char32_t code, std::string& out);

// `bytes` as text: its valid UTF-8 as it is, and every other byte replaced by U+FFFD, as the
// office replaces them when it takes such bytes as text.
std::string Utf8Replacing(std::string_view bytes);

}  // namespace tavlon::automation
