#pragma once

#include <string>
#include <string_view>

// The escapes by which Open XML writes, in a text, a character XML cannot hold (a carriage
// return, a control character): `_xHHHH_`, four hex digits of a UTF-16 code unit. `_x005F_`
// is the underscore itself, so that `_x005F_x000D_` is the literal text "_x000D_".
namespace tavlon::xlsx {

// Whether `text` starts with an escape: "_x", four hex digits, "_".
bool StartsWithOoxmlEscape(std::string_view text);

// `text` with every escape replaced by its character (a surrogate pair of two escapes by the
// one character it encodes). An escape of a lone surrogate, or of
// the character 0, which no text may hold, stays as written.
std::string DecodeOoxmlEscapes(std::string text);

}  // namespace tavlon::xlsx
