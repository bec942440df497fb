#pragma once

#include <string>
#include <string_view>

#include <rtl/ustring.hxx>

namespace tavlon::libreoffice {

// Texts cross between our UTF-8 strings and the office's UTF-16 strings here.
rtl::OUString ToOUString(std::string_view utf8);
std::string ToUtf8(const rtl::OUString& text);

// The file URL of an absolute path, by the office's own conversion (blanks, "#", "%" and
// non-ASCII names are escaped as the office expects).
rtl::OUString FileUrl(const std::string& absolutePath);

}  // namespace tavlon::libreoffice
