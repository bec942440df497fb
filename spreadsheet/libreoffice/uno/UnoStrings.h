#pragma once

#include <string>
#include <string_view>

#include <rtl/ustring.hxx>

namespace tavlon::libreoffice {

// Texts cross between our UTF-8 strings and the office's UTF-16 strings here.
rtl::OUString ToOUString(std::string_view utf8);
std::string ToUtf8(const rtl::OUString& text);

// The file URL of an absolute path: every byte of the path but letters, digits, "-._~" and
// "/" is percent-encoded, so that blanks, "#", "%", non-ASCII names and names that are not
// valid UTF-8 all reach the office as the file system spells them.
rtl::OUString FileUrl(const std::string& absolutePath);

}  // namespace tavlon::libreoffice
