#pragma once

#include <string>
#include <string_view>

// A number format's locale written into its code, as Excel writes it ("[$-411]" for
// Japanese): the office keeps a format's locale beside its code, so a code read without it
// and added to another document would be read in that document's locale, where a Japanese
// era code shows another calendar.
namespace tavlon::libreoffice {

// `code` as a code that carries the locale `language`-`country` (the office's
// css::lang::Locale fields): "[$-<Windows locale id>]" before it. Unchanged for the office's
// own locale (empty, or en-US), for a code that names a locale itself ("[$¥-411]...",
// "[$-F800]..."), and for a locale without a known Windows id.
std::string WithFormatLocale(const std::string& code, std::string_view language,
                             std::string_view country);

}  // namespace tavlon::libreoffice
